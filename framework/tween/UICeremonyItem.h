#pragma once
// The steps of a UICeremony and the running animations they start. Each item owns the active
// tween it starts, so playing allocates nothing; the ceremony keeps pointers to the running
// ones until it is filled again. Owned by their UICeremony; main thread only.

#include "engine/core/Ref.h"
#include "framework/core/TimeChannel.h"
#include "framework/tween/VectorTween.h"

#include <string>

namespace engine { class Image; class SceneObject; }

namespace game {

class TextLocalisationMono;

enum class UICeremonyUpdateType { SCALE = 0, MOVE = 1, COLOUR = 2 };

// --- Active tweens

class ActiveTween {
public:
    virtual ~ActiveTween() = default;
    virtual void Update(TimeChannel in_timeChannel) = 0;
    virtual bool IsFinished() = 0;

    UICeremonyUpdateType m_ceremonyType = UICeremonyUpdateType::SCALE;
};

// Scales (SCALE) or moves in world space (MOVE) a UI element; any other type never advances.
class Vector3ActiveTween final : public ActiveTween {
public:
    void Update(TimeChannel in_timeChannel) override;
    bool IsFinished() override { return m_tween.IsFinished(); }

    engine::Ref<engine::SceneObject> m_uiElement;
    Vector3Tween m_tween;
};

class ColourActiveTween final : public ActiveTween {
public:
    ColourActiveTween() { m_ceremonyType = UICeremonyUpdateType::COLOUR; }
    void Update(TimeChannel in_timeChannel) override;
    bool IsFinished() override { return m_tween.IsFinished(); }

    engine::Ref<engine::Image> m_uiElement;
    ColorTween m_tween;
};

// --- Items

class UICeremonyItem {
public:
    virtual ~UICeremonyItem() = default;
    // Does what the item does when due; the animation it starts, or null.
    virtual ActiveTween* Perform() = 0;

    float m_startTime = 0.0f;  // seconds from the start of play
};

class UITransformCeremonyItem final : public UICeremonyItem {
public:
    ActiveTween* Perform() override { return &m_active; }
    Vector3ActiveTween m_active;  // element, tween and type
};

class UISoundCeremonyItem final : public UICeremonyItem {
public:
    // Plays on the global AudioService; nothing without one.
    ActiveTween* Perform() override;
    std::string m_soundId;
};

// Shows the text key "LABEL_CURRENCY" with m_textToSet as its one parameter.
class UITextCeremonyItem final : public UICeremonyItem {
public:
    static constexpr const char* k_textKey = "LABEL_CURRENCY";
    ActiveTween* Perform() override;
    engine::Ref<TextLocalisationMono> m_uiLabel;
    std::string m_textToSet;
};

class UIColourCeremonyItem final : public UICeremonyItem {
public:
    ActiveTween* Perform() override { return &m_active; }
    ColourActiveTween m_active;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UICeremonyUpdateType, SCALE, MOVE, COLOUR);
