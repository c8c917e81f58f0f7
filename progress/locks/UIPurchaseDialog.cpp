/*
 * Fills the coin purchase dialog with an item's graphic and the price of its lock. The animated
 * container is looked up by name during initialisation and hidden once the dialog is dismissed.
 * SetItem handles graphic and price separately, so a missing graphic does not keep the price from
 * being shown.
 */
#include "progress/locks/UIPurchaseDialog.h"

#include "progress/banks/LockBank.h"
#include "progress/locks/IUIGraphicProvider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/data/TextLocalisationMono.h"

#include <array>

namespace game {

void UIPurchaseDialog::DescribeFields(engine::FieldList<UIPurchaseDialog>& out_fields) {
    out_fields.Inherit<UIBMonoAnimated>();
    out_fields.Add("m_itemContainer", &UIPurchaseDialog::m_itemContainer).Add("m_costText", &UIPurchaseDialog::m_costText);
}

void UIPurchaseDialog::StartInitializationState() {
    // Set before the base step runs, so that whatever it does with m_UIContainer already finds the
    // container.
    m_UIContainer = SceneObjectUtils::FindChildByName(GetObject(), "Container");
    UIBMonoAnimated::StartInitializationState();
}

void UIPurchaseDialog::StartDismissedState() {
    ShowContainer(false);
    UIBMonoAnimated::StartDismissedState();
}

void UIPurchaseDialog::SetItem(const std::string& in_lockName, IUIGraphicProvider* in_item) {
    engine::SceneObject* containerObject = m_itemContainer.Get();
    // An object whose transform is not a UI rectangle gives null here, and the graphic is then
    // skipped just as for a missing container.
    auto* container = containerObject != nullptr ? dynamic_cast<engine::RectTransform*>(&containerObject->GetTransform()) : nullptr;
    if (in_item != nullptr && container != nullptr) {
        if (engine::RectTransform* graphic = in_item->CreateGraphic(*container)) {
            // The provider returns the graphic unparented, so it has to be attached here to appear
            // in the dialog.
            graphic->SetParent(container, false);
        } else {
            engine::Log::Warning("UIPurchaseDialog::SetItem", "no graphic for '{}'; the dialog shows the price only", in_lockName);
        }
    }
    if (TextLocalisationMono* cost = m_costText.Get()) {
        const std::array<std::string, 1> params{std::to_string(LockBank::GetInstance().GetCost(in_lockName))};
        cost->SetParams(params);
    }
}

} // namespace game
