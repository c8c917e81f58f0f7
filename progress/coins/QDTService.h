#pragma once
// Quasi-deferred transactions: amounts already in the records but shown only as their
// animations arrive (coins still flying to the counter, progress sparkles to the validate
// button). The service keeps the pending transactions of one amount and shows the actual amount
// minus what they still hold back, recomputed in every service update. Abstract: a scene service
// derives from it and says what the actual amount is. Lives as long as its director; main thread.

#include "framework/core/Service.h"

#include <string>
#include <vector>

namespace game {

class QDTService : public Service {
public:
    // A pending animation that holds back part of the amount until it completes.
    class IQuasiDeferredTransaction {
    public:
        virtual ~IQuasiDeferredTransaction() = default;
        virtual std::string GetName() const = 0;  // for diagnostics
        virtual int GetDeferredQuantity() const = 0;
        virtual float GetDeferredQuantityFloat() const = 0;
        // Once per service update, before IsComplete is asked.
        virtual void QDTUpdate() = 0;
        // True when it holds back nothing any more and may be dropped.
        virtual bool IsComplete() const = 0;
        // Told after the service dropped it for being complete.
        virtual void OnRemoved() = 0;
    };

    // False when already pending. The service keeps the pointer until the transaction completes
    // or NotifyTransactionComplete: an owner destroyed earlier must call that first.
    bool AddTransaction(IQuasiDeferredTransaction* in_transaction);
    // False when not pending; OnRemoved is not called on this path.
    bool NotifyTransactionComplete(IQuasiDeferredTransaction* in_transaction);

    // The actual amount minus what the pending transactions held back at the last update.
    virtual int GetDisplayableAmount() const { return GetActualAmount() + m_offset; }
    virtual float GetDisplayableAmountFloat() const { return GetActualAmountFloat() + m_offsetFloat; }
    virtual int GetActualAmount() const = 0;
    virtual float GetActualAmountFloat() const = 0;

protected:
    void ServiceUpdate() override { RecalculateOffset(); }
    bool IsServiceReady() override { return true; }

private:
    // Advances every pending transaction, newest first, drops the complete ones and sums the rest.
    void RecalculateOffset();

    std::vector<IQuasiDeferredTransaction*> m_transactions;  // in order of addition, each once
    int m_offset = 0;           // minus the integer quantities held back
    float m_offsetFloat = 0.0f; // minus the float quantities held back
};

} // namespace game
