/*
 * Reads the debug flag of the current World; no flag counts as off.
 */
#include "lobby/ShellDebug.h"

#include "engine/core/World.h"

namespace game {

bool IsShellDebugRun() {
    const ShellDebugFlag* flag = engine::World::FindCurrent<ShellDebugFlag>();
    return flag != nullptr && flag->m_enabled;
}

} // namespace game
