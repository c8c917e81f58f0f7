/*
 * Records the owner before running the hook, so OnCompleteInitialisation can already use
 * GetOwnerDirector().
 */
#include "framework/core/Service.h"

namespace game {

void Service::CompleteInitialisation(Director& in_director) {
    m_ownerDirector = &in_director;
    OnCompleteInitialisation();
}

} // namespace game
