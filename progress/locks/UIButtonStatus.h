#pragma once
// The badge of a lockable item button: a tick when complete, a padlock (or the video icon while a
// rewarded video is ready) when locked, the new-item mark when newly unlocked; a disabled button
// hides its disable-images, greys its grey-out images and stops its button animation. The badge
// image is the child "ButtonStatus", or one made from "Prefabs/UI/ButtonStatus". Lives with its
// button; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <string_view>
#include <vector>

namespace engine {
template <class T> class FieldList;
class Image;
}

namespace game {

class UIButtonStatus final : public engine::Component {
public:
    enum class LockType { NONE = 0, GENERIC = 1, VIDEO = 2, NEW = 3 };

    static constexpr const char* k_badgeTemplate = "Prefabs/UI/ButtonStatus";
    static constexpr const char* k_badgeName = "ButtonStatus";
    static constexpr const char* k_newUnlockName = "NewUnlock";
    static constexpr const char* k_tickSprite = "Icon_Tick";
    static constexpr const char* k_lockSprite = "Icon_Lock";
    static constexpr const char* k_videoSprite = "Icon_Video";

    engine::Ref<engine::Image> ButtonStatus;                // serialised: the badge
    engine::Ref<engine::Image> NewUnlock;                   // serialised, optional: the new-item mark
    std::vector<engine::Ref<engine::Image>> DisableImages;  // serialised: hidden while disabled
    std::vector<engine::Ref<engine::Image>> GreyOutImages;  // serialised: grey while disabled

    static void DescribeFields(engine::FieldList<UIButtonStatus>& out_fields);

    LockType GetLock() const { return m_lockType; }
    void SetLock(LockType in_type) { m_lockType = in_type; Refresh(); }
    // Whether the item can be used (not the component's own enabled flag).
    bool IsStatusEnabled() const { return m_enabled; }
    void SetStatusEnabled(bool in_enabled) { m_enabled = in_enabled; Refresh(); }
    bool GetComplete() const { return m_complete; }
    void SetComplete(bool in_complete) { m_complete = in_complete; Refresh(); }

    // The badge for the lock as the lock bank has it now, then redrawn.
    void RefreshLockStatus(std::string_view in_lockName);
    void Refresh();

protected:
    void OnCreate() override;

private:
    void FindBadge();

    LockType m_lockType = LockType::NONE;
    bool m_enabled = true;
    bool m_complete = false;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UIButtonStatus::LockType, NONE, GENERIC, VIDEO, NEW);
