#include "hair/head/AvatarHairAdapter.h"

#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"

#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/BoneFollower.h"

namespace game {

AvatarHairAdapter::AvatarHairAdapter(HairHead& in_head) : m_head(&in_head) {}

AvatarHairAdapter::~AvatarHairAdapter() {
    if (HairHead* head = m_head.Get(); head != nullptr) head->GetObject().GetWorld().Destroy(head->GetObject());
}

std::unique_ptr<IAvatarHair> AvatarHairAdapter::Create(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, CharacterTextureSet&,
                                                       int in_level, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                                                       const std::string& in_hairTextureFile) {
    engine::World& world = in_rig.GetWorld();
    HairHead* head = in_rig.GetComponentInChildren<HairHead>(true);
    if (in_mode == CharacterAvatar::HairMode::NONE) {
        if (head != nullptr) world.Destroy(head->GetObject());
        return nullptr;
    }
    if (head == nullptr) {
        const std::string prefab = k_prefabFolder + CharacterUtils::CharacterToName(in_char->GetChar()) + k_prefabSuffix;
        engine::SceneObject* object = world.Instantiate(prefab, &in_rig);
        head = object != nullptr ? object->GetComponent<HairHead>() : nullptr;
        if (head == nullptr) {
            engine::Log::Error("AvatarHairAdapter::Create", "no hair head in '{}'; '{}' is shown without hair", prefab, in_char->GetName());
            if (object != nullptr) world.Destroy(*object);
            return nullptr;
        }
        auto follower = std::make_unique<engine::BoneFollower>();
        follower->m_boneName = k_headBone;
        object->AddComponent(std::move(follower));
    }
    // No stubble target is set (its skeleton units per pixel are not known here): the head makes
    // no stubble texture.
    head->SetAvatar(std::move(in_char), in_rig);
    head->Init(in_level, in_readOnly, in_mode == CharacterAvatar::HairMode::FIXED, in_hairTextureFile);
    return std::make_unique<AvatarHairAdapter>(*head);
}

void AvatarHairAdapter::SetSortingOrder(int in_order) {
    if (HairHead* head = m_head.Get(); head != nullptr) head->SetSortingOrder(in_order);
}

void AvatarHairAdapter::UnloadTextures() {
    if (HairHead* head = m_head.Get(); head != nullptr) head->UnloadTextures();
}

void AvatarHairAdapter::DeleteRoots() {
    if (HairHead* head = m_head.Get(); head != nullptr) head->DeleteRoots();
}

HairHeadData AvatarHairAdapter::CreateData() {
    HairHead* head = m_head.Get();
    return head != nullptr ? head->CreateData() : HairHeadData{};
}

bool AvatarHairAdapter::SaveTexture() {
    HairHead* head = m_head.Get();
    return head != nullptr && head->SaveTexture();
}

std::unique_ptr<Attachment> AvatarHairAdapter::AttachToStrand(engine::Transform& in_object, int in_strandIndex, float in_length) {
    HairHead* head = m_head.Get();
    if (head == nullptr) return nullptr;
    for (const engine::Ref<HairRoot>& ref : head->GetRoots()) {
        HairRoot* root = ref.Get();
        if (root != nullptr && root->HairIndex == in_strandIndex && root->GetStrand() != nullptr) {
            return std::make_unique<HairAttachment>(in_object, *root, in_length);
        }
    }
    return nullptr;
}

} // namespace game
