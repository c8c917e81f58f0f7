#pragma once
// Keeps a lockable item button's badge in step with the lock bank: it redraws the badge whenever
// the bank's change counter moved, while the button's UI is interactable. Lives with its
// button; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

class UIInteractionController;

class UILockedButtonStatusController final : public engine::Component {
public:
    std::string m_lockName;      // serialised, or set by SetLockName
    std::string m_categoryName;  // serialised, or set by SetLockName

    static void DescribeFields(engine::FieldList<UILockedButtonStatusController>& out_fields);

    // Follows another lock; the badge is redrawn at once.
    void SetLockName(std::string in_lockName, std::string in_categoryName);
    const std::string& GetLockName() const { return m_lockName; }
    bool IsRewardVideo() const { return m_isRewardVideo; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void RefreshBadge();

    engine::Ref<UIInteractionController> m_interactionController;
    int m_lockBankGeneration = 0;
    bool m_isRewardVideo = false;
};

} // namespace game
