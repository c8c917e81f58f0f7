#pragma once
// A scene component that keeps one copy of an object template as its child while its
// subclass's condition holds, and none otherwise. Refreshed by ConditionalTemplateService when
// the scene's director starts, and on its own first frame when RefreshOnStart is set; nothing
// refreshes it later. Owned by its object; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <string>

namespace engine { class SceneObject; }

namespace game {

class ConditionalTemplateInstantiatorMono : public engine::Component {
public:
    std::string m_template;                       // serialised: template path; empty shows nothing
    engine::Ref<engine::SceneObject> m_instance;  // serialised: the copy, or none
    bool m_createOnRefresh = true;                // serialised; not read
    bool m_destroyOnRefresh = true;               // serialised; not read
    bool m_refreshOnStart = false;                // serialised

    // Subclasses describe theirs with Inherit<ConditionalTemplateInstantiatorMono>().
    static void DescribeFields(engine::FieldList<ConditionalTemplateInstantiatorMono>& out_fields);

    // Creates the copy when the condition holds, else destroys it.
    void Refresh();
    // A child copy of the template at the template's local placement, unless one exists.
    void CreateInstance();
    void DestroyInstance();

protected:
    void OnFirstFrame() override;
    virtual bool InstantiatorCondition() = 0;
};

} // namespace game
