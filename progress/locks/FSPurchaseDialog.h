#pragma once
// The coin purchase dialog of a coin lock: shows the item and its price; "confirm" buys the lock
// with the scene's coins, approves the transaction that opened the dialog and closes it (so the
// held-back press is replayed); closing it otherwise denies that transaction. Made on demand by the lock
// guard; main thread only.

#include "flow/FlowState.h"

#include "engine/core/Ref.h"

#include <string>

namespace game {

class IUIGraphicProvider;
class UIPurchaseDialog;

class FSPurchaseDialog final : public FlowState {
public:
    static constexpr const char* k_name = "PurchaseDialog";
    static constexpr const char* k_UITemplate = "Prefabs/UI/UIPurchaseDialog";
    static constexpr const char* k_confirmCommand = "confirm";

    FSPurchaseDialog(std::string in_lockName, IUIGraphicProvider* in_graphicProvider);

    FlowStateType GetFlowStateType() const override { return FlowStateType::PURCHASE_DIALOG; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    // "confirm": EXECUTED when the lock is (now) open, NOT_EXECUTED when it could not be bought
    // (or the scene sells nothing for coins); the dialog then stays open.
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

protected:
    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return k_UITemplate; }
    void StartDismissingState() override;

private:
    std::string m_lockName;
    engine::Ref<IUIGraphicProvider> m_graphicProvider;
};

} // namespace game
