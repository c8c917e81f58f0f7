/*
 * Assembles a hand avatar around an existing scene object and passes calls on to its parts. The
 * constructor builds in order of dependence: skeleton, animation controller, texture set, hand,
 * then nails, which draw on the texture set and the character's skin colours. Afterwards sorting,
 * activation, attachment updates and texture release are forwarded to the parts concerned.
 */
#include "character/hand/CharacterHandAvatar.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/HandMetaData.h"
#include "character/nails/CharacterNails.h"
#include "character/model/Character.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/HandTextureSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

namespace {

// The gradient of the character's "Skin" hand part, which tints the bare nail tip; empty when
// her hand colouring has none.
std::vector<Colour> SkinColours(const std::string& in_characterName) {
    const std::map<std::string, std::string>* parts = HandMetaData::GetInstance().GetCharacterData(in_characterName);
    const auto skin = parts != nullptr ? parts->find("Skin") : std::map<std::string, std::string>::const_iterator{};
    // The null test comes first because the iterator is only a default one when there are no
    // parts, and must not be compared then.
    if (parts == nullptr || skin == parts->end() || skin->second == HandMetaData::k_unchanged) return {};
    ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(skin->second);
    if (gradient == nullptr) return {};
    const std::span<Colour> colours = gradient->Colors();
    // Returns a copy, so the result does not depend on the gradient held by the bank.
    return {colours.begin(), colours.end()};
}

} // namespace

// Level 1 picks the second texture scale and any other value the first, so the table is never
// indexed out of range.
CharacterHandAvatar::CharacterHandAvatar(std::shared_ptr<Character> in_char, engine::SceneObject& in_hand, int in_level)
    : m_char(std::move(in_char)), m_object(&in_hand), m_textureScale(k_textureScaleForResourceLevel[in_level == 1 ? 1 : 0]) {
    engine::SkeletonAnimation* anim = in_hand.GetComponent<engine::SkeletonAnimation>();
    // The skeleton has to exist before the hand is built, since its constructor looks up ring and
    // nail bones.
    if (anim != nullptr && !anim->IsValid()) anim->Initialize(false);
    if (anim == nullptr) {
        engine::Log::Error("CharacterHandAvatar::CharacterHandAvatar", "hand '{}' has no skeleton; '{}' shows no hand", in_hand.GetName(),
                           m_char->GetName());
        // An empty component stands in, because the parts below take the animation by reference.
        anim = in_hand.AddComponent<engine::SkeletonAnimation>();
    }
    m_skeletonAnim = anim;
    m_animController = std::make_unique<CharacterAnimationController>(*anim, m_char->GetName());
    m_textureSet = std::make_unique<HandTextureSet>(m_char->GetName(), *anim, m_textureScale);
    // Rings and touch areas become siblings of the hand object; without a parent they go under the
    // hand itself.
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
    AttachmentTarget target;
    target.m_kind = AttachmentTarget::Kind::HAND;
    target.m_skeleton = m_skeletonAnim.Get();
    target.m_parent = m_object->GetParent() != nullptr ? m_object->GetParent() : m_object.Get();
    target.m_sortingOrder = m_sortingOrder;
    m_nails = std::make_unique<CharacterNails>(*m_char, *m_textureSet, target, SkinColours(m_char->GetName()));
    // The data goes in before the attachments are rebuilt and the display regions refreshed; a
    // character without nail data gets the default set.
    m_nails->ApplyData(m_char->NailsData != nullptr ? *m_char->NailsData : CharacterNails::CreateDefaultData());
    m_nails->RebuildAttachmentsForAllRegions();
    m_nails->RefreshAllNailDisplayTextureRegions();
}

void CharacterHandAvatar::UpdateNailAttachments() { m_nails->UpdateAttachments(); }

void CharacterHandAvatar::UnloadNailTextures() { m_nails->UnloadTextures(); }

void CharacterHandAvatar::SetSortingOrder(int in_order) {
    // Kept because BuildNails puts this order into the target it creates.
    m_sortingOrder = in_order;
    m_animController->SetSortingOrder(in_order);
    m_hand->SetSortingOrder(in_order);
    m_nails->SetSortingOrder(in_order);
}

void CharacterHandAvatar::Update() { m_hand->Update(); }

void CharacterHandAvatar::UpdateAttachments() {
    UpdateNailAttachments();
    m_hand->UpdateAttachments();
}

void CharacterHandAvatar::Enable(bool in_enable) {
    if (engine::SceneObject* object = m_object.Get()) object->SetActive(in_enable);
    // Attachments normally sit beside the hand object rather than under it, so switching that
    // object off would not hide them.
    m_nails->EnableAttachments(in_enable);
    m_hand->EnableAttachments(in_enable);
}

void CharacterHandAvatar::UnloadTextures() {
    // Only textures are released; the hand, the nails and the texture set objects themselves stay.
    UnloadNailTextures();
    m_textureSet->UnloadTextures();
}

} // namespace game
