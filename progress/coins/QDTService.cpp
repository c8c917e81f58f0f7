#include "progress/coins/QDTService.h"

#include <algorithm>

namespace game {

bool QDTService::AddTransaction(IQuasiDeferredTransaction* in_transaction) {
    if (in_transaction == nullptr || std::find(m_transactions.begin(), m_transactions.end(), in_transaction) != m_transactions.end()) {
        return false;
    }
    m_transactions.push_back(in_transaction);
    return true;
}

bool QDTService::NotifyTransactionComplete(IQuasiDeferredTransaction* in_transaction) {
    auto found = std::find(m_transactions.begin(), m_transactions.end(), in_transaction);
    if (found == m_transactions.end()) return false;
    m_transactions.erase(found);
    return true;
}

void QDTService::RecalculateOffset() {
    m_offset = 0;
    m_offsetFloat = 0.0f;
    // By index from the back: removing the current entry leaves the ones still to visit in place.
    for (std::size_t index = m_transactions.size(); index-- > 0;) {
        if (index >= m_transactions.size()) continue;  // a callback completed others meanwhile
        IQuasiDeferredTransaction* transaction = m_transactions[index];
        transaction->QDTUpdate();
        if (transaction->IsComplete()) {
            m_transactions.erase(m_transactions.begin() + static_cast<std::ptrdiff_t>(index));
            transaction->OnRemoved();
        } else {
            m_offset -= transaction->GetDeferredQuantity();
            m_offsetFloat -= transaction->GetDeferredQuantityFloat();
        }
    }
}

} // namespace game
