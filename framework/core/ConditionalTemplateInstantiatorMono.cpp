/*
 * Brings the child copy in line with the condition: Refresh asks the subclass, then creates or
 * destroys. Both paths do nothing when the wanted situation already exists, so Refresh can be
 * repeated freely, and m_instance is the one record of whether a copy is there.
 */
#include "framework/core/ConditionalTemplateInstantiatorMono.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

void ConditionalTemplateInstantiatorMono::DescribeFields(engine::FieldList<ConditionalTemplateInstantiatorMono>& out_fields) {
    out_fields.Add("Template", &ConditionalTemplateInstantiatorMono::m_template)
        .Add("Instance", &ConditionalTemplateInstantiatorMono::m_instance)
        .Add("CreateOnRefresh", &ConditionalTemplateInstantiatorMono::m_createOnRefresh)
        .Add("DestroyOnRefresh", &ConditionalTemplateInstantiatorMono::m_destroyOnRefresh)
        .Add("RefreshOnStart", &ConditionalTemplateInstantiatorMono::m_refreshOnStart);
}

void ConditionalTemplateInstantiatorMono::OnFirstFrame() {
    if (m_refreshOnStart) Refresh();
}

void ConditionalTemplateInstantiatorMono::Refresh() {
    if (InstantiatorCondition()) {
        CreateInstance();
    } else {
        DestroyInstance();
    }
}

void ConditionalTemplateInstantiatorMono::CreateInstance() {
    // A copy restored through the serialised Instance field counts too, so no second one is made
    // beside it.
    if (m_instance || m_template.empty()) return;
    // Instantiated under this object, so the template's placement is the local one.
    m_instance = GetWorld().Instantiate(m_template, &GetObject());
}

void ConditionalTemplateInstantiatorMono::DestroyInstance() {
    // The copy may already have been destroyed elsewhere; then there is nothing to do.
    engine::SceneObject* instance = m_instance.Get();
    if (instance == nullptr) return;
    GetWorld().Destroy(*instance);
    m_instance.Reset();
}

} // namespace game
