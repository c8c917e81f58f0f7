// Generates the game's sound clips as WAV files into the data tree: soft chimes, blips and
// whooshes for the interface, a gentle pop for stickers, soft brushing for the make-up tools, quiet salon ambience and three short
// looping tunes. Everything is synthesised from a fixed seed, so every build writes the same
// bytes. Soft attacks, no clipping and modest levels: the players are children.
//
// usage: audiogen OUTPUT_DATA_DIR

#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int k_rate = 48000;
constexpr double k_twoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

int Frames(double in_seconds) { return static_cast<int>(std::lround(in_seconds * k_rate)); }

double NoteHz(int in_midi) { return 440.0 * std::pow(2.0, (in_midi - 69) / 12.0); }

// A rounded tone: sine with a little of its octave and twelfth, quick soft attack, then an
// exponential fade. Added into io_out at in_start; with in_wrap the tail wraps to the start
// so that a looping tune joins without a click.
void AddNote(Buffer& io_out, int in_start, double in_hz, double in_seconds, float in_level, double in_decay,
             bool in_wrap) {
    const int length = Frames(in_seconds);
    const int attack = Frames(0.012);
    const int release = Frames(0.05);
    const int total = static_cast<int>(io_out.size());
    for (int i = 0; i < length; ++i) {
        int at = in_start + i;
        if (at >= total) {
            if (!in_wrap) break;
            at %= total;
        }
        const double t = static_cast<double>(i) / k_rate;
        double envelope = std::exp(-t * in_decay);
        if (i < attack) envelope *= static_cast<double>(i) / attack;
        if (i > length - release) envelope *= static_cast<double>(length - i) / release;
        const double phase = k_twoPi * in_hz * t;
        const double value = std::sin(phase) + 0.18 * std::sin(2.0 * phase) + 0.05 * std::sin(3.0 * phase);
        io_out[static_cast<std::size_t>(at)] += static_cast<float>(value * envelope * in_level);
    }
}

// Scales the clip so its loudest sample sits at in_peak.
void Normalise(Buffer& io_clip, float in_peak) {
    float loudest = 0.0f;
    for (float sample : io_clip) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0.0f) return;
    for (float& sample : io_clip) sample *= in_peak / loudest;
}

// Soft noise through a one-pole low-pass, shaped by in_shape(t in [0, 1]).
template <class Shape> Buffer SoftNoise(double in_seconds, uint32_t in_seed, double in_smoothing, Shape in_shape) {
    Buffer clip(static_cast<std::size_t>(Frames(in_seconds)));
    std::mt19937 random(in_seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    float low = 0.0f, lower = 0.0f;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(clip.size());
        const float smoothing = static_cast<float>(in_smoothing);
        low += (white(random) - low) * smoothing;
        lower += (low - lower) * smoothing;
        clip[i] = lower * static_cast<float>(in_shape(t));
    }
    return clip;
}

// --- Interface sounds

Buffer Chime(int in_midi) {
    Buffer clip(static_cast<std::size_t>(Frames(0.9)), 0.0f);
    AddNote(clip, 0, NoteHz(in_midi), 0.9, 0.6f, 5.0, false);
    AddNote(clip, Frames(0.06), NoteHz(in_midi + 7), 0.8, 0.35f, 6.0, false);
    AddNote(clip, Frames(0.12), NoteHz(in_midi + 12), 0.7, 0.25f, 7.0, false);
    Normalise(clip, 0.45f);
    return clip;
}

Buffer Blip(int in_midi = 81) {
    Buffer clip(static_cast<std::size_t>(Frames(0.15)), 0.0f);
    AddNote(clip, 0, NoteHz(in_midi), 0.15, 0.5f, 28.0, false);
    Normalise(clip, 0.4f);
    return clip;
}

// A breath of air that swells and fades; rising feels like closing, falling like opening.
Buffer Whoosh(bool in_rising, uint32_t in_seed) {
    Buffer clip = SoftNoise(0.6, in_seed, in_rising ? 0.12 : 0.08, [](double in_t) { return std::sin(std::numbers::pi * in_t); });
    Buffer tone(clip.size(), 0.0f);
    const double from = in_rising ? NoteHz(64) : NoteHz(76);
    const double to = in_rising ? NoteHz(76) : NoteHz(64);
    double phase = 0.0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(tone.size());
        phase += k_twoPi * (from + (to - from) * t) / k_rate;
        tone[i] = static_cast<float>(std::sin(phase) * std::sin(std::numbers::pi * t) * 0.08);
    }
    Normalise(clip, 0.3f);
    for (std::size_t i = 0; i < clip.size(); ++i) clip[i] += tone[i];
    Normalise(clip, 0.35f);
    return clip;
}

// A round "pop": a sine whose pitch drops quickly, with a fast fade.
Buffer Pop(double in_fromHz) {
    Buffer clip(static_cast<std::size_t>(Frames(0.18)), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / k_rate;
        phase += k_twoPi * in_fromHz * (0.55 + 0.45 * std::exp(-t * 30.0)) / k_rate;
        const double remaining = static_cast<double>(clip.size() - i) / k_rate;
        const double edges = std::min({1.0, t / 0.004, remaining / 0.01});
        clip[i] = static_cast<float>(std::sin(phase) * std::exp(-t * 22.0) * edges);
    }
    Normalise(clip, 0.45f);
    return clip;
}

// The clip without its last in_fadeSeconds, which are cross-faded into its start: it loops
// without a seam.
Buffer Looped(const Buffer& in_clip, double in_fadeSeconds) {
    const int fade = Frames(in_fadeSeconds);
    Buffer looped(in_clip.begin(), in_clip.end() - fade);
    for (int i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        looped[static_cast<std::size_t>(i)] = looped[static_cast<std::size_t>(i)] * w + in_clip[in_clip.size() - static_cast<std::size_t>(fade - i)] * (1.0f - w);
    }
    return looped;
}

// Soft noise that loops seamlessly (its ends cross-faded over in_fade seconds).
Buffer LoopedNoise(double in_seconds, uint32_t in_seed, double in_smoothing, double in_fade, float in_peak) {
    Buffer looped = Looped(SoftNoise(in_seconds, in_seed, in_smoothing, [](double) { return 1.0; }), in_fade);
    Normalise(looped, in_peak);
    return looped;
}

// Quiet room tone for the salon: low soft noise.
Buffer Ambience() { return LoopedNoise(4.0, 7, 0.03, 0.5, 0.2f); }

// A make-up tool on the skin, looped while the finger paints: soft noise swaying in_strokes
// times a loop; more smoothing is a softer brush, less a scratchier pencil.
Buffer Brushing(uint32_t in_seed, double in_smoothing, int in_strokes) {
    const auto sway = [in_strokes](double in_t) { return 0.6 + 0.4 * std::sin(k_twoPi * in_strokes * in_t); };
    Buffer looped = Looped(SoftNoise(1.4, in_seed, in_smoothing, sway), 0.2);
    Normalise(looped, 0.22f);
    return looped;
}

// A soft looping hum of one second: whole cycles of in_hz (with a little of its octave and,
// for a buzz, its odd harmonics), gently swelling in_tremolo times a second, so the loop joins.
Buffer Hum(int in_hz, int in_tremolo, bool in_buzz, float in_peak) {
    Buffer clip(static_cast<std::size_t>(Frames(1.0)), 0.0f);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double t = static_cast<double>(i) / k_rate;
        const double phase = k_twoPi * in_hz * t;
        double value = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        if (in_buzz) value += 0.3 * std::sin(3.0 * phase) + 0.15 * std::sin(5.0 * phase);
        clip[i] = static_cast<float>(value * (0.75 + 0.25 * std::sin(k_twoPi * in_tremolo * t)));
    }
    Normalise(clip, in_peak);
    return clip;
}

// --- Tunes

struct Tune {
    int m_root;                    // MIDI note of the key
    double m_beat;                 // seconds per beat
    std::vector<int> m_melody;     // scale steps of the major pentatonic, one per half beat; -1 rests
    std::vector<int> m_bass;       // scale steps of the bass, one per bar of four beats
};

int Pentatonic(int in_step) {
    static constexpr int k_steps[5] = {0, 2, 4, 7, 9};
    const int octave = in_step >= 0 ? in_step / 5 : (in_step - 4) / 5;
    return octave * 12 + k_steps[((in_step % 5) + 5) % 5];
}

Buffer Music(const Tune& in_tune) {
    const double halfBeat = in_tune.m_beat / 2.0;
    const int bars = static_cast<int>(in_tune.m_bass.size());
    Buffer clip(static_cast<std::size_t>(Frames(bars * 4 * in_tune.m_beat)), 0.0f);
    for (std::size_t i = 0; i < in_tune.m_melody.size(); ++i) {
        if (in_tune.m_melody[i] < 0) continue;
        const int start = Frames(static_cast<double>(i) * halfBeat);
        AddNote(clip, start, NoteHz(in_tune.m_root + 12 + Pentatonic(in_tune.m_melody[i])), in_tune.m_beat * 1.5, 0.5f, 3.0, true);
    }
    for (int bar = 0; bar < bars; ++bar) {
        const int root = in_tune.m_root - 12 + Pentatonic(in_tune.m_bass[static_cast<std::size_t>(bar)]);
        for (int beat = 0; beat < 4; beat += 2) {
            const int start = Frames((bar * 4 + beat) * in_tune.m_beat);
            AddNote(clip, start, NoteHz(root), in_tune.m_beat * 2.0, 0.35f, 1.5, true);
            AddNote(clip, start + Frames(in_tune.m_beat), NoteHz(root + 7), in_tune.m_beat, 0.15f, 2.5, true);
        }
    }
    Normalise(clip, 0.5f);
    return clip;
}

bool Write(const std::filesystem::path& in_root, const std::string& in_path, const Buffer& in_clip) {
    const std::filesystem::path file = in_root / (in_path + ".wav");
    std::filesystem::create_directories(file.parent_path());
    const std::vector<uint8_t> bytes = engine::EncodeWav16(in_clip, 1, k_rate);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "audiogen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audiogen OUTPUT_DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const Tune mainTheme{60, 0.6, {0, 2, 4, 2, 3, -1, 4, -1, 5, 4, 3, 2, 1, -1, 2, -1,
                                   0, 2, 4, 5, 7, -1, 5, 4, 3, 2, 1, 2, 0, -1, -1, -1}, {0, 3, 1, 0}};
    const Tune salonTheme{65, 0.5, {4, -1, 3, 4, 5, -1, 4, 3, 2, -1, 1, 2, 3, -1, -1, -1,
                                    4, 5, 7, 5, 4, -1, 3, 2, 1, 2, 3, 1, 0, -1, -1, -1}, {0, 1, 3, 0}};
    const Tune eventTheme{67, 0.45, {0, 4, 7, 4, 5, 7, 9, 7, 5, 4, 2, 4, 5, -1, -1, -1,
                                     7, 5, 4, 5, 7, 9, 8, 9, 7, 5, 4, 2, 0, -1, -1, -1}, {0, 3, 1, 0}};
    const Tune sylphineTheme{69, 0.35, {0, 2, 4, 5, 4, 2, 4, -1, 5, 7, 9, 7, 5, 4, 2, -1,
                                        0, 2, 4, 7, 9, 7, 5, 4, 2, 4, 2, 1, 0, -1, -1, -1}, {0, 3, 1, 0}};
    // The event: a little fanfare of cheers when the last picture's bubble pops.
    const Tune cheering{72, 0.12, {0, 2, 4, 7, 9, 7, 9, 12, -1, -1}, {0}};
    // The intro movie's jingle (tools/moviegen puts it under the movie's pictures).
    const Tune introJingle{67, 0.4, {0, 2, 4, 7, 5, 7, 9, -1, 10, 9, 7, 9, 10, -1, -1, -1}, {0, 3}};
    bool ok = true;
    ok &= Write(root, "Audio/Clips/UI/UI_Sparkle_01", Chime(84));
    ok &= Write(root, "Audio/Clips/UI/UI_Sparkle_02", Chime(88));
    ok &= Write(root, "Audio/Clips/UI/UI_Sparkle_03", Chime(91));
    ok &= Write(root, "Audio/Clips/UI/UI_ButtonClick", Blip());
    ok &= Write(root, "Audio/Clips/UI/UI_Transition", Whoosh(true, 3));
    ok &= Write(root, "Audio/Clips/UI/UI_TransitionOut", Whoosh(false, 5));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_STICKERS_01", Pop(660.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_STICKERS_02", Pop(740.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Lobby_Door", Whoosh(false, 7));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Lobby_Flash", Chime(96));
    ok &= Write(root, "Audio/Clips/UI/UI_Carousel_Tick", Pop(1180.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_STICKERS_Remove", Pop(420.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_CONTACTS", Chime(86));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Select_ERASE", Blip(74));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_EYESHADOW", Brushing(11, 0.05, 2));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_EYELINER", Brushing(12, 0.3, 4));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_EYELASHES", Brushing(13, 0.15, 3));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_EYEBROWS", Brushing(14, 0.2, 3));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_LIPSTICK_COLOUR", Brushing(15, 0.07, 2));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_LIPSTICK_PATTERN", Brushing(16, 0.1, 2));
    // The nails: a stroke of polish, the tip and sticker choices, a ring's clink and its drop.
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_NAILCOLOUR", Brushing(17, 0.09, 2));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Select_NAILTIP", Blip(79));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Select_STICKERS", Blip(86));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_JEWELLERY", Chime(93));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_JEWELLERY_Remove", Pop(520.0));
    // The hair tools: water, air and brushing as soft noise, hums for the clippers and growing,
    // pops for snips and the mask, and a chime of its own for choosing each tool.
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SHOWER", LoopedNoise(2.0, 11, 0.35, 0.3, 0.22f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_DRYER", LoopedNoise(2.0, 13, 0.08, 0.3, 0.22f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_BRUSH", LoopedNoise(1.5, 17, 0.15, 0.3, 0.14f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_MOUSSE", LoopedNoise(1.5, 19, 0.5, 0.3, 0.12f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_GROW", Hum(523, 6, false, 0.16f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SHAVER_BUZZ", Hum(110, 8, true, 0.18f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SHAVER_BALD", Hum(150, 4, true, 0.15f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SCISSORS_FLAT", Pop(1600.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SCISSORS_ANGLED", Pop(1900.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_MASK", Pop(420.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_SHAMPOO", LoopedNoise(1.5, 23, 0.6, 0.3, 0.12f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_STEAM", LoopedNoise(1.5, 29, 0.02, 0.3, 0.1f));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_COMBING", Brushing(31, 0.12, 3));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_COLOR_SMALL", Brushing(37, 0.2, 4));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_COLOR_LARGE", Brushing(41, 0.08, 2));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_PONYTAIL", Chime(79));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_VOLTIFY", Chime(93));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_ACCESSORY", Pop(880.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_ACCESSORY_Remove", Pop(300.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Use_BACKGROUND", Whoosh(true, 9));
    for (int i = 0; i < 22; ++i) {
        ok &= Write(root, "Audio/Clips/SFX/SFX_Tool_Select_" + std::to_string(i), Chime(74 + Pentatonic(i % 7)));
    }
    // The selfie camera: a soft shutter, a record blip, fangs popping out and back, a sing-along.
    ok &= Write(root, "Audio/Clips/UI/UI_PhotoShutter", Whoosh(false, 23));
    ok &= Write(root, "Audio/Clips/UI/UI_RecordVideo", Blip(79));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Selfie_FangsGrow", Pop(880.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Selfie_FangsRetract", Pop(520.0));
    ok &= Write(root, "Audio/Clips/SFX/SFX_Selfie_Howl", Hum(392, 3, false, 0.14f));
    // The event: a bubble's pop, the cheer, the stage's and the gift's chimes.
    ok &= Write(root, "Audio/Clips/UI/UI_TutorialBubble", Pop(980.0));
    ok &= Write(root, "Audio/Clips/UI/UI_Cheering", Music(cheering));
    ok &= Write(root, "Audio/Clips/UI/UI_EventSelect", Chime(89));
    ok &= Write(root, "Audio/Clips/UI/UI_Validation", Chime(96));
    ok &= Write(root, "Audio/Clips/Ambient/Ambient_Salon", Ambience());
    ok &= Write(root, "Audio/Clips/Music/Music_MainTheme", Music(mainTheme));
    ok &= Write(root, "Audio/Clips/Music/Music_SalonTheme", Music(salonTheme));
    ok &= Write(root, "Audio/Clips/Music/Music_EventTheme", Music(eventTheme));
    ok &= Write(root, "Audio/Clips/Music/Music_IntroJingle", Music(introJingle));
    ok &= Write(root, "Audio/Clips/Music/Music_Selfie_SylphineTheme", Music(sylphineTheme));
    return ok ? 0 : 1;
}
