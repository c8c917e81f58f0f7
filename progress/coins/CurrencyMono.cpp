#include "progress/coins/CurrencyMono.h"

#include "progress/coins/CurrencyService.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/core/LocalDirector.h"

namespace game {

std::string CurrencyMono::GetName() const { return GetObject().GetName(); }

void CurrencyMono::SetPressable(bool in_pressable) {
    for (engine::Graphic* graphic : GetObject().GetComponentsInChildren<engine::Graphic>(true)) graphic->m_raycastTarget = in_pressable;
}

void CurrencyMono::OnDestroyed() {
    LocalDirector* director = LocalDirector::GetInstance();
    if (CurrencyService* service = director != nullptr ? director->GetService<CurrencyService>() : nullptr) {
        service->NotifyTransactionComplete(this);
    }
}

} // namespace game
