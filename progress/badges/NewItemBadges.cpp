/*
 * Decides when a new-item badge is shown and records the press that removes it. On the first frame
 * the base class lets the concrete mark prepare its button and key, listens to the button and
 * shows the badge if ChekIfNew says so. A press stores the key in the world's preferences, and
 * later checks find it there.
 */
#include "progress/badges/NewItemBadges.h"

#include "progress/banks/GlobalConstants.h"
#include "progress/locks/UILockedButtonStatusController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "flow/Interleaver.h"

#include <algorithm>

namespace game {
namespace {

// Not yet pressed, and one of the items that count as new.
bool IsNewListedItem(const std::string& in_lockName, bool in_stored) {
    return !in_stored && std::ranges::find(GlobalConstants::NewImtes, in_lockName) != GlobalConstants::NewImtes.end();
}

// GetStoredKey returns a reference, so the empty key has to be an object that outlives the call.
const std::string k_noKey;

} // namespace

// ---------------------------------------------------------------------------------------------
// NewBadgeBase

void NewBadgeBase::OnFirstFrame() {
    // Must come first: it may fill in the button and the lock name that the lines below depend on.
    Prepare();
    if (engine::Button* button = ItemButton.Get()) {
        m_clickListener = button->GetOnClick().AddListener([this] { OnButtonClick(); });
        // ItemButton is public and could point elsewhere later, so the button that received the
        // listener is remembered for its removal.
        m_listenedButton = button;
    }
    ShowBadge(ChekIfNew());
}

void NewBadgeBase::OnDestroyed() {
    if (engine::Button* button = m_listenedButton.Get()) button->GetOnClick().RemoveListener(m_clickListener);
}

void NewBadgeBase::OnButtonClick() {
    const std::string& key = GetStoredKey();
    // Without a key the press stores nothing and the badge stays visible.
    if (key.empty()) return;
    GetObject().GetWorld().GetPreferences().SetInt(key, 1);
    ShowBadge(false);
}

void NewBadgeBase::FindButtonBelow() {
    if (ItemButton.Get() == nullptr) ItemButton = GetObject().GetComponentInChildren<engine::Button>(true);
}

void NewBadgeBase::ShowBadge(bool in_show) const {
    if (engine::SceneObject* badge = Badge.Get()) badge->SetActive(in_show);
}

bool NewBadgeBase::IsStored(const std::string& in_key) const { return GetObject().GetWorld().GetPreferences().HasKey(in_key); }

// ---------------------------------------------------------------------------------------------
// The three marks

void NewBadgeSingle::DescribeFields(engine::FieldList<NewBadgeSingle>& out_fields) {
    out_fields.Add("Id", &NewBadgeSingle::Id).Add("Badge", &NewBadgeSingle::Badge).Add("ItemButton", &NewBadgeSingle::ItemButton);
}

// For the main menu event a press neither stores the key nor hides the badge here, although
// ChekIfNew still tests that Id.
const std::string& NewBadgeSingle::GetStoredKey() const { return Id == k_mainMenuEventId ? k_noKey : Id; }

void NewItemBadge::DescribeFields(engine::FieldList<NewItemBadge>& out_fields) {
    out_fields.Add("LockStatus", &NewItemBadge::LockStatus).Add("Badge", &NewItemBadge::Badge).Add("ItemButton", &NewItemBadge::ItemButton);
}

void NewItemBadge::Prepare() {
    // The name is copied once, before the first check; a later change in the lock status is not
    // picked up.
    if (const UILockedButtonStatusController* status = LockStatus.Get()) LockName = status->GetLockName();
}

bool NewItemBadge::ChekIfNew() const { return IsNewListedItem(LockName, IsStored(LockName)); }

void NewItemBadgeOther::DescribeFields(engine::FieldList<NewItemBadgeOther>& out_fields) {
    out_fields.Add("Id", &NewItemBadgeOther::Id).Add("Badge", &NewItemBadgeOther::Badge).Add("ItemButton", &NewItemBadgeOther::ItemButton);
}

void NewItemBadgeOther::Prepare() {
    // Fills the button only when none was set, and before OnFirstFrame attaches its listener.
    FindButtonBelow();
    if (const InterleaverSortType* element = Id.Get()) LockName = element->Identifier;
}

bool NewItemBadgeOther::ChekIfNew() const { return IsNewListedItem(LockName, IsStored(LockName)); }

} // namespace game
