/*
 * Decodes JPEG bytes into a PngImage through libjpeg-turbo, reading the header first so that the
 * size is checked before the pixels are allocated. Once the decompressor exists, each outcome runs
 * down to the single tjDestroy at the end, and the result stays empty unless decoding filled it.
 */
#include "engine/render/Jpeg.h"

#include "engine/core/Log.h"

#include <turbojpeg.h>

namespace engine {

bool IsJpeg(std::span<const uint8_t> in_bytes) {
    // The size test comes first, so shorter input is never indexed.
    return in_bytes.size() >= 3 && in_bytes[0] == 0xFF && in_bytes[1] == 0xD8 && in_bytes[2] == 0xFF;
}

std::optional<PngImage> DecodeJpeg(std::span<const uint8_t> in_bytes, int in_channels) {
    if (in_channels != 3 && in_channels != 4) {
        Log::Error("DecodeJpeg", "{} channels asked; only 3 or 4 can be decoded", in_channels);
        return std::nullopt;
    }
    tjhandle handle = tjInitDecompress();
    if (handle == nullptr) {
        Log::Error("DecodeJpeg", "libjpeg-turbo cannot start ({}); image skipped", tjGetErrorStr2(nullptr));
        return std::nullopt;
    }
    const auto size = static_cast<unsigned long>(in_bytes.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    std::optional<PngImage> result;
    // Empty input skips the library call, so the handle holds no error text for it and the log
    // says "empty" instead.
    if (in_bytes.empty() || tjDecompressHeader3(handle, in_bytes.data(), size, &width, &height, &subsampling, &colourspace) != 0) {
        Log::Warning("DecodeJpeg", "{} bytes are not a readable JPEG ({}); image skipped", in_bytes.size(),
                     in_bytes.empty() ? "empty" : tjGetErrorStr2(handle));
    } else if (width < 1 || height < 1 || width > k_maxJpegSide || height > k_maxJpegSide ||
               int64_t{width} * height > k_maxJpegPixels) {
        // Both limits count: 16384x1024 is exactly 16777216 pixels and passes, while 16384x1025 is
        // refused though each side is allowed.
        Log::Warning("DecodeJpeg", "JPEG of {}x{} pixels is above {} a side or {} in all; image skipped", width, height,
                     k_maxJpegSide, k_maxJpegPixels);
    } else {
        PngImage image;
        image.m_width = width;
        image.m_height = height;
        image.m_channels = in_channels;
        // The leading cast makes the whole product std::size_t rather than int.
        image.m_pixels.resize(static_cast<std::size_t>(width) * height * in_channels);
        // Bottom-up: libjpeg-turbo writes the file's first (top) row last.
        if (tjDecompress2(handle, in_bytes.data(), size, image.m_pixels.data(), width, width * in_channels, height,
                          in_channels == 4 ? TJPF_RGBA : TJPF_RGB, TJFLAG_BOTTOMUP) != 0 &&
            tjGetErrorCode(handle) == TJERR_FATAL) {
            Log::Warning("DecodeJpeg", "JPEG data is damaged ({}); image skipped", tjGetErrorStr2(handle));
        } else {
            // A nonzero return with an error that is not fatal also ends here, so a picture
            // decoded with warnings is kept.
            result = std::move(image);
        }
    }
    // Comes after the logging, which reads the error text from the handle.
    tjDestroy(handle);
    return result;
}

} // namespace engine
