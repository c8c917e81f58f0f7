#include "hair/testscene/HairToolTestDirector.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairService.h"
#include "hair/tools/ToolService.h"

#include "engine/core/World.h"

namespace game {

void HairToolTestDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<HairService>();
    m_serviceProvider->RegisterService<ToolService>();
}

void HairToolTestDirector::StartOnState() {
    for (HairHead* head : GetWorld().FindComponents<HairHead>()) head->Init(0, true, false, "");
}

} // namespace game
