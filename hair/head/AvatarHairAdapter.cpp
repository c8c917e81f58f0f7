/*
 * Puts a strand-based hair head on a character rig and forwards the avatar's hair calls to it.
 * Create finds the head under the rig or instantiates the character's prefab on a holder that
 * follows the head bone, hides the painted hair, binds the head to the avatar and initialises it.
 * The returned adapter keeps handles to the head and to the holder, if one was made. Later calls
 * look the head up through its handle and do nothing, or return an empty result, once it is gone.
 */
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
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

#include "character/texture/CharacterTextureSet.h"
#include "character/texture/TextureRegion.h"

#include <algorithm>

namespace game {

AvatarHairAdapter::AvatarHairAdapter(HairHead& in_head, engine::SceneObject* in_holder) : m_head(&in_head), m_holder(in_holder) {}

AvatarHairAdapter::~AvatarHairAdapter() {
    // A head made by Create sits under the holder, so destroying the holder covers both. Without a
    // holder the head came with the rig and its own object is destroyed. The handles are checked
    // because the objects may already be gone.
    if (engine::SceneObject* holder = m_holder.Get(); holder != nullptr) {
        holder->GetWorld().Destroy(*holder);
    } else if (HairHead* head = m_head.Get(); head != nullptr) {
        head->GetObject().GetWorld().Destroy(head->GetObject());
    }
}

namespace {

// The stubble's body atlas region and the skeleton's units per pixel of it, from the rig's
// stubble slot; none when the rig draws no stubble.
void SetStubbleTarget(HairHead& io_head, engine::SceneObject& in_rig, CharacterTextureSet& in_pages) {
    engine::SkeletonAnimation* anim = in_rig.GetComponent<engine::SkeletonAnimation>();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    engine::Slot* slot = skeleton != nullptr ? skeleton->FindSlot(AvatarHairAdapter::k_stubbleSlot) : nullptr;
    const engine::Attachment* attachment = slot != nullptr ? slot->GetAttachment() : nullptr;
    TextureRegion* region = in_pages.FindRegion(AvatarHairAdapter::k_stubbleSlot);
    // Any missing piece leaves the head's target as it was, and HairHead::CreateStubble builds no
    // stubble texture while that target is null. The width test also protects the division below,
    // and the empty test protects front().
    if (attachment == nullptr || region == nullptr || region->w <= 0 || attachment->m_positions.empty()) return;
    float left = attachment->m_positions.front().x;
    float right = left;
    for (const glm::vec2& position : attachment->m_positions) {
        left = std::min(left, position.x);
        right = std::max(right, position.x);
    }
    // Units per pixel is the attachment's horizontal span over the region's width: x from -0.5 to
    // 1.5 on a region 200 wide gives 2 / 200 = 0.01.
    io_head.SetStubbleTarget(region, (right - left) / static_cast<float>(region->w));
}

} // namespace

std::unique_ptr<IAvatarHair> AvatarHairAdapter::Create(std::shared_ptr<Character> in_char, engine::SceneObject& in_rig, CharacterTextureSet& in_pages,
                                                       int in_level, CharacterAvatar::HairMode in_mode, bool in_readOnly,
                                                       const std::string& in_hairTextureFile) {
    engine::World& world = in_rig.GetWorld();
    HairHead* head = in_rig.GetComponentInChildren<HairHead>(true);
    if (in_mode == CharacterAvatar::HairMode::NONE) {
        // NONE also removes a head that came with the rig, and returns before the painted hair is
        // hidden.
        if (head != nullptr) world.Destroy(head->GetObject());
        return nullptr;
    }
    engine::SceneObject* holder = nullptr;
    if (head == nullptr) {
        // The holder follows the head bone; the head sits at the skull's centre on it.
        holder = &world.CreateObject(k_holderName, &in_rig);
        auto follower = std::make_unique<engine::BoneFollower>();
        follower->m_boneName = k_headBone;
        holder->AddComponent(std::move(follower));
        const std::string prefab = k_prefabFolder + CharacterUtils::CharacterToName(in_char->GetChar()) + k_prefabSuffix;
        engine::SceneObject* object = world.Instantiate(prefab, holder);
        head = object != nullptr ? object->GetComponent<HairHead>() : nullptr;
        if (head == nullptr) {
            engine::Log::Error("AvatarHairAdapter::Create", "no hair head in '{}'; '{}' is shown with her painted hair", prefab,
                               in_char->GetName());
            // Removes the half-built set-up. The painted hair has not been touched yet at this
            // point, so it stays visible.
            world.Destroy(*holder);
            return nullptr;
        }
        object->GetTransform().SetLocalPosition(glm::vec3(0.0f, k_skullCentreAboveHeadBone, 0.0f));
    }
    if (engine::SkeletonAnimation* anim = in_rig.GetComponent<engine::SkeletonAnimation>(); anim != nullptr && anim->GetSkeleton() != nullptr) {
        for (const char* slot : k_paintedHairSlots) anim->GetSkeleton()->SetAttachment(slot, "");
    }
    // The stubble target and the avatar must be set before Init, which builds the stubble from
    // both. SetAvatar takes over in_char, so nothing below may use it.
    SetStubbleTarget(*head, in_rig, in_pages);
    head->SetAvatar(std::move(in_char), in_rig);
    head->Init(in_level, in_readOnly, in_mode == CharacterAvatar::HairMode::FIXED, in_hairTextureFile);
    return std::make_unique<AvatarHairAdapter>(*head, holder);
}

void AvatarHairAdapter::SetSortingOrder(int in_order) {
    if (HairHead* head = m_head.Get(); head != nullptr) head->SetSortingOrder(in_order);
}

void AvatarHairAdapter::UnloadTextures() {
    if (HairHead* head = m_head.Get(); head != nullptr) head->UnloadTextures();
}

void AvatarHairAdapter::SetFullMotionDampingFrames(int in_frames) {
    // Only sets the count; HairHead::OnFrame lowers it by one per frame until it reaches 0.
    if (HairHead* head = m_head.Get(); head != nullptr) head->m_fullMotionDampingFrames = in_frames;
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
        // Matches the root's HairIndex, not its place in the list. A matching root without a
        // strand is passed over and the search goes on.
        if (root != nullptr && root->HairIndex == in_strandIndex && root->GetStrand() != nullptr) {
            return std::make_unique<HairAttachment>(in_object, *root, in_length);
        }
    }
    return nullptr;
}

} // namespace game
