/*
 * Runs the splash as three states stepped by the APP channel's frame time. The constructor finds
 * the cover and makes it opaque; activation starts the movie if both its file and a video service
 * are there. The update then waits in VIDEO, spends the fade time in FADE, asks for the next scene
 * and rests in DONE. The reveal timer and the fade timer both drive the one cover, so each may
 * only lower its alpha.
 */
#include "lobby/splash/FSSplash.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/MoviePlayer.h"
#include "flow/FlowService.h"
#include "flow/UICurtain.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/VideoService.h"

#include <algorithm>
#include <filesystem>

namespace game {

FSSplash::FSSplash() : FSGeneric(FlowStateType::SPLASH, FlowStateLayer::MAIN, k_name) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* overlay = world != nullptr ? world->FindObject(k_overlayName) : nullptr;
    if (overlay != nullptr) m_overlay = overlay->GetComponent<engine::CanvasGroup>();
    if (m_overlay.Get() == nullptr) {
        engine::Log::Warning("FSSplash::FSSplash", "no canvas group on '{}'; the splash runs without its cover", k_overlayName);
    }
    SetOverlayAlpha(1.0f);
}

float FSSplash::GetOverlayAlpha() const {
    const engine::CanvasGroup* overlay = m_overlay.Get();
    return overlay != nullptr ? overlay->GetAlpha() : 0.0f;
}

void FSSplash::SetOverlayAlpha(float in_alpha) {
    // Callers pass 1 - timer / duration, which drops below zero once the timer passes the fade
    // time, so the clamp holds it at 0. Without a canvas group nothing happens.
    if (engine::CanvasGroup* overlay = m_overlay.Get()) overlay->SetAlpha(std::clamp(in_alpha, 0.0f, 1.0f));
}

void FSSplash::StartActiveState() {
    FSGeneric::StartActiveState();
    // The scene change after the movie then happens behind a closed curtain.
    if (UICurtain* curtain = UICurtain::Find()) curtain->CloseImmediately();
    LocalDirector* director = LocalDirector::GetInstance();
    VideoService* video = director != nullptr ? director->GetService<VideoService>() : nullptr;
    engine::World* world = engine::World::Current();
    if (world == nullptr || !std::filesystem::is_regular_file(world->GetRoots().m_data / k_movie)) {
        engine::Log::Warning("FSSplash::StartActiveState", "the intro movie '{}' is missing; the splash goes on over its start picture",
                             k_movie);
    } else if (video == nullptr) {
        engine::Log::Warning("FSSplash::StartActiveState", "no video service in the scene; the intro movie is not shown");
    } else {
        video->PlayVideo(k_movie, k_movieSeconds, engine::MovieControlMode::CANCEL_ON_TOUCH);
        m_moviePlays = true;
    }
    m_videoEndDelay = k_videoEndDelay;
}

bool FSSplash::IsMovieOnScreen() const {
    engine::World* world = engine::World::Current();
    return m_moviePlays && world != nullptr && engine::MoviePlayer::Get(*world).IsPlaying();
}

void FSSplash::UpdateActiveState() {
    FSGeneric::UpdateActiveState();
    const float dt = Time::GetDeltaTime(TimeChannel::APP);
    switch (m_state) {
        case State::VIDEO: {
            // Once the movie has left the screen the cover lifts off the start picture, also while
            // the movie's interval still runs after a cancel.
            if (!IsMovieOnScreen()) {
                m_revealTimer += dt;
                // The reveal timer runs on through the whole wait: after 0.1 s the value is 1 -
                // 0.1 / 0.3, about 0.67, and from 0.3 s on it stays 0.
                SetOverlayAlpha(std::min(GetOverlayAlpha(), 1.0f - m_revealTimer / k_fadeDuration));
            }
            LocalDirector* director = LocalDirector::GetInstance();
            const VideoService* video = director != nullptr ? director->GetService<VideoService>() : nullptr;
            if (m_moviePlays && video != nullptr && video->IsVideoPlaying()) break;
            // The delay runs only after the service has stopped reporting the movie, or from the
            // first frame if none was started. It lasts 1.5 s against a 0.3 s reveal, so a cover
            // lifting all that time is already clear when FADE begins.
            m_videoEndDelay -= dt;
            if (m_videoEndDelay < 0.0f) m_state = State::FADE;
            break;
        }
        case State::FADE:
            m_fadeTimer += dt;
            SetOverlayAlpha(std::min(GetOverlayAlpha(), 1.0f - m_fadeTimer / k_fadeDuration));
            if (m_fadeTimer >= k_fadeDuration) {
                // Leaving FADE before the request means the scene change is asked for once, not
                // again in each following frame.
                m_state = State::DONE;
                if (FlowService* flow = GetFlowService()) flow->ChangeScene(k_nextScene);
            }
            break;
        case State::DONE: break;
    }
}

} // namespace game
