#pragma once
// Decodes one movie file (libavformat, libavcodec, libswscale) on its own thread into a small
// ring of RGBA frames at the movie's own size, top row first, each with its time in seconds
// from the movie's start. The sound track, if any, is decoded whole before the first picture
// (movies here are short) and handed over as interleaved float samples at the file's rate.
//
// Open probes the file on the calling thread, so a caller learns at once whether it plays;
// everything after that runs on the decoder thread. Owned by the MoviePlayer (or a test); the
// destructor stops and joins the thread. The frame calls are for one consumer thread.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct MovieFrame {
    double m_seconds = 0.0;         // presentation time from the movie's start
    int64_t m_index = 0;            // 0 for the first decoded picture, then one more each
    std::vector<uint8_t> m_pixels;  // width x height RGBA, top row first
};

// The sound track as decoded: interleaved float, 1 or 2 channels, at m_rate.
struct MovieSound {
    std::vector<float> m_interleaved;
    int m_channels = 0;
    int m_rate = 0;
};

class MovieDecoder {
public:
    static constexpr int k_ringSize = 4;
    // Larger pictures are refused before anything is allocated for them.
    static constexpr int k_maxSide = 4096;

    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens the file and starts decoding. Null, with what failed in out_error (for the caller's
    // one log line), when it is missing, is not a movie or holds no picture stream this build
    // can decode.
    static std::unique_ptr<MovieDecoder> Open(const std::filesystem::path& in_file, std::string& out_error);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Seconds one picture lasts (from the stream's frame rate; 1/30 when it names none).
    double GetFrameSeconds() const { return m_frameSeconds; }

    // --- Consumer
    // The oldest decoded frame, or null while none is ready. Valid until PopFrame.
    const MovieFrame* PeekFrame();
    // The frame after the oldest one, or null. Valid until the PopFrame after next.
    const MovieFrame* PeekNextFrame();
    // Frees the oldest frame's slot for the decoder.
    void PopFrame();
    // Waits at most in_seconds until in_ready frames are ready; false when they did not come
    // (or the decoder has finished first).
    bool WaitForFrame(int in_ready, double in_seconds);
    // The decoder thread has stopped: end of file, or a decoding error (logged once).
    bool IsFinished() const;
    // The decoder stopped on an error rather than at the end of the file.
    bool HasFailed() const;
    // The sound track once decoded (moved out, once); null when there is none or not yet.
    std::unique_ptr<MovieSound> TakeSound();

private:
    struct Av;
    MovieDecoder();
    void Run();
    void DecodeSound();
    // Decodes pictures until the end of file, an error or Stop; pushes them into the ring.
    bool DecodePictures();
    bool PushFrame(double in_seconds);

    std::unique_ptr<Av> m_av;
    std::filesystem::path m_file;
    int m_width = 0;
    int m_height = 0;
    double m_frameSeconds = 1.0 / 30.0;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    MovieFrame m_ring[k_ringSize];
    int m_head = 0;   // oldest ready slot
    int m_count = 0;  // ready slots
    int64_t m_decoded = 0;
    std::unique_ptr<MovieSound> m_sound;
    bool m_stop = false;
    bool m_finished = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace engine
