#pragma once
// Stand-in until packaged-asset loading is built: registers as a global service and reports ready.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class AssetBundleService final : public Service {};

} // namespace game
