#pragma once
// A flip-book of sprites from a UI atlas on one scene object, at a fixed frame rate: once,
// looping (with an optional pause between passes) or back and forth, after an optional start
// delay. A plain object; its owner calls Update once per frame. Main thread only.

#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "framework/core/TimeChannel.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class SpriteRenderer;
struct Sprite;
}

namespace game {

class UIAtlasResource;
class UISpriteSetter;

class SpriteAnimator {
public:
    enum class PlayMode { ONCE = 0, LOOP = 1, PING_PONG = 2 };
    static constexpr float k_noDelay = -2147483648.0f;

    // Loads the atlas for the active scene and takes each frame from it by name, finds the
    // object's sprite renderer and sprite setter, then stops.
    SpriteAnimator(engine::SceneObject& in_object, std::string_view in_atlasName, std::span<const std::string> in_frames,
                   PlayMode in_playMode, TimeChannel in_timeChannel = TimeChannel::GAME, int in_fps = 30);
    // The same over an atlas already loaded (null: no frames).
    SpriteAnimator(engine::SceneObject& in_object, const UIAtlasResource* in_atlas, std::span<const std::string> in_frames,
                   PlayMode in_playMode, TimeChannel in_timeChannel = TimeChannel::GAME, int in_fps = 30);

    // Starts; a delay above 0 keeps the object hidden until it has run out.
    void Play(float in_startDelay = 0.0f, float in_loopPauseLength = 0.0f);
    void Pause() { m_isPlaying = false; }
    // Back to the start, not playing, hidden.
    void Stop();
    // Back to the start; playing state and visibility unchanged.
    void ResetPlay();
    // One step by the channel's frame time.
    void Update();

    bool IsPlaying() const { return m_isPlaying; }
    // The frame last shown (-1 before the first).
    int GetShownFrame() const { return m_shownFrame; }
    int GetLoopCount() const { return m_loopCount; }

private:
    void SetVisible(bool in_visible);
    void StartLoopPause();
    void ShowFrame(int in_index);

    engine::Ref<engine::SceneObject> m_object;
    int m_fps = 30;
    float m_frameLength = 1.0f / 30.0f;
    std::vector<std::shared_ptr<engine::Sprite>> m_frames;
    std::vector<std::string> m_frameNames;
    PlayMode m_playMode = PlayMode::ONCE;
    TimeChannel m_timeChannel = TimeChannel::GAME;
    float m_startDelayTimer = k_noDelay;
    float m_loopPauseLength = 0.0f;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    engine::Ref<UISpriteSetter> m_spriteImageSetter;
    float m_frameTimer = 0.0f;
    int m_frameCounter = -1;
    int m_loopCount = 0;
    bool m_isPlaying = false;
    int m_shownFrame = -1;
};

} // namespace game

ENGINE_ENUM_NAMES(game::SpriteAnimator::PlayMode, ONCE, LOOP, PING_PONG);
