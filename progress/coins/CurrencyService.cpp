#include "progress/coins/CurrencyService.h"

#include "progress/banks/LockBank.h"
#include "progress/coins/CurrencyAnimationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/InventoryService.h"

namespace game {

void CurrencyService::OnCompleteInitialisation() {
    m_inventoryService = GlobalDirector::Service<PlayerInventory>();
    if (m_inventoryService == nullptr) {
        engine::Log::Error("CurrencyService::OnCompleteInitialisation",
                           "no PlayerInventory among the global services; coins read as 0 and cannot be spent");
    }
    if (engine::World* world = engine::World::Current()) m_animationManager = world->FindComponent<CurrencyAnimationManager>();
}

void CurrencyService::AddCurrencyWithCeremony(int in_amount, const glm::vec3& in_ceremonySource) {
    if (m_inventoryService == nullptr) return;
    const int added = m_inventoryService->AddItem(k_currencyInventoryItem, in_amount);
    if (added <= 0) return;
    if (CurrencyAnimationManager* animation = m_animationManager.Get()) animation->SpawnCoins(in_ceremonySource, added);
}

int CurrencyService::GetActualAmount() const {
    return m_inventoryService != nullptr ? m_inventoryService->GetAmount(k_currencyInventoryItem) : 0;
}

bool CurrencyService::TryRemoveCurrencyWithCeremony(int in_amount) {
    if (m_inventoryService == nullptr || in_amount < 0 || GetDisplayableAmount() < in_amount) return false;
    // The coins held must cover it too: a partial removal would take coins for nothing.
    if (GetActualAmount() < in_amount) return false;
    return m_inventoryService->RemoveItem(k_currencyInventoryItem, in_amount) == in_amount;
}

CurrencyService::PurchaseResult CurrencyService::TryPurchaseLock(std::string_view in_lockName) {
    LockBank& locks = LockBank::GetInstance();
    if (locks.GetLockType(in_lockName) != LockBank::LockType::COST) return PurchaseResult::INVALID;
    if (!locks.IsLocked(in_lockName)) return PurchaseResult::ALREADY_UNLOCKED;
    const int cost = locks.GetCost(in_lockName);
    if (GetDisplayableAmount() < cost || !locks.Unlock(in_lockName, true)) return PurchaseResult::COULD_NOT_AFFORD;
    if (TryRemoveCurrencyWithCeremony(cost)) return PurchaseResult::SUCCESS;
    locks.Lock(in_lockName, true);
    engine::Log::Warning("CurrencyService::TryPurchaseLock", "could not take {} coins for '{}'; lock closed again",
                         cost, in_lockName);
    return PurchaseResult::FAILED;
}

} // namespace game
