/*
 * Plays a list of PNG files as if they were a camera. Open decodes them all into memory as RGB and
 * fixes the frame size; ReadFrame then works out from the session time and the frame count whether
 * another picture is due, and copies it out. Nothing is decoded after Open, and playback keeps no
 * position of its own.
 */
#include "platform/camera/CameraSource.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

namespace platform {

std::vector<std::filesystem::path> PictureSequenceSource::ListFolder(const std::filesystem::path& in_folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception. The extension test is case-sensitive.
    for (const auto& entry : std::filesystem::directory_iterator(in_folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".png") files.push_back(entry.path());
    }
    // Directory order is unspecified. The sort is by text, so "10.png" plays before "2.png".
    std::sort(files.begin(), files.end());
    return files;
}

bool PictureSequenceSource::Open() {
    // Decoded pictures are kept, so opening again for a later session costs nothing.
    if (!m_pictures.empty()) return true;
    if (m_files.size() > k_maximumPictures) {
        engine::Log::Warning("PictureSequenceSource::Open", "{} pictures; only the first {} are played",
                             m_files.size(), k_maximumPictures);
        m_files.resize(k_maximumPictures);
    }
    for (const std::filesystem::path& file : m_files) {
        const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(file);
        std::optional<engine::PngImage> image;
        if (bytes) image = engine::DecodePng(*bytes, 3);
        if (!image) {
            engine::Log::Warning("PictureSequenceSource::Open", "cannot read '{}' as PNG; picture skipped", file.string());
            continue;
        }
        // The first picture that decodes sets the size, even if files before it were skipped.
        if (m_pictures.empty()) {
            m_width = image->m_width;
            m_height = image->m_height;
        } else if (image->m_width != m_width || image->m_height != m_height) {
            engine::Log::Warning("PictureSequenceSource::Open", "'{}' is {}x{}, not {}x{} like the first; picture skipped",
                                 file.string(), image->m_width, image->m_height, m_width, m_height);
            continue;
        }
        m_pictures.push_back(std::move(image->m_pixels));
    }
    if (m_pictures.empty()) {
        engine::Log::Warning("PictureSequenceSource::Open", "no readable picture among {} file(s)", m_files.size());
        return false;
    }
    return true;
}

bool PictureSequenceSource::ReadFrame(double in_seconds, int64_t in_framesSoFar, std::span<uint8_t> out_frame) {
    if (m_pictures.empty()) return false;
    // The +1 makes the first frame due at once. At 0.5 s, floor(15) + 1 = 16 frames are due; with
    // 15 given, frame 15 is written, which is picture 3 of 4.
    const int64_t due = static_cast<int64_t>(std::floor(std::max(0.0, in_seconds) * k_framesPerSecond)) + 1;
    if (in_framesSoFar >= due) return false;
    const std::vector<uint8_t>& picture = m_pictures[static_cast<std::size_t>(in_framesSoFar) % m_pictures.size()];
    std::memcpy(out_frame.data(), picture.data(), std::min(out_frame.size(), picture.size()));
    return true;
}

} // namespace platform
