/*
 * Chooses the badge a button shows from its lock type and its complete flag, and carries the
 * enabled flag over to the button's images and animation. On creation it finds or builds the badge
 * and takes a first lock type from the guard on the same object; later changes come through
 * RefreshLockStatus or the setters. All these paths end in Refresh, which redraws from the stored
 * fields alone, so calling it again is harmless.
 */
#include "progress/locks/UIButtonStatus.h"

#include "progress/banks/LockBank.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/RewardedVideoResponder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/UIButtonAnimation.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/data/UISpriteSetter.h"

namespace game {
namespace {

constexpr glm::vec4 k_greyedOut{0.5f, 0.5f, 0.5f, 1.0f};

void Show(const engine::Ref<engine::Image>& in_image, bool in_show) {
    if (engine::Image* image = in_image.Get()) image->GetObject().SetActive(in_show);
}

} // namespace

void UIButtonStatus::DescribeFields(engine::FieldList<UIButtonStatus>& out_fields) {
    out_fields.Add("ButtonStatus", &UIButtonStatus::ButtonStatus)
        .Add("NewUnlock", &UIButtonStatus::NewUnlock)
        .Add("DisableImages", &UIButtonStatus::DisableImages)
        .Add("GreyOutImages", &UIButtonStatus::GreyOutImages);
}

void UIButtonStatus::OnCreate() {
    FindBadge();
    if (NewUnlock.Get() == nullptr) NewUnlock = SceneObjectUtils::FindComponentFromChildObject<engine::Image>(GetObject(), k_newUnlockName);
    // With neither list serialised, the images under the button become the grey-out list, its own
    // image first. A badge child that FindBadge attached above is collected along with them.
    if (DisableImages.empty() && GreyOutImages.empty()) {
        std::vector<engine::Image*> images;
        GetObject().GetComponentsInChildren(images, true);
        if (engine::Image* own = GetObject().GetComponent<engine::Image>()) images.insert(images.begin(), own);
        GreyOutImages.assign(images.begin(), images.end());
    }
    // Here a lock counts only if it is also temporary, and NEW is not considered;
    // RefreshLockStatus accepts any locked state and also sets NEW.
    if (const auto* guard = GetObject().GetComponent<FALockedButtonController>()) {
        const LockBank& locks = LockBank::GetInstance();
        const LockBank::LockInfo* info = locks.GetLockInfo(guard->m_lockName);
        m_lockType = info != nullptr && locks.IsLocked(guard->m_lockName) && info->IsTempLocked()
                         ? (info->lockType() == LockBank::LockType::REWARDVIDEO ? LockType::VIDEO : LockType::GENERIC)
                         : LockType::NONE;
    }
    Refresh();
}

// Tries the serialised reference, then a child with the badge's name, then a new instance of the
// template. The instance is given that same name, so a later search by name finds it.
void UIButtonStatus::FindBadge() {
    if (ButtonStatus.Get() != nullptr) return;
    ButtonStatus = SceneObjectUtils::FindComponentFromChildObject<engine::Image>(GetObject(), k_badgeName);
    if (ButtonStatus.Get() != nullptr) return;
    engine::SceneObject* badge = SceneObjectUtils::InstantiateFromTemplatePath(k_badgeTemplate, true);
    if (badge == nullptr) return;  // logged by the instantiation; the button draws no badge
    badge->SetName(k_badgeName);
    badge->GetTransform().SetParent(&GetObject().GetTransform(), false);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&badge->GetTransform())) {
        // Equal minimum and maximum anchors pin the badge to one point, at 0.75 of the parent's
        // width and 0.1 of its height, so it does not stretch with the button.
        rect->SetAnchorMin({0.75f, 0.1f});
        rect->SetAnchorMax({0.75f, 0.1f});
    }
    ButtonStatus = badge->GetComponent<engine::Image>();
}

void UIButtonStatus::RefreshLockStatus(std::string_view in_lockName) {
    const LockBank& locks = LockBank::GetInstance();
    const LockBank::LockInfo* info = locks.GetLockInfo(in_lockName);
    if (info != nullptr && locks.IsLocked(in_lockName)) {
        m_lockType = info->lockType() == LockBank::LockType::REWARDVIDEO ? LockType::VIDEO : LockType::GENERIC;
    } else if (info != nullptr && locks.IsNewUnlock(in_lockName)) {
        m_lockType = LockType::NEW;
    } else {
        m_lockType = LockType::NONE;
    }
    Refresh();
}

void UIButtonStatus::Refresh() {
    if (engine::Image* badge = ButtonStatus.Get()) {
        const char* sprite = nullptr;
        // Completion wins over the lock: a complete button whose lock is VIDEO or NEW shows the
        // tick and no new-item mark.
        if (m_complete) {
            sprite = k_tickSprite;
        } else if (m_lockType == LockType::GENERIC) {
            sprite = k_lockSprite;
        } else if (m_lockType == LockType::VIDEO) {
            // Readiness is read only during a redraw, so a video that becomes ready later changes
            // the icon at the next Refresh.
            sprite = RewardedVideoResponder::IsVideoReady() ? k_videoSprite : k_lockSprite;
        }
        badge->GetObject().SetActive(sprite != nullptr);
        if (sprite != nullptr) {
            if (auto* setter = badge->GetObject().GetComponent<UISpriteSetter>()) setter->SetSprite(sprite);
        }
        Show(NewUnlock, sprite == nullptr && m_lockType == LockType::NEW);
    }
    for (const engine::Ref<engine::Image>& image : DisableImages) Show(image, m_enabled);
    for (const engine::Ref<engine::Image>& image : GreyOutImages) {
        // Enabling writes plain white instead of restoring an earlier colour, so images in this
        // list cannot keep a tint of their own.
        if (engine::Image* live = image.Get()) live->SetColor(m_enabled ? glm::vec4(1.0f) : k_greyedOut);
    }
    if (auto* animation = GetObject().GetComponent<UIButtonAnimation>()) animation->SetEnabled(m_enabled);
}

} // namespace game
