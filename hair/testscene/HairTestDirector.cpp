/*
 * Prepares a scene in which a head of simulated hair can be dragged. The director registers the
 * hair service, then clears the painted hair from the skeletons and initialises the heads. The
 * drag component turns the pointer into a world position on each frame and moves its own object by
 * it.
 */
#include "hair/testscene/HairTestDirector.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairService.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

void HairTestDirector::OnRegisteringLocalServices() { m_serviceProvider->RegisterService<HairService>(); }

void HairTestDirector::StartOnState() {
    // The customer's painted hair is hidden: the simulated strands are her hair.
    for (engine::SkeletonAnimation* body : GetWorld().FindComponents<engine::SkeletonAnimation>()) {
        if (engine::Skeleton* skeleton = body->GetSkeleton()) {
            for (const char* slot : {"hair_back", "hair_front"}) skeleton->SetAttachment(slot, "");
        }
    }
    for (HairHead* head : GetWorld().FindComponents<HairHead>()) head->Init(0, true, false, "");
}

void HairTestDragMono::OnFrame() {
    const engine::Input* input = engine::Input::Current();
    const engine::Camera* camera = engine::Camera::GetMain();
    if (input == nullptr || camera == nullptr) return;
    const glm::vec3 pointer = camera->ScreenToWorldPoint(glm::vec3(input->GetMousePosition(), 0.0f));
    engine::Transform& transform = GetTransform();
    if (input->GetMouseButtonDown(0)) {
        m_dragging = true;
        // The grab offset stops a jump on press: an object at x 2 grabbed at 1.5 keeps 0.5, so a
        // pointer at 3 puts it at 3.5.
        m_offset = transform.GetPosition() - glm::vec3(pointer.x, pointer.y, 0.0f);
    }
    // Tested before moving, so the release frame leaves the object where it was.
    if (!input->GetMouseButton(0)) m_dragging = false;
    if (!m_dragging) return;
    const glm::vec3 position = transform.GetPosition();
    transform.SetPosition({pointer.x + m_offset.x, pointer.y + m_offset.y, position.z});
}

} // namespace game
