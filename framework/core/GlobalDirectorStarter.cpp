/*
 * Calls GetInstance for its side effect, so the result is dropped.
 */
#include "framework/core/GlobalDirectorStarter.h"

#include "framework/core/GlobalDirector.h"

namespace game {

void GlobalDirectorStarter::OnFirstFrame() { GlobalDirector::GetInstance(); }

} // namespace game
