/*
 * Registers the flow service with the director's own service provider.
 */
#include "lobby/menu/MainMenuDirector.h"

#include "flow/FlowService.h"

namespace game {

void MainMenuDirector::OnRegisteringLocalServices() { m_serviceProvider->RegisterService<FlowService>(); }

} // namespace game
