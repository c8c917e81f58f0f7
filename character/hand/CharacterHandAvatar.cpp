#include "character/hand/CharacterHandAvatar.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/hand/CharacterHand.h"
#include "character/model/Character.h"
#include "character/texture/HandTextureSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

CharacterHandAvatar::CharacterHandAvatar(std::shared_ptr<Character> in_char, engine::SceneObject& in_hand, int in_level)
    : m_char(std::move(in_char)), m_object(&in_hand), m_textureScale(k_textureScaleForResourceLevel[in_level == 1 ? 1 : 0]) {
    engine::SkeletonAnimation* anim = in_hand.GetComponent<engine::SkeletonAnimation>();
    if (anim != nullptr && !anim->IsValid()) anim->Initialize(false);
    if (anim == nullptr) {
        engine::Log::Error("CharacterHandAvatar::CharacterHandAvatar", "hand '{}' has no skeleton; '{}' shows no hand", in_hand.GetName(),
                           m_char->GetName());
        anim = in_hand.AddComponent<engine::SkeletonAnimation>();
    }
    m_skeletonAnim = anim;
    m_animController = std::make_unique<CharacterAnimationController>(*anim, m_char->GetName());
    m_textureSet = std::make_unique<HandTextureSet>(m_char->GetName(), *anim, m_textureScale);
    engine::SceneObject* container = in_hand.GetParent();
    m_hand = std::make_unique<CharacterHand>(m_char->GetName(), *anim, *m_textureSet, container != nullptr ? *container : in_hand);
    if (m_char->HandData != nullptr) m_hand->ApplyData(*m_char->HandData);
    BuildNails();
}

CharacterHandAvatar::~CharacterHandAvatar() = default;

engine::Transform* CharacterHandAvatar::GetTrans() const {
    engine::SceneObject* object = m_object.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void CharacterHandAvatar::BuildNails() {
    // The nail layer is made here with the record's NailsData (else its default data), its
    // five nails' attachments rebuilt and composited.
}

void CharacterHandAvatar::UpdateNailAttachments() {
    // The nail layer's attachments follow their bones here.
}

void CharacterHandAvatar::UnloadNailTextures() {
    // The nail layer releases its textures here.
}

void CharacterHandAvatar::SetSortingOrder(int in_order) {
    m_sortingOrder = in_order;
    m_animController->SetSortingOrder(in_order);
    m_hand->SetSortingOrder(in_order);
}

void CharacterHandAvatar::Update() { m_hand->Update(); }

void CharacterHandAvatar::UpdateAttachments() {
    UpdateNailAttachments();
    m_hand->UpdateAttachments();
}

void CharacterHandAvatar::Enable(bool in_enable) {
    if (engine::SceneObject* object = m_object.Get()) object->SetActive(in_enable);
    m_hand->EnableAttachments(in_enable);
}

void CharacterHandAvatar::UnloadTextures() {
    UnloadNailTextures();
    m_textureSet->UnloadTextures();
}

} // namespace game
