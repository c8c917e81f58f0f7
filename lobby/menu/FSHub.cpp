/*
 * Holds the hub busy by counting frames, not seconds. The constructor binds the scene's UI, so
 * that component must exist before the state is made. A "BUSY" message then enters the busy state,
 * whose start loads the counter and whose updates run it down until Ready ends it.
 */
#include "lobby/menu/FSHub.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

void UIHub::DescribeFields(engine::FieldList<UIHub>& out_fields) { out_fields.Inherit<UIBase>(); }

void UIHub::StartInitializationState() {
    // A container that is already set wins over the search by name.
    if (m_UIContainer.Get() != nullptr) return;
    engine::Transform* container = GetObject().GetTransform().Find("UI");
    // Falls back to the component's own object, so there is still something to hide on dismissal.
    m_UIContainer = container != nullptr ? &container->GetObject() : &GetObject();
}

FSHub::FSHub() : FlowState(k_name, UIAcquisitionMethod::NONE) {
    engine::World* world = engine::World::Current();
    m_hubUI = world != nullptr ? world->FindComponent<UIHub>() : nullptr;
    if (UIHub* ui = m_hubUI.Get()) {
        SetUI(ui);
        ui->Initialize(this);
    } else {
        engine::Log::Warning("FSHub::FSHub", "no UIHub in the scene; the hub shows nothing");
    }
}

FlowActionResult FSHub::HandleGenericMessage(const std::string& in_message) {
    if (in_message != "BUSY") return FlowActionResult::NO_ACTION;
    Busy();
    return FlowActionResult::EXECUTED;
}

void FSHub::StartBusyState() {
    FlowState::StartBusyState();
    m_busyTimer = k_busyFrames;
}

void FSHub::UpdateBusyState() {
    // The counter is checked before it falls: ready on the 151st busy frame.
    if (m_busyTimer <= 0) {
        Ready();
        return;
    }
    --m_busyTimer;
}

} // namespace game
