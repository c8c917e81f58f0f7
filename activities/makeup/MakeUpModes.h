#pragma once
// The make-up scene's eight modes with exactly one current: the state's routing of menu
// choices, tab messages and the single finger to the current mode, kept apart from the flow
// state's life cycle so that it can be driven directly. The menus answer which item of a mode
// is selected (IMakeUpMenus, the scene's UI). Owned by the scene's state. Main thread only.

#include "activities/makeup/IMakeUpActivity.h"
#include "flow/FlowTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IMakeUpAvatar;
class IMakeUpFeedback;

// What the modes ask of the make-up menus.
class IMakeUpMenus {
public:
    virtual ~IMakeUpMenus() = default;
    // The id of the first selected item of the type's menus, in creation order; none when none is.
    virtual std::optional<std::string> FilterFirstSelectedItemsByActivity(MakeUpActivityType in_type) const = 0;
    // Selects the applied items; lens and sticker buttons not among them are deselected.
    virtual void SelectItems(const std::vector<std::string>& in_activeMakeUp) = 0;
    // Taps on the tabs are ignored while off.
    virtual void EnableActivityNavigation(bool in_enabled) = 0;
    // Moves the visible menu's selection back to its previous item.
    virtual bool TrySelectPreviousItemForTab() = 0;
};

class MakeUpModes {
public:
    static constexpr std::array<std::string_view, 7> k_activityMessages{"eyelashes", "eyeshadow", "lipstick", "contacts",
                                                                      "eyeliner",  "eyebrows",  "stickers"};

    // The modes in their fixed order (the first that serves a type is the one it gets).
    explicit MakeUpModes(std::vector<std::unique_ptr<IMakeUpActivity>> in_activities);
    // The scene's eight modes, each lip and brow painting and each composite with a brush of its own.
    static std::vector<std::unique_ptr<IMakeUpActivity>> CreateActivities(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback);
    // "eyeshadow", "eyelashes", "eyeliner", "contacts", "eyebrows", "lipstick" (LIPSTICK_COLOUR),
    // "stickers"; anything else EYELASHES.
    static MakeUpActivityType ParseActivity(std::string_view in_activity);

    // Asked each time: the menus may go before the modes (none: the modes run without menus).
    void SetMenus(std::function<IMakeUpMenus*()> in_menus) { m_menus = std::move(in_menus); }
    IMakeUpActivity* GetCurrentActivity() const { return m_currentActivity; }
    // Meaningful only while a mode is current.
    MakeUpActivityType GetCurrentActivityType() const { return m_currentActivityType; }
    bool IsInputDown() const { return m_inputDown; }

    // Nothing for the current type; else stops the current mode (a finger still down is lifted
    // first), starts the first mode serving the type and re-applies its menu's selected item.
    void ChangeActivity(MakeUpActivityType in_type);
    void StopCurrentActivity();
    // A menu button: switches mode when the current one does not serve the type, then selects.
    FlowActionResult ApplyMakeUpItem(MakeUpActivityType in_type, const std::string& in_id, LockBank::LockType in_lockedByType);
    // A tab: NO_ACTION for anything but the seven tab messages; "lipstick" keeps the pattern
    // mode while it is current. in_appliedMakeUp: the avatar's applied texture-swap items.
    FlowActionResult HandleTabMessage(std::string_view in_message, const std::vector<std::string>& in_appliedMakeUp);

    // The state becomes active: the first time, the applied lenses are marked and the eye-shadow
    // mode opens; later (back from a modal), a locked selection is reverted, an unlocked one
    // re-applied.
    void OnActivated(const std::vector<std::string>& in_appliedMakeUp);
    // A modal came on top: a finger still down is lifted.
    void OnBackgrounded();
    void OnInputDown(glm::vec2 in_screenPos);
    void OnInputDragged(glm::vec2 in_screenPos);
    void OnInputUp();
    void Update();

private:
    void LiftFinger();
    void ReapplySelection();

    std::vector<std::unique_ptr<IMakeUpActivity>> m_activities;
    IMakeUpActivity* m_currentActivity = nullptr;
    MakeUpActivityType m_currentActivityType = MakeUpActivityType::EYESHADOW;
    IMakeUpMenus* Menus() const { return m_menus ? m_menus() : nullptr; }

    std::function<IMakeUpMenus*()> m_menus;
    bool m_inputDown = false;
};

} // namespace game
