#pragma once
// The splash: closes the curtain at once, plays the intro movie full screen (a touch ends it),
// then lifts the cover "PostVideoOverlay" off the scene's start picture and changes to the
// lobby. The movie is modal as on a phone: the splash waits while the video service reports
// the movie's interval, whether the movie ran to its end or was cancelled; the start picture
// shows from the moment the movie leaves the screen, so a cancelled movie never leaves a black
// screen. A missing movie is logged once and the splash goes on over its start picture.
// Registered by MainDirector under SPLASH; lives with the scene. Main thread only.

#include "engine/core/Ref.h"
#include "flow/states/FSGeneric.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class FSSplash final : public FSGeneric {
public:
    enum class State { VIDEO = 0, FADE = 1, DONE = 2 };

    static constexpr const char* k_name = "Splash";
    static constexpr const char* k_movie = "IntroVideo3Small.mp4";
    static constexpr const char* k_overlayName = "PostVideoOverlay";
    static constexpr const char* k_nextScene = "MainMenu";
    static constexpr float k_movieSeconds = 16.0f;
    static constexpr float k_videoEndDelay = 1.5f;
    static constexpr float k_fadeDuration = 0.3f;

    FSSplash();

    State GetState() const { return m_state; }
    float GetOverlayAlpha() const;

protected:
    void StartActiveState() override;
    void UpdateActiveState() override;

private:
    // Whether the movie (not its fallback) may still be on screen.
    bool IsMovieOnScreen() const;
    void SetOverlayAlpha(float in_alpha);

    engine::Ref<engine::CanvasGroup> m_overlay;
    State m_state = State::VIDEO;
    float m_videoEndDelay = k_videoEndDelay;
    float m_fadeTimer = 0.0f;
    float m_revealTimer = 0.0f;  // time the start picture has shown while the movie's interval runs
    bool m_moviePlays = false;
};

} // namespace game
