/*
 * Keeps one validate button for both screens of the scene: ShowFor initialises or relinks the
 * component and raises a flag, and the dismissed update then presents it.
 */
#include "activities/nails/UINailSalon.h"

#include "flow/FlowState.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

void UINailSalon::DescribeFields(engine::FieldList<UINailSalon>& out_fields) { out_fields.Inherit<UIActivity>(); }

UINailSalon* UINailSalon::ShowFor(FlowState& in_state) {
    engine::World* world = engine::World::Current();
    UINailSalon* salon = world != nullptr ? world->FindComponent<UINailSalon>(true) : nullptr;
    if (salon == nullptr) {
        engine::Log::Warning("UINailSalon::ShowFor", "the scene has no UINailSalon; '{}' shows no validate button", in_state.GetName());
        return nullptr;
    }
    // State COUNT is taken to mean not yet initialised; later calls change just the linked flow
    // state.
    if (salon->GetFSMState() == FlowStateFSM::State::COUNT) {
        salon->Initialize(&in_state);
    } else {
        salon->LinkToFlowState(&in_state);
    }
    // Nothing is presented here: UpdateDismissedState reads the flag on its next run, so a call
    // made before the component reaches that state still takes effect.
    salon->m_shown = true;
    return salon;
}

void UINailSalon::StartInitializationState() {
    if (engine::Transform* container = GetTransform().Find(k_containerName)) m_UIContainer = &container->GetObject();
    UIActivity::StartInitializationState();
}

void UINailSalon::StartDismissedState() { ShowContainer(false); }

// It is shown for as long as the scene runs once a screen asked for it.
void UINailSalon::UpdateDismissedState() {
    if (m_shown) Present();
}

void UINailSalon::UpdatePresentedState() { Activate(); }

} // namespace game
