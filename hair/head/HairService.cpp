/*
 * Creates, registers and steps the hair roots of a scene. Start looks up the root template and
 * finds or makes the head object, and CreateRoot gives nothing until that lookup has succeeded.
 * Roots enter the list through CreateRoot or AddRoot; FixedStep then advances their strands, while
 * FrameStep drops destroyed entries before it corrects scales and updates strands.
 */
#include "hair/head/HairService.h"

#include "hair/head/HairRoot.h"

#include "framework/core/LocalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

#include <algorithm>

namespace game {

HairService* HairService::Find() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<HairService>() : nullptr;
}

void HairService::Start() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    static constexpr std::string_view k_json[] = {".json"};
    // CreateRoot tests this flag, so before Start, or with the template absent, it returns null
    // instead of instantiating.
    m_hasTemplate = !world->GetResources().Find(k_rootTemplate, k_json).empty();
    if (!m_hasTemplate) {
        engine::Log::Warning("HairService::Start", "no root template '{}'; roots cannot be made from saved hair", k_rootTemplate);
    }
    engine::SceneObject* head = world->FindObject(k_headObjectName);
    m_head = head != nullptr ? head : &world->CreateObject(k_headObjectName);
}

void HairService::FixedStep() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    const float step = world->GetClock().GetFixedDeltaTime();
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        // Destroyed entries are only skipped here; FrameStep takes them out. A root without a
        // strand has nothing to step.
        if (HairRoot* root = m_roots[i].Get(); root != nullptr && root->GetStrand() != nullptr) root->FixedUpdateStrand(step);
    }
}

void HairService::FrameStep() {
    std::erase_if(m_roots, [](const engine::Ref<HairRoot>& in_root) { return in_root.Get() == nullptr; });
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        HairRoot* root = m_roots[i].Get();
        if (root == nullptr) continue;
        root->FixScale();
        root->UpdateStrand();
    }
}

HairRoot* HairService::CreateRoot(const glm::vec3& in_position) {
    engine::World* world = engine::World::Current();
    if (world == nullptr || !m_hasTemplate) return nullptr;
    engine::SceneObject* object = world->Instantiate(k_rootTemplate);
    HairRoot* root = object != nullptr ? object->GetComponent<HairRoot>() : nullptr;
    // An instance without the component is destroyed again, so a bad template leaves no stray
    // object in the world.
    if (root == nullptr) {
        engine::Log::Error("HairService::CreateRoot", "template '{}' holds no hair root; no root made", k_rootTemplate);
        if (object != nullptr) world->Destroy(*object);
        return nullptr;
    }
    object->GetTransform().SetPosition(in_position);
    AddRoot(*root);
    return root;
}

void HairService::AddRoot(HairRoot& in_root) {
    // Adding a root twice keeps one entry; a second one would step its strand twice per pass.
    if (std::find(m_roots.begin(), m_roots.end(), &in_root) == m_roots.end()) m_roots.emplace_back(&in_root);
}

void HairService::RemoveRoot(const HairRoot& in_root) {
    std::erase_if(m_roots, [&in_root](const engine::Ref<HairRoot>& in_entry) { return in_entry.Get() == &in_root; });
}

} // namespace game
