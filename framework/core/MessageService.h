#pragma once
// The global message bus: subscribers per message id and pooled messages.
// Owned by the global director for the whole run. Main thread only.

#include "framework/core/Service.h"

namespace game {

class MessageService final : public Service {};

} // namespace game
