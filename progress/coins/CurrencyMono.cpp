#include "progress/coins/CurrencyMono.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace game {

std::string CurrencyMono::GetName() const { return GetObject().GetName(); }

void CurrencyMono::SetPressable(bool in_pressable) {
    for (engine::Graphic* graphic : GetObject().GetComponentsInChildren<engine::Graphic>(true)) graphic->m_raycastTarget = in_pressable;
}

} // namespace game
