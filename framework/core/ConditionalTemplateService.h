#pragma once
// A scene service that, when its director starts, finds the scene's conditional objects and
// refreshes each once, so the scene comes up matching the saved state. Objects created later
// are not in its list. Owned by the scene director; main thread only.

#include "engine/core/Ref.h"
#include "framework/core/Service.h"

#include <vector>

namespace game {

class ConditionalTemplateInstantiatorMono;

class ConditionalTemplateService final : public Service {
public:
    void FindInstantiatorsInScene();
    // Refresh of every listed object still alive, in list order.
    void RefreshInstantiators();

protected:
    void OnCompleteInitialisation() override;

private:
    std::vector<engine::Ref<ConditionalTemplateInstantiatorMono>> m_instantiators;
};

} // namespace game
