/*
 * Builds the item buttons of the nail screens in two steps: MakeEntry gathers an item's lock, sort
 * group and tracker name as plain data, and AddButton turns such an entry into a scene object.
 * Between the two a caller can fill in the optional sound, icon, tint and tutorial flag, which
 * MakeEntry leaves at their defaults.
 */
#include "activities/nails/NailsMenuButtons.h"

#include "activities/ActivityMenus.h"
#include "flow/UIBase.h"
#include "flow/UIButtonInteractionController.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game::NailsMenuButtons {

NailsMenuButton MakeEntry(const std::string& in_id, std::string_view in_menu, std::string_view in_lockPrefix, std::string in_lockCategory,
                          std::string_view in_trackerPrefix, const std::string& in_themeKey) {
    NailsMenuButton entry;
    entry.m_id = in_id;
    // Prefix and menu are joined with nothing between them, so a separator has to be part of the
    // prefix.
    const ActivityMenus::ItemLock lock = ActivityMenus::ReadItemLock(in_id, std::string(in_lockPrefix) + std::string(in_menu), in_themeKey);
    entry.m_lockType = lock.m_lockType;
    entry.m_sortType = lock.m_sortType;
    entry.m_lockCategory = std::move(in_lockCategory);
    entry.m_trackerName = std::string(in_trackerPrefix) + in_id;
    return entry;
}

engine::SceneObject* AddButton(UIBase& in_ui, const char* in_template, engine::SceneObject& in_parent, const NailsMenuButton& in_entry) {
    engine::SceneObject* button = in_parent.GetWorld().Instantiate(in_template, &in_parent);
    if (button == nullptr) {
        engine::Log::Error("NailsMenuButtons::AddButton", "template '{}' is missing; no button for '{}'", in_template, in_entry.m_id);
        return nullptr;
    }
    if (auto* controller = button->GetComponentInChildren<UIButtonInteractionController>(true)) {
        controller->SetBase(&in_ui);
        if (!in_entry.m_clickSound.empty()) controller->m_onClickSfxId = in_entry.m_clickSound;
    }
    // The named children are optional: a template without "Icon" or "Colour" just skips that step
    // and keeps its own look.
    if (engine::Transform* icon = button->GetTransform().Find("Icon"); icon != nullptr && !in_entry.m_iconKey.empty()) {
        if (auto* setter = icon->GetObject().GetComponent<UISpriteSetter>()) setter->SetSprite(in_entry.m_iconKey);
    }
    if (engine::Transform* colour = button->GetTransform().Find("Colour"); colour != nullptr && in_entry.m_tint) {
        if (auto* image = colour->GetObject().GetComponent<engine::Image>()) image->SetColor(*in_entry.m_tint);
    }
    ActivityMenus::ShowItemLock(*button, in_entry.m_id, in_entry.m_lockCategory, in_entry.m_sortType);
    if (auto* tracker = button->GetComponentInChildren<TutorialTrackerMono>(true)) {
        tracker->RenameTracker(in_entry.m_trackerName);
        // The flags are only ever switched on here, so an entry without tutorial tracking leaves
        // the template's settings as they are.
        if (in_entry.m_tracksTutorial) {
            tracker->TrackPosition = true;
            tracker->SendTutorialMessage = true;
        }
    }
    return button;
}

} // namespace game::NailsMenuButtons
