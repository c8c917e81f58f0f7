#pragma once
// New-item marks on item buttons: a badge shown until the item's button is first pressed, then
// gone for good (the stored preference of its key holds the integer 1; only its presence is
// tested). NewBadgeSingle marks by its own id; NewItemBadge and NewItemBadgeOther mark the lock
// names listed in GlobalConstants::NewImtes, taken from the button's lock status or from the
// tray element's identifier. Scene components living with their button; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <string>

namespace engine {
class Button;
class SceneObject;
}

namespace game {

class InterleaverSortType;
class UILockedButtonStatusController;

// What the three marks share: listening to the button, showing and hiding the badge, storing the key.
class NewBadgeBase : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Badge;   // serialised: the mark
    engine::Ref<engine::Button> ItemButton;  // serialised, or the first button found

    virtual bool ChekIfNew() const = 0;
    void OnButtonClick();

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

    // Sets the key (and the button when it is found rather than set).
    virtual void Prepare() = 0;
    // The key a press stores; empty: the press stores nothing.
    virtual const std::string& GetStoredKey() const = 0;
    void FindButtonBelow();
    void ShowBadge(bool in_show) const;
    bool IsStored(const std::string& in_key) const;

private:
    int m_clickListener = 0;
    engine::Ref<engine::Button> m_listenedButton;
};

class NewBadgeSingle final : public NewBadgeBase {
public:
    static constexpr const char* k_mainMenuEventId = "MainMenuEvent";  // its key is stored elsewhere
    std::string Id;  // serialised: the stored-preference key

    static void DescribeFields(engine::FieldList<NewBadgeSingle>& out_fields);
    bool ChekIfNew() const override { return !IsStored(Id); }

protected:
    void Prepare() override { FindButtonBelow(); }
    const std::string& GetStoredKey() const override;
};

class NewItemBadge final : public NewBadgeBase {
public:
    engine::Ref<UILockedButtonStatusController> LockStatus;  // serialised
    std::string LockName;                                     // taken from LockStatus

    static void DescribeFields(engine::FieldList<NewItemBadge>& out_fields);
    bool ChekIfNew() const override;

protected:
    void Prepare() override;
    const std::string& GetStoredKey() const override { return LockName; }
};

class NewItemBadgeOther final : public NewBadgeBase {
public:
    engine::Ref<InterleaverSortType> Id;  // serialised: the tray element
    std::string LockName;                 // taken from the element's identifier

    static void DescribeFields(engine::FieldList<NewItemBadgeOther>& out_fields);
    bool ChekIfNew() const override;

protected:
    void Prepare() override;
    const std::string& GetStoredKey() const override { return LockName; }
};

} // namespace game
