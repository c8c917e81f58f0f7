#pragma once
// The answer of a withdrawal: its status and the items it asked for. Handed out by the
// transaction service's pool and held through a PoolHandle; a flow transaction may carry one.
// Main thread only.

#include "framework/core/PooledItem.h"
#include "framework/data/InventoryItem.h"

#include <span>
#include <vector>

namespace game {

class InventoryReceipt final : public PooledItem {
public:
    enum class Status { SUCCESS = 0, INSUFFICIENT_FUNDS = 1 };

    InventoryReceipt() = default;

    void Init(Status in_status, std::span<const InventoryItem> in_costs) {
        m_status = in_status;
        m_costs.assign(in_costs.begin(), in_costs.end());
    }
    Status GetStatus() const { return m_status; }
    // Valid until the receipt goes back to its pool.
    std::span<const InventoryItem> GetCosts() const { return m_costs; }

protected:
    void OnPooledItemReset() override {
        m_status = Status::SUCCESS;
        m_costs.clear();  // capacity kept for the next hand-out
    }

private:
    Status m_status = Status::SUCCESS;
    std::vector<InventoryItem> m_costs;
};

} // namespace game

ENGINE_ENUM_NAMES(game::InventoryReceipt::Status, SUCCESS, INSUFFICIENT_FUNDS);
