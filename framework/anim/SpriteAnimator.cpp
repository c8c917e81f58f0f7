/*
 * Turns elapsed channel time into a frame index and puts that sprite on the object's renderer, its
 * sprite setter, or both. The constructor collects sprites and names, then leaves the animator
 * stopped and hidden; Play makes it run, and Update does the work on each call. One countdown
 * serves both the start delay and the pause between loops, and while it runs the frame timer
 * stands still. The index comes from the total time since the last reset, so a long frame skips
 * sprites instead of slowing the animation.
 */
#include "framework/anim/SpriteAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/TaggedResourceLoadService.h"
#include "framework/data/UIAtlasResource.h"
#include "framework/data/UISpriteSetter.h"

#include <cmath>

namespace game {

namespace {

std::shared_ptr<UIAtlasResource> LoadAtlas(engine::SceneObject& in_object, std::string_view in_atlasName) {
    TaggedResourceLoadService* service = GlobalDirector::Service<TaggedResourceLoadService>();
    if (service == nullptr) return nullptr;
    return service->LoadUIAtlas(in_atlasName, in_object.GetWorld().GetActiveSceneName());
}

} // namespace

// The temporary shared pointer lives until the delegated constructor returns, so the raw atlas
// pointer is valid throughout it; afterwards only the sprites are held.
SpriteAnimator::SpriteAnimator(engine::SceneObject& in_object, std::string_view in_atlasName, std::span<const std::string> in_frames,
                               PlayMode in_playMode, TimeChannel in_timeChannel, int in_fps)
    : SpriteAnimator(in_object, LoadAtlas(in_object, in_atlasName).get(), in_frames, in_playMode, in_timeChannel, in_fps) {}

SpriteAnimator::SpriteAnimator(engine::SceneObject& in_object, const UIAtlasResource* in_atlas, std::span<const std::string> in_frames,
                               PlayMode in_playMode, TimeChannel in_timeChannel, int in_fps)
    : m_object(&in_object), m_playMode(in_playMode), m_timeChannel(in_timeChannel) {
    if (in_fps < 1) {
        engine::Log::Warning("SpriteAnimator::SpriteAnimator", "'{}' asks for {} frames per second; 1 is used",
                             in_object.GetName(), in_fps);
    }
    // At least 1, so the frame length stays finite and Update can divide by it.
    m_fps = std::max(1, in_fps);
    m_frameLength = 1.0f / static_cast<float>(m_fps);
    if (in_atlas == nullptr || in_frames.empty()) {
        engine::Log::Warning("SpriteAnimator::SpriteAnimator", "'{}' has no frames (atlas {}); nothing is animated",
                             in_object.GetName(), in_atlas != nullptr ? "found" : "missing");
    } else {
        // Both lists grow together, because ShowFrame uses one index for the sprite and its name.
        for (const std::string& name : in_frames) {
            m_frames.push_back(in_atlas->GetSprite(name));
            m_frameNames.push_back(name);
        }
    }
    m_spriteRenderer = in_object.GetComponent<engine::SpriteRenderer>();
    m_spriteImageSetter = in_object.GetComponent<UISpriteSetter>();
    // Comes after the two lookups, since Stop hides the object through them.
    Stop();
}

void SpriteAnimator::SetVisible(bool in_visible) {
    if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) renderer->SetEnabled(in_visible);
    if (UISpriteSetter* setter = m_spriteImageSetter.Get()) setter->ShowSprite(in_visible);
}

// The frame timer is not reset here, so Play after Pause goes on from the same point, while Play
// after Stop begins at frame 0.
void SpriteAnimator::Play(float in_startDelay, float in_loopPauseLength) {
    m_isPlaying = true;
    m_loopPauseLength = in_loopPauseLength;
    // A negative delay counts as none: it could never run out and would keep the object hidden.
    if (in_startDelay > 0.0f) {
        m_startDelayTimer = in_startDelay;
        SetVisible(false);
    } else {
        m_startDelayTimer = k_noDelay;
        SetVisible(true);
    }
    if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) renderer->SetSprite(nullptr);
}

void SpriteAnimator::Stop() {
    ResetPlay();
    m_isPlaying = false;
    SetVisible(false);
}

void SpriteAnimator::ResetPlay() {
    m_frameTimer = 0.0f;
    m_frameCounter = -1;
    m_loopCount = 0;
}

// The object stays visible during the pause, and the loop count starts again from 0.
void SpriteAnimator::StartLoopPause() {
    m_startDelayTimer = m_loopPauseLength;
    ResetPlay();
}

void SpriteAnimator::ShowFrame(int in_index) {
    m_shownFrame = in_index;
    const std::size_t index = static_cast<std::size_t>(in_index);
    if (UISpriteSetter* setter = m_spriteImageSetter.Get()) setter->SetSprite(m_frameNames[index]);
    if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) renderer->SetSprite(m_frames[index]);
}

void SpriteAnimator::Update() {
    // Past this check there is at least one frame, so the divisions by the frame count below are
    // never by zero.
    if (!m_isPlaying || m_frames.empty()) return;
    const float dt = Time::GetDeltaTime(m_timeChannel);
    if (m_startDelayTimer > 0.0f) {
        m_startDelayTimer -= dt;
        if (m_startDelayTimer <= 0.0f) {
            m_startDelayTimer = k_noDelay;
            SetVisible(true);
        }
        // The call that ends the delay shows no frame yet, and time beyond the delay is not
        // carried over.
        return;
    }
    m_frameTimer += dt;
    // The small addition keeps a quotient that rounding left just under a whole number from
    // showing its frame one update late.
    const int f = static_cast<int>(std::floor(m_frameTimer / m_frameLength + 1e-4f));
    // After a reset the counter is -1, so even f = 0 passes and the first frame is shown at once.
    if (f <= m_frameCounter) return;
    const int n = static_cast<int>(m_frames.size());
    int index = 0;
    switch (m_playMode) {
    case PlayMode::ONCE:
        // With 4 frames, f = 4 gives 4 / 4 = 1, above the count of 0, so the run ends; index stays
        // 0 and the first frame is set on the hidden object.
        if (f / n > m_loopCount) {
            Stop();
        } else {
            index = f;
            m_frameCounter = f;
        }
        break;
    case PlayMode::LOOP:
    case PlayMode::PING_PONG: {
        // A single frame has no way back: each step is a pass of its own.
        const bool bounce = m_playMode == PlayMode::PING_PONG && n > 1;
        // The end frames are not repeated: 4 frames make 6 steps, shown as 0, 1, 2, 3, 2, 1.
        const int stepsPerPass = bounce ? 2 * n - 2 : n;
        const int pass = f / stepsPerPass;
        // Leaves index at 0, so the first frame is what stands during the pause.
        if (pass > m_loopCount && m_loopPauseLength > 0.0f) {
            StartLoopPause();
            break;
        }
        const int step = f % stepsPerPass;
        index = !bounce || step < n - 1 ? step : stepsPerPass - step;
        m_frameCounter = f;
        m_loopCount = pass;
        break;
    }
    }
    ShowFrame(index);
}

} // namespace game
