#pragma once
// The scene service for the player's silver coins, held in the global PlayerInventory as the
// item CURRENCY. A quasi-deferred transaction service: the counter shows the coins held minus the
// coins still flying to it. Registered by the scenes that show or spend coins; holds no coin
// state of its own. Lives as long as its director; main thread only.

#include "progress/coins/QDTService.h"

#include "engine/core/Ref.h"
#include "framework/data/InventoryItem.h"

#include <glm/glm.hpp>

#include <string_view>

namespace game {

class CurrencyAnimationManager;
class PlayerInventory;

class CurrencyService final : public QDTService {
public:
    static constexpr InventoryItemType k_currencyInventoryItem = InventoryItemType::CURRENCY;

    enum class PurchaseResult { INVALID = 0, FAILED = 1, COULD_NOT_AFFORD = 2, ALREADY_UNLOCKED = 3, SUCCESS = 4 };

    // Coins held; 0 without the inventory.
    int GetActualAmount() const override;
    float GetActualAmountFloat() const override { return static_cast<float>(GetActualAmount()); }

    // Buys a coin lock with displayable coins: the lock is opened (and saved) first, then paid;
    // a payment refused afterwards locks it again.
    PurchaseResult TryPurchaseLock(std::string_view in_lockName);
    // Takes in_amount coins when that many are displayable (flying coins are not yet available).
    bool TryRemoveCurrencyWithCeremony(int in_amount);
    // Adds the coins at once; the counter shows them as their sprites fly in from in_ceremonySource
    // (at once when the scene has no coin animation).
    void AddCurrencyWithCeremony(int in_amount, const glm::vec3& in_ceremonySource);

protected:
    void OnCompleteInitialisation() override;

private:
    // Owned by the global director, which outlives every scene director.
    PlayerInventory* m_inventoryService = nullptr;
    engine::Ref<CurrencyAnimationManager> m_animationManager;  // the scene's; may read as none
};

} // namespace game

ENGINE_ENUM_NAMES(game::CurrencyService::PurchaseResult, INVALID, FAILED, COULD_NOT_AFFORD, ALREADY_UNLOCKED, SUCCESS);
