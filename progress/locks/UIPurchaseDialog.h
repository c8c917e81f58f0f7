#pragma once
// The coin purchase dialog's view: the item's graphic in its item container and the price in
// its cost label (a localised text with the cost as its one parameter). Made from
// "Prefabs/UI/UIPurchaseDialog"; main thread only.

#include "flow/UIBMonoAnimated.h"

#include "engine/core/Ref.h"

#include <string>

namespace engine {
template <class T> class FieldList;
class SceneObject;
}

namespace game {

class IUIGraphicProvider;
class TextLocalisationMono;

class UIPurchaseDialog final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIPurchaseDialog";

    engine::Ref<engine::SceneObject> m_itemContainer;  // serialised: a UI rectangle
    engine::Ref<TextLocalisationMono> m_costText;        // serialised

    static void DescribeFields(engine::FieldList<UIPurchaseDialog>& out_fields);

    // Shows the item through the provider (nothing without one) and the lock's coin cost.
    void SetItem(const std::string& in_lockName, IUIGraphicProvider* in_item);

protected:
    void StartInitializationState() override;
    void StartDismissedState() override;
};

} // namespace game
