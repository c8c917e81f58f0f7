#pragma once
// Where the Linux camera plug-in's frames come from: a picture or a folder of pictures played
// at 30 frames a second of engine time, or a V4L2 webcam. A source writes whole frames of
// 8-bit RGB, bottom row first. Owned by the plug-in; main thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class CameraSource {
public:
    virtual ~CameraSource() = default;
    // Prepares capture; false (logged) when the source cannot deliver.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Writes the next frame into out_frame (width x height x 3 bytes) when one is due
    // in_seconds after the session started, with in_framesSoFar frames already given in the
    // session. False when no frame is due.
    virtual bool ReadFrame(double in_seconds, int64_t in_framesSoFar, std::span<uint8_t> out_frame) = 0;
};

// Pictures decoded once at Open, all of the first one's size (others are skipped, logged), shown
// in turn and looping; a single picture is a still camera.
class PictureSequenceSource final : public CameraSource {
public:
    static constexpr double k_framesPerSecond = 30.0;
    static constexpr std::size_t k_maximumPictures = 300;  // 10 s; a longer folder is cut

    explicit PictureSequenceSource(std::vector<std::filesystem::path> in_files) : m_files(std::move(in_files)) {}
    // The PNG files of a folder in name order (empty when none).
    static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& in_folder);

    bool Open() override;
    void Close() override {}
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    bool ReadFrame(double in_seconds, int64_t in_framesSoFar, std::span<uint8_t> out_frame) override;

private:
    std::vector<std::filesystem::path> m_files;
    std::vector<std::vector<uint8_t>> m_pictures;
    int m_width = 0;
    int m_height = 0;
};

// A V4L2 webcam through libv4l2 (which converts to RGB24), 640x480, read without blocking.
std::unique_ptr<CameraSource> MakeV4l2Source(int in_deviceIndex);
// Whether /dev/video<index> exists.
bool HasV4l2Device(int in_deviceIndex);

} // namespace platform
