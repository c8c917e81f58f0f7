/*
 * Assembles one character's look on a rig instance and passes later requests on to its layers. The
 * constructor makes the skeleton, controller and texture pages first, because the body, hair and
 * make-up are built on them, then fills the layers from the character's record. Hair and make-up
 * can be absent, as can the body, so calls to them are guarded by null checks, while the
 * controller, pages and attachments exist from construction on. Before the rig is destroyed,
 * DestroyLayers has to run.
 */
#include "character/avatar/CharacterAvatar.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/avatar/AvatarHair.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/CharacterTextureSet.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace game {

namespace {

// A rig that carries a look per character shows hers.
void ShowCharacterSkin(engine::SkeletonAnimation& io_anim, const std::string& in_assetName) {
    engine::Skeleton* skeleton = io_anim.GetSkeleton();
    // A rig without a skin of this name keeps the one it already shows.
    if (skeleton != nullptr && skeleton->GetData().FindSkin(in_assetName) != nullptr) skeleton->SetSkin(in_assetName);
}

} // namespace

// The order of the steps matters. Hair is built before ApplyAttachments, which needs it to hang
// accessories on strands, and the pages are converted to display-only last, after body and make-up
// have been applied to them.
CharacterAvatar::CharacterAvatar(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, int in_level,
                                 AttachmentPolicy in_attachmentPolicy, IAvatarBody::ClothingMode in_clothingMode, HairMode in_hairMode,
                                 int in_flags)
    : m_char(std::move(in_char)), m_rig(&in_rig) {
    engine::SkeletonAnimation* anim = in_rig.GetComponent<engine::SkeletonAnimation>();
    // A skeleton that is already valid is left as it is.
    if (anim != nullptr && !anim->IsValid()) anim->Initialize(false);
    if (anim == nullptr || !anim->IsValid()) {
        // The rig template is packaged data; an avatar without a skeleton still owns its entry.
        engine::Log::Error("CharacterAvatar::CharacterAvatar", "rig '{}' has no skeleton; '{}' is shown without a body", in_rig.GetName(),
                           m_char->GetName());
        // The controller, the page set and the body factory take the component by reference, so
        // there has to be one even when the rig brought none that works.
        anim = in_rig.AddComponent<engine::SkeletonAnimation>();
    }
    m_skeletonAnim = anim;
    const std::string assetName = CharacterUtils::CharacterToName(m_char->GetChar());
    ShowCharacterSkin(*anim, assetName);
    m_animController = std::make_unique<CharacterAnimationController>(*anim, m_char->GetName());
    m_textureSet = std::make_unique<CharacterTextureSet>(m_char->GetName(), *anim, in_level, (in_flags & k_preRendered) != 0);

    if (AvatarBodyFactory* factory = in_rig.GetWorld().GetContext().Find<AvatarBodyFactory>(); factory != nullptr && factory->m_create) {
        m_body = factory->m_create(assetName, *anim, *m_textureSet, false, in_clothingMode);
    } else {
        engine::Log::Warning("CharacterAvatar::CharacterAvatar", "no clothing layer is installed; '{}' shows her rig as packaged",
                             m_char->GetName());
    }
    BuildAttachments(in_attachmentPolicy);
    BuildHair(in_hairMode, in_level, (in_flags & k_editHair) == 0);

    if (m_body != nullptr) m_body->ApplyData(m_char->BodyData.get());
    ApplyAttachments();
    // A pre-rendered avatar keeps m_makeUp null, which is why the texture methods below test it.
    if ((in_flags & k_preRendered) == 0) BuildMakeUp(in_flags);

    // Nothing will be painted: the pages drop their CPU copies.
    if ((in_flags & (k_editHair | k_editBody | k_editMakeup)) == 0) {
        // The body is asked first when there is one, since it works on the same pages; otherwise
        // the page set is converted directly.
        if (m_body != nullptr) {
            m_body->ConvertToDisplayOnly();
        } else {
            m_textureSet->ConvertToDisplayOnly();
        }
    }
}

// Defined here because the layers are only forward-declared in the header, and unique_ptr needs
// their complete types to delete them.
CharacterAvatar::~CharacterAvatar() = default;

engine::Transform* CharacterAvatar::GetTrans() const {
    engine::SceneObject* rig = m_rig.Get();
    return rig != nullptr ? &rig->GetTransform() : nullptr;
}

// ---- Layers

void CharacterAvatar::BuildAttachments(AttachmentPolicy in_policy) { m_attachments = std::make_unique<CharacterAttachments>(in_policy); }

// m_hair stays null when no factory is installed or when the factory answers null, so later code
// has to test it.
void CharacterAvatar::BuildHair(HairMode in_hairMode, int in_level, bool in_readOnly) {
    // Without a hair module the rig shows its packaged hair.
    const AvatarHairFactory* factory = m_rig->GetWorld().GetContext().Find<AvatarHairFactory>();
    if (factory == nullptr || !factory->m_create) return;
    m_hair = factory->m_create(m_char, *m_rig, *m_textureSet, in_level, in_hairMode, in_readOnly,
                               Character::GetHairTexturePersistenceFileName(*m_char) + ".png");
}

void CharacterAvatar::ApplyAttachments() {
    // The objects are made under the "CharacterContainer", so destroying it takes them too.
    AttachmentTarget target;
    target.m_kind = AttachmentTarget::Kind::AVATAR;
    target.m_skeleton = m_skeletonAnim.Get();
    target.m_parent = m_rig.Get() != nullptr ? m_rig->GetParent() : nullptr;
    target.m_sortingOrder = m_sortingOrder;
    if (m_hair != nullptr) {
        // The closure holds a bare pointer to the hair and must not be called once m_hair is gone.
        // Without hair m_attachToStrand stays empty.
        target.m_attachToStrand = [hair = m_hair.get()](engine::Transform& in_object, int in_strand, float in_length) {
            return hair->AttachToStrand(in_object, in_strand, in_length);
        };
    }
    m_attachments->ApplyData(m_char->AttachmentsData, target);
}

// The saved record is applied first, then its loaded texture, and the working textures may be
// released only after both.
void CharacterAvatar::BuildMakeUp(int in_flags) {
    m_makeUp = std::make_unique<CharacterMakeUp>(*m_char, *m_textureSet);
    m_makeUp->ApplyData(m_char->MakeUpData.get());
    m_makeUp->ApplyLoadedTexture();
    // The painted make-up stays in the pages; the working textures only serve a painting scene.
    if ((in_flags & k_editMakeup) == 0) m_makeUp->UnloadTextures();
}

void CharacterAvatar::UpdateAttachments() { m_attachments->UpdateAttachments(); }

// The layer objects themselves stay alive, so UnloadTextures can still be called on them
// afterwards.
void CharacterAvatar::DestroyLayers() {
    if (m_hair != nullptr) m_hair->DeleteRoots();
    m_attachments->ClearAllAttachments();
}

// ---- Textures and sorting

void CharacterAvatar::SetSortingOrder(int in_order) {
    // Remembered because ApplyAttachments hands it to newly placed objects; during construction it
    // is still 0.
    m_sortingOrder = in_order;
    m_animController->SetSortingOrder(in_order);
    if (m_hair != nullptr) m_hair->SetSortingOrder(in_order);
    m_attachments->SetSortingOrder(in_order);
}

void CharacterAvatar::UnloadTextures() {
    if (m_hair != nullptr) m_hair->UnloadTextures();
    m_textureSet->UnloadTextures();
    // This can be the second unload for the make-up, as BuildMakeUp has already done one unless
    // k_editMakeup was set.
    if (m_makeUp != nullptr) m_makeUp->UnloadTextures();
}

// Hair textures gain no label here, as IAvatarHair has no call for it.
void CharacterAvatar::AddReferenceToTextures(const std::string& in_label) {
    m_textureSet->AddReferenceToTextures(in_label);
    if (m_makeUp != nullptr) m_makeUp->AddReferenceToTextures(in_label);
}

void CharacterAvatar::ReduceTextures() {
    m_textureSet->ReduceTextures();
    if (m_makeUp != nullptr) m_makeUp->ReduceTextures();
}

} // namespace game
