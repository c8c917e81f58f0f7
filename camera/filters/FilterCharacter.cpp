/*
 * Dresses the face as a character: posed containers, attached parts, eye sprites, optional eye
 * makeup, a shader effect and an ambient sound. Initialize collects the attachments once and
 * Render moves them on each call from one shared face measurement. The sound follows Activate and
 * Deactivate through m_audioInstanceIDAmbient, which holds the invalid id while none is owned.
 */
#include "camera/filters/FilterCharacter.h"

#include "camera/filters/FilterCharacterFields.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FacePose.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/mesh/FaceMesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

#include <cmath>

namespace game {

FilterCharacter::FilterCharacter() = default;
FilterCharacter::~FilterCharacter() = default;

void FilterCharacter::DescribeFields(engine::FieldList<FilterCharacter>& out_fields) { DescribeCharacterFields(out_fields); }

void FilterCharacter::Initialize() {
    std::vector<FilterAttachment*> found;
    // Gathered once, so an attachment added beneath the object later is not moved by Render.
    GetObject().GetComponentsInChildren(found, true);
    m_attachments.assign(found.begin(), found.end());
    // Soft skin and deformation are always on here, whereas FilterBeautify takes them from its
    // template.
    m_shaderController = std::make_unique<FilterShaderController>(GetWorld(), true, true, m_faceColor);
    Deactivate();
}

void FilterCharacter::Activate() {
    GetObject().SetActive(true);
    AudioService* audio = GlobalDirector::Service<AudioService>();
    // The check on the stored id keeps a repeated Activate from starting a second copy of the
    // sound.
    if (audio != nullptr && !m_ambientSoundID.empty() && !audio->IsSoundPlaying(m_audioInstanceIDAmbient)) {
        m_audioInstanceIDAmbient = audio->Play2DSound(m_ambientSoundID);
        audio->SetSoundVolume(m_audioInstanceIDAmbient, m_ambientSoundVolume);
    }
    if (m_shaderController != nullptr) m_shaderController->Activate();
}

void FilterCharacter::Deactivate() {
    if (m_shaderController != nullptr) m_shaderController->Deactivate();
    if (m_audioInstanceIDAmbient != AudioService::k_invalidAudioId) {
        AudioService* audio = GlobalDirector::Service<AudioService>();
        if (audio != nullptr && audio->IsSoundPlaying(m_audioInstanceIDAmbient)) audio->StopSound(m_audioInstanceIDAmbient);
        // Forgotten even when the sound has already ended or there is no audio service, so a later
        // Activate does not mistake an old id for its own sound.
        m_audioInstanceIDAmbient = AudioService::k_invalidAudioId;
    }
    GetObject().SetActive(false);
}

void FilterCharacter::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const FacePose pose = FacePose::Measure(info, in_matrix, m_faceWidthReference, m_faceHeightReference);
    if (engine::SceneObject* container = m_container.Get()) {
        container->GetTransform().SetRotation(pose.rotation);
        container->GetTransform().SetLocalScale({pose.scale.x, pose.scale.y, 1.0f});
    }
    // This container takes one scale for both axes, so its content keeps its proportions, while
    // m_container stretches with the face.
    if (engine::SceneObject* container = m_uniformContainer.Get()) {
        container->GetTransform().SetRotation(pose.rotation);
        container->GetTransform().SetLocalScale({pose.uniformScale, pose.uniformScale, 1.0f});
    }
    // Placed after the containers are posed, because turning or scaling a parent afterwards would
    // move the parts again.
    for (const engine::Ref<FilterAttachment>& ref : m_attachments) {
        if (FilterAttachment* attachment = ref.Get()) {
            attachment->GetTransform().SetPosition(attachment->GetPlacedPosition(in_faceMesh, info, in_matrix));
        }
    }
    // Comes after the loop, so an eye sprite that is also in m_attachments ends up on its eye,
    // whatever its location says.
    FilterAttachment::PlaceOnEyes(m_eyeLeft.Get(), m_eyeRight.Get(), info, in_matrix);
    engine::SceneObject* makeupLeft = m_makeupLeft.Get();
    engine::SceneObject* makeupRight = m_makeupRight.Get();
    if (makeupLeft != nullptr && makeupRight != nullptr) {
        makeupLeft->SetActive(m_showMakeup);
        makeupRight->SetActive(m_showMakeup);
        // Guards the divisions below; with a face of no width or height the makeup keeps its last
        // scale.
        if (m_showMakeup && info.width > 0.0f && info.height > 0.0f) {
            // One eye's width and opening, relative to the face.
            const auto& v = in_faceMesh.Vertices();
            // With the two corners 30 apart on a face 150 wide, a is 0.2, and a base size of 5
            // gives a scale of 1. The one eye measured here sizes the makeup of both.
            const float a = std::abs(v[42].x - v[45].x) / info.width;
            const float b = std::abs(v[43].y - v[47].y) / info.height;
            makeupLeft->GetTransform().SetLocalScale({a * m_makeupBaseSize.x, b * m_makeupBaseSize.y, 1.0f});
            // The negative x scale mirrors the left makeup for the right eye.
            makeupRight->GetTransform().SetLocalScale({-a * m_makeupBaseSize.x, b * m_makeupBaseSize.y, 1.0f});
        }
    }
    if (m_shaderController != nullptr) m_shaderController->Render(in_faceMesh);
    // Runs last, with the parts already placed for this frame, and gets the same measurement they
    // used.
    UpdateFilter(info);
}

// Passes only to the shader controller; the ambient sound is stopped by Deactivate.
void FilterCharacter::Kill() {
    if (m_shaderController != nullptr) m_shaderController->Kill();
}

} // namespace game
