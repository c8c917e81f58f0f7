/*
 * Turns a movie file into RGBA pictures and a float sound track on a background thread, using
 * libav. Open probes the picture stream, sizes the ring and starts the thread, which decodes the
 * whole sound first and then pushes pictures until the file ends, an error occurs or the
 * destructor sets m_stop. The m_count slots from m_head on are the consumer's to read, the others
 * the decoder's to fill. m_mutex guards the counters and flags, while pixels are written outside
 * it.
 */
#include "engine/video/MovieDecoder.h"

#include "engine/core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// A damaged file may claim any length; the sound of a longer movie is dropped.
constexpr double k_maxSoundSeconds = 600.0;

std::string AvError(int in_code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(in_code, text, sizeof(text));
    return text;
}

// libav writes its own diagnostics to stderr; ours go through the log, once per failure.
void QuietLibav() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// One opened stream of a file with its decoder.
struct StreamDecoder {
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    int m_stream = -1;

    // Frees whatever Open got as far as creating; both calls accept a null pointer, so a
    // half-opened decoder needs no special case.
    ~StreamDecoder() {
        avcodec_free_context(&m_codec);
        avformat_close_input(&m_format);
    }
    // Opens the best stream of in_type. An empty string on success, else what failed.
    std::string Open(const std::filesystem::path& in_file, AVMediaType in_type) {
        int result = avformat_open_input(&m_format, in_file.c_str(), nullptr, nullptr);
        if (result < 0) return AvError(result);
        result = avformat_find_stream_info(m_format, nullptr);
        if (result < 0) return AvError(result);
        const AVCodec* codec = nullptr;
        m_stream = av_find_best_stream(m_format, in_type, -1, -1, &codec, 0);
        if (m_stream < 0 || codec == nullptr) return "no decodable stream";
        m_codec = avcodec_alloc_context3(codec);
        if (m_codec == nullptr) return "out of memory";
        result = avcodec_parameters_to_context(m_codec, m_format->streams[m_stream]->codecpar);
        if (result < 0) return AvError(result);
        result = avcodec_open2(m_codec, codec, nullptr);
        if (result < 0) return AvError(result);
        return {};
    }
    AVStream& Stream() const { return *m_format->streams[m_stream]; }
};

// Calls in_take for every decoded frame of the stream, to the end of the file (draining the
// decoder). in_take answers false to stop early. False on a decoding error.
template <class Take> bool DecodeStream(StreamDecoder& io_decoder, AVPacket& io_packet, AVFrame& io_frame, Take in_take,
                                        std::string& out_error) {
    bool draining = false;
    while (true) {
        if (!draining) {
            const int read = av_read_frame(io_decoder.m_format, &io_packet);
            if (read == AVERROR_EOF) {
                draining = true;
                // A null packet tells the decoder that the input is over; without it the last
                // delayed frames would never come out.
                avcodec_send_packet(io_decoder.m_codec, nullptr);
            } else if (read < 0) {
                out_error = AvError(read);
                return false;
            } else {
                const bool ours = io_packet.stream_index == io_decoder.m_stream;
                const int sent = ours ? avcodec_send_packet(io_decoder.m_codec, &io_packet) : 0;
                av_packet_unref(&io_packet);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    out_error = AvError(sent);
                    return false;
                }
                if (!ours) continue;
            }
        }
        // One packet may yield no frame or several. Emptying the decoder until EAGAIN also makes
        // room for the next packet.
        while (true) {
            const int received = avcodec_receive_frame(io_decoder.m_codec, &io_frame);
            if (received == AVERROR(EAGAIN)) break;
            if (received == AVERROR_EOF) return true;
            if (received < 0) {
                out_error = AvError(received);
                return false;
            }
            // in_take must use the frame before it returns, as its buffers are let go right after.
            // Stopping early still returns true, so a caller that stops for a fault has to record
            // it itself.
            const bool more = in_take(io_frame);
            av_frame_unref(&io_frame);
            if (!more) return true;
        }
    }
}

// Reads one sample as a float. Planar formats keep a plane per channel, packed ones interleave: in
// stereo, channel 1 of sample 3 is at 3 * 2 + 1 = 7. Integers are scaled by their negative
// extreme, so S16 -32768 gives -1.0 and 16384 gives 0.5; U8 is centred on 128 first. Formats not
// listed yield silence. in_channel must be below the frame's channel count.
float SampleAt(const AVFrame& in_frame, int in_channel, int in_index) {
    const AVSampleFormat format = static_cast<AVSampleFormat>(in_frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int channels = in_frame.ch_layout.nb_channels;
    const uint8_t* base = planar ? in_frame.extended_data[in_channel] : in_frame.extended_data[0];
    const int at = planar ? in_index : in_index * channels + in_channel;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8: return (static_cast<float>(base[at]) - 128.0f) / 128.0f;
    case AV_SAMPLE_FMT_S16: return static_cast<float>(reinterpret_cast<const int16_t*>(base)[at]) / 32768.0f;
    case AV_SAMPLE_FMT_S32: return static_cast<float>(reinterpret_cast<const int32_t*>(base)[at]) / 2147483648.0f;
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(base)[at];
    case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(base)[at]);
    default: return 0.0f;
    }
}

} // namespace

struct MovieDecoder::Av {
    StreamDecoder m_video;
    SwsContext* m_scale = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;

    ~Av() {
        sws_freeContext(m_scale);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
    }
};

MovieDecoder::MovieDecoder() : m_av(std::make_unique<Av>()) {}

// m_stop is set under the mutex so that PushFrame cannot test it, miss the change and sleep
// through the notification. The join comes before the members the thread works on are destroyed; a
// decoder that Open gave up on has no thread.
MovieDecoder::~MovieDecoder() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::filesystem::path& in_file, std::string& out_error) {
    QuietLibav();
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder());
    decoder->m_file = in_file;
    Av& av = *decoder->m_av;
    if (!std::filesystem::is_regular_file(in_file)) {
        out_error = "no such file";
        return nullptr;
    }
    out_error = av.m_video.Open(in_file, AVMEDIA_TYPE_VIDEO);
    if (!out_error.empty()) return nullptr;
    const AVCodecParameters& parameters = *av.m_video.Stream().codecpar;
    // Checked before the ring is sized: at the limit its four slots take 4 * 4096 * 4096 * 4
    // bytes, 256 MiB.
    if (parameters.width < 1 || parameters.height < 1 || parameters.width > k_maxSide || parameters.height > k_maxSide) {
        out_error = fmt::format("pictures of {}x{}, outside 1..{}", parameters.width, parameters.height, k_maxSide);
        return nullptr;
    }
    decoder->m_width = parameters.width;
    decoder->m_height = parameters.height;
    const AVRational rate = av_guess_frame_rate(av.m_video.m_format, &av.m_video.Stream(), nullptr);
    // A rate of 25/1 inverts to 0.04 s; an unknown rate leaves the default of 1/30 s.
    if (rate.num > 0 && rate.den > 0) decoder->m_frameSeconds = av_q2d(av_inv_q(rate));
    av.m_packet = av_packet_alloc();
    av.m_frame = av_frame_alloc();
    if (av.m_packet == nullptr || av.m_frame == nullptr) {
        out_error = "out of memory";
        return nullptr;
    }
    // Every slot is sized once here: decoding allocates no pixels.
    for (MovieFrame& frame : decoder->m_ring) {
        frame.m_pixels.resize(static_cast<std::size_t>(decoder->m_width) * decoder->m_height * 4);
    }
    // Started last, because the thread reads the size, frame time and libav state without a lock.
    // The raw pointer stays valid, as the destructor joins the thread.
    decoder->m_thread = std::thread([raw = decoder.get()] { raw->Run(); });
    return decoder;
}

// ---------------------------------------------------------------------------------------------
// Consumer

const MovieFrame* MovieDecoder::PeekFrame() {
    std::lock_guard lock(m_mutex);
    // The pointer outlives the lock because PushFrame writes only to slots that are not counted as
    // ready.
    return m_count > 0 ? &m_ring[m_head] : nullptr;
}

const MovieFrame* MovieDecoder::PeekNextFrame() {
    std::lock_guard lock(m_mutex);
    return m_count > 1 ? &m_ring[(m_head + 1) % k_ringSize] : nullptr;
}

void MovieDecoder::PopFrame() {
    {
        std::lock_guard lock(m_mutex);
        if (m_count == 0) return;
        m_head = (m_head + 1) % k_ringSize;
        --m_count;
    }
    m_changed.notify_all();
}

bool MovieDecoder::WaitForFrame(int in_ready, double in_seconds) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::duration<double>(in_seconds),
                       [&] { return m_count >= in_ready || m_finished; });
    return m_count >= in_ready;
}

// Can be true while decoded pictures are still in the ring, so a consumer empties the ring before
// treating the movie as over.
bool MovieDecoder::IsFinished() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool MovieDecoder::HasFailed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

std::unique_ptr<MovieSound> MovieDecoder::TakeSound() {
    std::lock_guard lock(m_mutex);
    return std::move(m_sound);
}

// ---------------------------------------------------------------------------------------------
// Decoder thread

void MovieDecoder::Run() {
    // The sound is stored before any picture is counted in, so a consumer that sees a picture can
    // already take the sound.
    DecodeSound();
    const bool ok = DecodePictures();
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_failed = !ok;
    }
    m_changed.notify_all();
}

void MovieDecoder::DecodeSound() {
    // Opens the file a second time, so that reading the sound does not move the read position of
    // the picture stream.
    StreamDecoder sound;
    if (!sound.Open(m_file, AVMEDIA_TYPE_AUDIO).empty()) return;  // a silent movie
    const int rate = sound.m_codec->sample_rate;
    const int channels = std::min(sound.m_codec->ch_layout.nb_channels, 2);
    if (rate <= 0 || channels <= 0) return;
    auto result = std::make_unique<MovieSound>();
    result->m_channels = channels;
    result->m_rate = rate;
    // The limit counts floats: 48000 Hz stereo gives 600 * 48000 * 2 = 57,600,000.
    const std::size_t cap = static_cast<std::size_t>(k_maxSoundSeconds * rate) * channels;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::string error;
    bool tooLong = false;
    const bool ok = packet != nullptr && frame != nullptr && DecodeStream(sound, *packet, *frame, [&](const AVFrame& in_frame) {
        if (in_frame.ch_layout.nb_channels < channels) return true;
        if (result->m_interleaved.size() + static_cast<std::size_t>(in_frame.nb_samples) * channels > cap) {
            tooLong = true;
            return false;
        }
        for (int i = 0; i < in_frame.nb_samples; ++i) {
            for (int c = 0; c < channels; ++c) result->m_interleaved.push_back(SampleAt(in_frame, c, i));
        }
        // Tested after each frame, so that the destructor need not wait for a long track to be
        // decoded.
        std::lock_guard lock(m_mutex);
        return !m_stop;
    }, error);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (!ok || tooLong) {
        Log::Warning("MovieDecoder::DecodeSound", "the sound of '{}' {}; the movie plays silent", m_file.string(),
                     tooLong ? "is longer than the movie player takes" : "cannot be decoded (" + error + ")");
        return;
    }
    if (result->m_interleaved.empty()) return;
    std::lock_guard lock(m_mutex);
    m_sound = std::move(result);
}

bool MovieDecoder::DecodePictures() {
    Av& av = *m_av;
    const AVStream& stream = av.m_video.Stream();
    const double timeBase = av_q2d(stream.time_base);
    // Taking off the start time makes the movie begin at 0: with a time base of 1/90000 and a
    // start of 9000, timestamp 12600 becomes 3600 / 90000 = 0.04 s.
    const int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    // One frame before zero, so that a first picture without a timestamp lands on 0.
    double lastSeconds = -m_frameSeconds;
    std::string error;
    bool wrongSize = false;
    const bool ok = DecodeStream(av.m_video, *av.m_packet, *av.m_frame, [&](const AVFrame& in_frame) {
        if (in_frame.width != m_width || in_frame.height != m_height) {
            wrongSize = true;
            return false;
        }
        const int64_t pts = in_frame.best_effort_timestamp;
        double seconds = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - start) * timeBase : lastSeconds + m_frameSeconds;
        seconds = std::max(seconds, lastSeconds);  // never backwards, whatever the file says
        lastSeconds = seconds;
        // Reuses the context while the pixel format stays the same and replaces it when the format
        // changes mid-stream. Both sizes are equal, so this only converts to RGBA.
        av.m_scale = sws_getCachedContext(av.m_scale, m_width, m_height, static_cast<AVPixelFormat>(in_frame.format),
                                          m_width, m_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (av.m_scale == nullptr) {
            error = "unsupported pixel format";
            return false;
        }
        return PushFrame(seconds);
    }, error);
    // DecodeStream also returns true when the callback stops it, so wrongSize and error are looked
    // at too. A stop requested by the destructor sets neither and counts as success.
    if (!ok || wrongSize || !error.empty()) {
        Log::Warning("MovieDecoder::DecodePictures", "'{}' stops decoding after {} pictures ({}); the movie ends there",
                     m_file.string(), m_decoded, wrongSize ? "the picture size changed" : error);
        return false;
    }
    return true;
}

// Converts the frame now in m_av->m_frame into the next free slot, waiting while the ring is full.
// The lock is dropped meanwhile so the consumer can peek and pop.
bool MovieDecoder::PushFrame(double in_seconds) {
    int slot = 0;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_count < k_ringSize; });
        if (m_stop) return false;
        // With m_head 3 and m_count 2 this is 5 % 4 = 1. A PopFrame during the conversion moves
        // m_head up and m_count down by one, so the sum still leads to this slot.
        slot = (m_head + m_count) % k_ringSize;
    }
    // The slot is free: the consumer does not look at it until it is counted in below.
    MovieFrame& frame = m_ring[slot];
    const AVFrame& source = *m_av->m_frame;
    uint8_t* planes[4] = {frame.m_pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {m_width * 4, 0, 0, 0};
    sws_scale(m_av->m_scale, source.data, source.linesize, 0, m_height, planes, strides);
    frame.m_seconds = in_seconds;
    {
        std::lock_guard lock(m_mutex);
        frame.m_index = m_decoded++;
        // Only now can the consumer see the slot, with its pixels, time and index all written.
        ++m_count;
    }
    m_changed.notify_all();
    return true;
}

} // namespace engine
