// The webcam source over libv4l2: the library converts whatever the device gives to RGB24, and
// read() is emulated over the device's buffers. Rows arrive top first and are flipped.

#include "platform/camera/CameraSource.h"

#include "engine/core/Log.h"

#include <libv4l2.h>
#include <linux/videodev2.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The size asked for; the driver may settle on another, and Open takes over what it answers.
constexpr int k_width = 640;
constexpr int k_height = 480;

std::string DevicePath(int in_index) { return "/dev/video" + std::to_string(in_index); }

// Frames are paced by the device, so ReadFrame ignores the session time and frame count and
// reports whatever has arrived. The descriptor is -1 while closed, which Open, Close and ReadFrame
// all test.
class V4l2CameraSource final : public CameraSource {
public:
    explicit V4l2CameraSource(int in_index) : m_path(DevicePath(in_index)) {}
    ~V4l2CameraSource() override { Close(); }

    bool Open() override {
        // The plug-in opens a webcam while choosing cameras and again at session start; the second
        // call must keep the open descriptor.
        if (m_fd >= 0) return true;
        // Non-blocking, because ReadFrame runs on the main thread and would otherwise hold up the
        // frame until a picture arrives.
        m_fd = v4l2_open(m_path.c_str(), O_RDWR | O_NONBLOCK);
        if (m_fd < 0) {
            engine::Log::Warning("V4l2CameraSource::Open", "cannot open '{}' ({}); no webcam", m_path, std::strerror(errno));
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = k_width;
        format.fmt.pix.height = k_height;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // The call may succeed and yet change the requested format, so the pixel format is checked
        // again afterwards.
        if (v4l2_ioctl(m_fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            engine::Log::Warning("V4l2CameraSource::Open", "'{}' gives no RGB24 frames; no webcam", m_path);
            // Resets the descriptor, so a later Open tries afresh instead of reporting success.
            Close();
            return false;
        }
        m_width = static_cast<int>(format.fmt.pix.width);
        m_height = static_cast<int>(format.fmt.pix.height);
        // Rows may be padded: 640 pixels need 1920 bytes, but the driver can report more per line.
        // Zero is taken as no padding.
        m_stride = format.fmt.pix.bytesperline != 0 ? static_cast<int>(format.fmt.pix.bytesperline) : m_width * 3;
        m_staging.resize(static_cast<std::size_t>(m_stride) * m_height);
        engine::Log::Info("V4l2CameraSource::Open", "webcam '{}' at {}x{}", m_path, m_width, m_height);
        return true;
    }

    void Close() override {
        if (m_fd >= 0) v4l2_close(m_fd);
        m_fd = -1;
    }

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }

    bool ReadFrame(double, int64_t, std::span<uint8_t> out_frame) override {
        if (m_fd < 0) return false;
        const ssize_t got = v4l2_read(m_fd, m_staging.data(), m_staging.size());
        // The cast keeps the comparison signed; otherwise a result of -1 would look like a huge
        // size. A short read is dropped whole.
        if (got < static_cast<ssize_t>(m_staging.size())) {
            // EAGAIN only means that no frame is waiting. Other failures are logged once per
            // source object, since polling would repeat them every frame.
            if (got < 0 && errno != EAGAIN && !m_readFailureLogged) {
                engine::Log::Warning("V4l2CameraSource::ReadFrame", "reading '{}' failed ({}); the picture stays",
                                     m_path, std::strerror(errno));
                m_readFailureLogged = true;
            }
            return false;
        }
        const std::size_t row = static_cast<std::size_t>(m_width) * 3;
        for (int y = 0; y < m_height; ++y) {
            // Source row 0 lands in row 479 of a 480-row frame. The step through the staging
            // buffer is the stride, but only the pixel bytes are copied, which drops the padding.
            std::memcpy(out_frame.data() + row * static_cast<std::size_t>(m_height - 1 - y),
                        m_staging.data() + static_cast<std::size_t>(m_stride) * y, row);
        }
        return true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    int m_width = k_width;
    int m_height = k_height;
    int m_stride = k_width * 3;
    // Holds one frame as the device delivers it, top row first and with padding, before the flip.
    std::vector<uint8_t> m_staging;
    bool m_readFailureLogged = false;
};

} // namespace

std::unique_ptr<CameraSource> MakeV4l2Source(int in_deviceIndex) {
    return std::make_unique<V4l2CameraSource>(in_deviceIndex);
}

bool HasV4l2Device(int in_deviceIndex) {
    struct stat info {};
    // The path must be a character device; an ordinary file of that name does not count. Whether
    // it can capture shows only in Open.
    return ::stat(DevicePath(in_deviceIndex).c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace platform
