#pragma once
// The full-screen movie player: plays one movie of the packaged data tree over a background
// colour, scaled to fit the screen with its aspect kept, drawn over everything else the frame
// drew, with its sound through the World's mixer. Pictures come from a MovieDecoder thread and
// are shown by the clock's real time since the movie started (time scale and pauses of the
// game do not touch it). A movie that cannot be opened, or stops decoding, is logged once and
// the background stays up for the fallback time the caller gave.
//
// A component on the persistent object "MoviePlayer", made on first use: one per World, it
// outlives scene loads as a device's movie player outlives the screen that started it. Main
// thread only; pictures are uploaded at the RENDER stage when a GL context is current
// (headless runs decode and draw too; tests without GL still step through the pictures).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class DrawList;
class Material;
class MovieDecoder;
class World;

// How the player treats touches and keys. The player draws no controls of its own: with FULL
// and MINIMAL the back key stops the movie (what their stop button does), CANCEL_ON_TOUCH stops
// it on any touch or the back key, NO_CONTROLS lets nothing stop it.
enum class MovieControlMode { FULL = 0, MINIMAL = 1, CANCEL_ON_TOUCH = 2, NO_CONTROLS = 3 };

struct MovieSettings {
    glm::vec4 m_background{0.0f, 0.0f, 0.0f, 1.0f};
    MovieControlMode m_controlMode = MovieControlMode::CANCEL_ON_TOUCH;
    // Seconds the background stays up when the movie cannot be played (0: none).
    float m_fallbackSeconds = 0.0f;
};

class MoviePlayer final : public Component {
public:
    static constexpr const char* k_objectName = "MoviePlayer";
    // Longest the main thread waits for a picture that is due but not decoded yet, so a
    // stepped clock (tests, headless captures) sees every picture in its time.
    static constexpr double k_maxWaitSeconds = 0.25;

    // The World's player, made on first use.
    static MoviePlayer& Get(World& in_world);

    // Starts the movie at a path under the data tree ("IntroVideo3Small.mp4"), replacing one
    // that plays. False (logged) when the path is unsafe, the file is missing or it is not a
    // movie that decodes: the background then shows for in_settings.m_fallbackSeconds.
    bool Play(std::string_view in_path, const MovieSettings& in_settings);
    // Ends the movie (or the fallback background) at once.
    void Stop();
    // A movie or the fallback background is on screen.
    bool IsPlaying() const { return m_state != State::IDLE; }

    // Pictures shown since the movie started, and the index of the one on screen (-1: none).
    int64_t GetShownFrameCount() const { return m_shownCount; }
    int64_t GetShownFrameIndex() const { return m_shownIndex; }
    // Seconds since Play, in real time.
    double GetPlaySeconds() const;

    MoviePlayer();
    ~MoviePlayer() override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    enum class State { IDLE, MOVIE, FALLBACK };

    bool IsCancelled() const;
    void AdvancePictures();
    void StartSound();
    void EndMovie();
    void Render();
    void Upload();
    void AddQuad(DrawList& io_list, const glm::vec2& in_min, const glm::vec2& in_max, const glm::vec4& in_colour,
                 bool in_movie);

    std::unique_ptr<MovieDecoder> m_decoder;
    std::unique_ptr<DrawList> m_drawList;
    std::shared_ptr<Material> m_material;
    std::shared_ptr<AudioClip> m_soundClip;
    MovieSettings m_settings;
    std::string m_path;
    State m_state = State::IDLE;
    double m_startSeconds = 0.0;
    int64_t m_shownCount = 0;
    int64_t m_shownIndex = -1;
    int64_t m_uploadedIndex = -1;
    bool m_holdingFrame = false;   // the oldest ring frame is the one on screen
    int m_voice = -1;
    int m_renderHandler = 0;
    unsigned m_glTexture = 0;
    int m_glWidth = 0;
    int m_glHeight = 0;
};

} // namespace engine
