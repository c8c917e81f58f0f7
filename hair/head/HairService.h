#pragma once
// The scene service that keeps every hair root of a scene and drives them: every strand steps
// on each engine fixed step and is re-meshed every frame. Registered by every scene that shows
// hair; owned by the scene's director and gone with it. Main thread only.

#include "framework/core/Service.h"

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine { class SceneObject; }

namespace game {

class HairRoot;

class HairService final : public Service {
public:
    static constexpr const char* k_rootTemplate = "Prefabs/Hair/HairRoot";
    static constexpr const char* k_headObjectName = "head";

    // The scene director's hair service, or null.
    static HairService* Find();

    // What the director's hooks run, callable by a scene that drives the service itself.
    void Start();
    void FixedStep();
    void FrameStep();

    // A root from the root template at in_position, added to the list; null without template.
    HairRoot* CreateRoot(const glm::vec3& in_position);
    void AddRoot(HairRoot& in_root);
    void RemoveRoot(const HairRoot& in_root);
    // Every root of the scene in registration order; entries read as none once destroyed.
    const std::vector<engine::Ref<HairRoot>>& GetRoots() const { return m_roots; }
    engine::SceneObject* GetHeadObject() const { return m_head.Get(); }

protected:
    void OnCompleteInitialisation() override { Start(); }
    void ServiceFixedUpdate() override { FixedStep(); }
    void ServiceUpdate() override { FrameStep(); }

private:
    bool m_hasTemplate = false;
    engine::Ref<engine::SceneObject> m_head;
    std::vector<engine::Ref<HairRoot>> m_roots;
};

} // namespace game
