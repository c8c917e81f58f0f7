/*
 * Keeps rings, nail touch areas and skin colours of one hand matched to its skeleton. The
 * constructor resolves the ring bones first, because the trackers and all later ring placement
 * look bones up through those indexes. Ring state has two halves: m_rings maps a slot's bone to
 * its sprite and alone decides which slots are vacant, while m_ringObjects holds the scene
 * objects. Each frame, Update moves the highlight on and UpdateAttachments lets the placed objects
 * follow their bones.
 */
#include "character/hand/CharacterHand.h"

#include "character/attachments/CharacterAttachments.h"
#include "character/hand/HandMetaData.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/HandTextureSet.h"
#include "framework/core/Time.h"
#include "framework/data/SpriteSetter.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// The pulse time wraps at 4π, but the sine is positive only from 0 to π. At a fade speed of 2 per
// second a cycle lasts about 6.3 seconds, with the highlight visible for about the first 1.6 of
// them.
constexpr float k_pulsePeriod = 4.0f * std::numbers::pi_v<float>;

// An object of the template under in_parent, else a plain one of that name (logged once per run
// by the world's template loader).
engine::SceneObject& MakeObject(engine::World& io_world, std::string_view in_template, std::string in_name, engine::SceneObject* in_parent) {
    engine::SceneObject* object = in_template.empty() ? nullptr : io_world.Instantiate(in_template, in_parent);
    if (object == nullptr) object = &io_world.CreateObject(in_name, in_parent);
    // The name is still needed by the fallback above, so it is moved from only here; this also
    // renames an object made from a template.
    object->SetName(std::move(in_name));
    return *object;
}

// Pose captured, then the position and rotation offsets reset: the object sits on the bone.
void PinToBone(BoneAttachment& io_attachment, engine::SkeletonAnimation& io_anim, const engine::Bone& in_bone) {
    io_attachment.AttachToBone(io_anim, in_bone);
    io_attachment.PositionOffset = glm::vec3(0.0f);
    io_attachment.RotationOffset = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Updating at once puts the object on the bone now instead of at the next UpdateAttachments.
    io_attachment.UpdateAttachment();
}

} // namespace

CharacterHand::CharacterHand(std::string in_characterName, engine::SkeletonAnimation& in_skeletonAnim, HandTextureSet& in_textureSet,
                             engine::SceneObject& in_container)
    : m_characterName(std::move(in_characterName)), m_skeletonAnim(&in_skeletonAnim), m_textureSet(in_textureSet),
      m_container(&in_container) {
    if (engine::Skeleton* skeleton = in_skeletonAnim.GetSkeleton()) {
        for (std::size_t i = 0; i < k_fingerCount; ++i) {
            // A rig may carry the ring slot as a slot on the finger rather than as a bone of its own.
            const engine::Bone* bone = skeleton->FindBone(k_ringBones[i]);
            if (bone == nullptr) {
                if (const engine::Slot* slot = skeleton->FindSlot(k_ringBones[i])) bone = &slot->GetBone();
            }
            // The index is kept rather than the pointer, and GetIndexedRingBone looks it up in the
            // current skeleton on each call. A finger found neither as bone nor as slot keeps -1.
            if (bone != nullptr) m_ringBones[i] = bone->GetData().m_index;
        }
    }
    // Must follow the loop above: the ring-slot trackers read m_ringBones.
    CreateNailTouchAreas();
    ApplyCharacterDataToTextureSet();
}

CharacterHand::~CharacterHand() = default;

// ---- Construction

void CharacterHand::CreateNailTouchAreas() {
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    engine::SceneObject* container = m_container.Get();
    if (skeleton == nullptr || container == nullptr) return;
    engine::World& world = container->GetWorld();
    // Creates one object under the container and appends it to m_touchObjects. A missing bone
    // leaves the object unpinned but still adds the entry, so list positions keep matching finger
    // numbers.
    auto place = [&](std::string_view in_template, std::string in_name, const engine::Bone* in_bone) {
        auto placed = std::make_unique<Placed>();
        engine::SceneObject& object = MakeObject(world, in_template, std::move(in_name), container);
        placed->m_object = &object;
        placed->m_attachment = std::make_unique<BoneAttachment>(object.GetTransform());
        if (in_bone != nullptr) PinToBone(*placed->m_attachment, *anim, *in_bone);
        m_touchObjects.push_back(std::move(placed));
        return &object;
    };
    // The touch areas go in before the trackers, so that entries 0 to 4 are the nails;
    // GetNailTouchArea indexes the list directly and depends on this order.
    for (std::size_t i = 0; i < k_fingerCount; ++i) {
        engine::SceneObject* area = place(world.GetResources().Exists<engine::JsonAsset>(k_touchAreaTemplate) ? k_touchAreaTemplate : std::string_view(),
                                          "NailTouchArea_" + std::string(k_fingerNames[i]), skeleton->FindBone(k_nailTipBones[i]));
        // A plain fallback object has no renderer; its reference is then null and TintTouchAreas
        // passes over it.
        m_touchRenderers.emplace_back(area->GetComponentInChildren<engine::SpriteRenderer>(true));
    }
    for (std::size_t i = 0; i < k_fingerCount; ++i) {
        place({}, "RingSlotTracker_" + std::string(k_fingerNames[i]), GetIndexedRingBone(static_cast<int>(i)));
    }
    // Visibility starts at 0, so this first tint makes the areas fully transparent.
    TintTouchAreas();
}

void CharacterHand::ApplyCharacterDataToTextureSet() {
    HandMetaData& bank = HandMetaData::GetInstance();
    const std::map<std::string, std::string>* colours = bank.GetCharacterData(m_characterName);
    if (colours == nullptr) {
        // Without an entry the packaged hand shows as drawn rather than vanishing.
        engine::Log::Warning("CharacterHand::ApplyCharacterDataToTextureSet", "'{}' has no hand colours; every part stays as packaged",
                             m_characterName);
        return;
    }
    // A part has one of four outcomes: k_unchanged leaves it as it is, a known gradient recolours
    // its slots, an unknown gradient is logged and leaves it, and no entry at all clears its slots
    // to transparent.
    for (const std::string& partName : bank.GetPartList()) {
        const HandMetaData::Part* part = bank.GetPartData(partName);
        const auto entry = colours->find(partName);
        if (entry != colours->end() && entry->second == HandMetaData::k_unchanged) continue;
        ColourGradient* gradient = entry != colours->end() ? ColourGradientBank::GetInstance().GetGradient(entry->second) : nullptr;
        if (entry != colours->end() && gradient == nullptr) {
            engine::Log::Warning("CharacterHand::ApplyCharacterDataToTextureSet", "gradient '{}' of '{}' is unknown; part '{}' stays",
                                 entry->second, m_characterName, partName);
            continue;
        }
        for (const std::string& slot : part->Slots) {
            // A null gradient here can only mean that the character has no entry for the part,
            // since unknown gradient names were skipped above.
            if (gradient == nullptr) {
                m_textureSet.OverwriteRegion(slot, Colour32{0, 0, 0, 0});
            } else {
                m_textureSet.ColourizeRegion(slot, gradient->Colors());
            }
        }
    }
}

// ---- Rings

int CharacterHand::SlotIndex(std::string_view in_bone) const {
    // The position in k_ringBones is the finger number: "index_ring_slot" gives 1, and a name
    // outside the table gives -1.
    const auto it = std::find(k_ringBones.begin(), k_ringBones.end(), in_bone);
    return it != k_ringBones.end() ? static_cast<int>(it - k_ringBones.begin()) : -1;
}

const engine::Bone* CharacterHand::GetIndexedRingBone(int in_index) const {
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    // Checks the range before m_ringBones is indexed, so callers may pass the -1 of SlotIndex
    // straight in.
    if (skeleton == nullptr || in_index < 0 || in_index >= static_cast<int>(k_fingerCount)) return nullptr;
    const int bone = m_ringBones[static_cast<std::size_t>(in_index)];
    return bone >= 0 ? &skeleton->GetBones()[static_cast<std::size_t>(bone)] : nullptr;
}

std::string_view CharacterHand::GetIndexedRingBoneName(int in_index) const {
    // Reads the fixed table only, so a name comes back even for a bone that the skeleton lacks,
    // where GetIndexedRingBone returns null.
    return in_index >= 0 && in_index < static_cast<int>(k_fingerCount) ? k_ringBones[static_cast<std::size_t>(in_index)] : std::string_view();
}

// Changes only the placed object; keeping m_rings in step is left to the caller. A non-null bone
// implies a live skeleton animation, which is why m_skeletonAnim is dereferenced without a check
// of its own.
void CharacterHand::AttachTo(Placed& io_ring, int in_slot) {
    io_ring.m_slot = in_slot;
    if (const engine::Bone* bone = GetIndexedRingBone(in_slot)) PinToBone(*io_ring.m_attachment, *m_skeletonAnim.Get(), *bone);
}

engine::SceneObject* CharacterHand::AddRing(const std::string& in_sprite, const std::string& in_bone, bool in_rebuild) {
    int slot = -1;
    if (in_bone.empty()) {
        for (std::size_t i = 0; i < k_fingerCount && slot < 0; ++i) {
            // Vacancy is read from the record, not from the placed objects: with rings on thumb
            // and middle, the search stops at index, slot 1.
            if (!m_rings.contains(std::string(k_ringBones[i]))) slot = static_cast<int>(i);
        }
    } else {
        slot = SlotIndex(in_bone);
        // ApplyData fills m_rings before it calls here, so during a rebuild the slot is already
        // listed and must not count as taken.
        if (slot >= 0 && !in_rebuild && m_rings.contains(in_bone)) slot = -1;
    }
    engine::SceneObject* container = m_container.Get();
    // All refusals come before the object is made, so a failed call leaves nothing in the scene
    // and the record untouched.
    if (slot < 0 || GetIndexedRingBone(slot) == nullptr || container == nullptr) return nullptr;

    engine::World& world = container->GetWorld();
    engine::SceneObject& object =
        MakeObject(world, world.GetResources().Exists<engine::JsonAsset>(k_ringTemplate) ? k_ringTemplate : std::string_view(), "Ring_" + in_sprite, container);
    object.GetTransform().SetLocalScale(k_ringScale);
    // The fallback object is empty, so the renderer and a sprite setter are added where missing
    // before ShowStickerImage is called on it.
    if (object.GetComponentInChildren<engine::SpriteRenderer>(true) == nullptr) object.AddComponent<engine::SpriteRenderer>();
    if (object.GetComponentInChildren<UISpriteSetter>(true) == nullptr && object.GetComponentInChildren<SpriteSetter>(true) == nullptr) {
        object.AddComponent<SpriteSetter>();
    }
    ShowStickerImage(object, std::string(k_ringAtlas), in_sprite);

    auto ring = std::make_unique<Placed>();
    ring->m_object = &object;
    ring->m_attachment = std::make_unique<BoneAttachment>(object.GetTransform());
    ring->m_image = in_sprite;
    AttachTo(*ring, slot);
    if (engine::SpriteRenderer* renderer = object.GetComponentInChildren<engine::SpriteRenderer>(true)) {
        // Rings are sorted 2 above the hand: with the hand at order 10 the ring gets 12.
        renderer->m_sortingOrder = m_sortingOrder + k_ringSortingOrder;
    }
    m_ringObjects.push_back(std::move(ring));
    // A rebuild repeats what the record already says; only a newly added ring writes to the record
    // and notifies the tutorial.
    if (!in_rebuild) {
        m_rings[std::string(k_ringBones[static_cast<std::size_t>(slot)])] = in_sprite;
        TutorialBank::GetInstance().ProcessMessage("RingCreated");
    }
    return &object;
}

CharacterHand::Placed* CharacterHand::FindRing(const engine::SceneObject& in_ring) {
    for (const std::unique_ptr<Placed>& ring : m_ringObjects) {
        // Rings are matched by object identity, not by sprite, since two fingers may wear the same
        // image. A ring whose object is gone yields null and cannot match.
        if (ring->m_object.Get() == &in_ring) return ring.get();
    }
    return nullptr;
}

bool CharacterHand::ReattachRing(engine::SceneObject& in_ring, const std::string& in_bone) {
    Placed* ring = FindRing(in_ring);
    const int slot = SlotIndex(in_bone);
    // The ring's former slot is not erased here, so a move between fingers takes RemoveRing first
    // and then this call. Dropping a ring back on a slot still listed in m_rings is refused.
    if (ring == nullptr || in_bone.empty() || slot < 0 || m_rings.contains(in_bone) || GetIndexedRingBone(slot) == nullptr) return false;
    AttachTo(*ring, slot);
    // The sprite name comes from the ring object, which keeps it after RemoveRing has erased the
    // record entry.
    m_rings[in_bone] = ring->m_image;
    return true;
}

bool CharacterHand::RemoveRing(engine::SceneObject& in_ring) {
    Placed* ring = FindRing(in_ring);
    if (ring == nullptr || ring->m_slot < 0) return false;
    const bool removed = m_rings.erase(std::string(k_ringBones[static_cast<std::size_t>(ring->m_slot)])) > 0;
    // Marks the ring as off the hand, so a second removal returns false. Its entry stays in
    // m_ringObjects, which lets ReattachRing find it again.
    ring->m_slot = -1;
    return removed;
}

bool CharacterHand::ApplyData(const Data& in_data) {
    // The whole record is copied first, so a ring that cannot be placed is still returned by
    // CreateData. The loop may walk m_rings while calling AddRing because a rebuild does not
    // modify the map.
    m_rings = in_data.Rings;
    for (const auto& [bone, sprite] : m_rings) {
        if (AddRing(sprite, bone, true) == nullptr) {
            engine::Log::Warning("CharacterHand::ApplyData", "ring '{}' of '{}' has no slot '{}'; it is kept in the record only", sprite,
                                 m_characterName, bone);
        }
    }
    return true;
}

int CharacterHand::GetClosestVacantIndexedRingBone(glm::vec2 in_pos) const {
    engine::SkeletonAnimation* anim = m_skeletonAnim.Get();
    if (anim == nullptr) return -1;
    // Starting at the snap distance makes it the limit: slots at 3.5 and 2.1 yield the second,
    // while one at exactly 4.0 is not accepted.
    float best = k_ringSnapDistance;
    int found = -1;
    for (std::size_t i = 0; i < k_fingerCount; ++i) {
        const engine::Bone* bone = GetIndexedRingBone(static_cast<int>(i));
        if (bone == nullptr || m_rings.contains(std::string(k_ringBones[i]))) continue;
        // The bone's coordinates are relative to the skeleton, so they go through the object's
        // transform before being compared with in_pos; depth is ignored.
        const glm::vec3 world = anim->GetTransform().TransformPoint({bone->GetWorldX(), bone->GetWorldY(), 0.0f});
        const float distance = glm::distance(glm::vec2(world), in_pos);
        if (distance < best) {
            best = distance;
            found = static_cast<int>(i);
        }
    }
    return found;
}

engine::SceneObject* CharacterHand::GetNailTouchArea(int in_nail) const {
    return in_nail >= 0 && in_nail < static_cast<int>(k_fingerCount) ? m_touchObjects[static_cast<std::size_t>(in_nail)]->m_object.Get()
                                                                      : nullptr;
}

// ---- Highlight, attachments and sorting

void CharacterHand::SetNailTouchAreaVisibilityAnimationType(NailTouchAreaAnimation in_type) {
    m_nailTouchAreaAnimation = in_type;
    // PULSE restarts its cycle, even when it was already running, whereas ON and OFF carry on from
    // the current visibility.
    if (in_type == NailTouchAreaAnimation::PULSE) m_nailTouchAreaEffectTime = 0.0f;
}

void CharacterHand::Update() { Update(Time::GetDeltaTime(TimeChannel::GAME)); }

void CharacterHand::Update(float in_dt) {
    // At speed 2 a full fade takes half a second: a frame of 0.1 seconds changes the visibility by
    // 0.2.
    const float step = k_nailTouchAreaAnimationFadeSpeed * in_dt;
    float value = m_nailTouchAreaVisibility;
    switch (m_nailTouchAreaAnimation) {
        case NailTouchAreaAnimation::PULSE:
            m_nailTouchAreaEffectTime = std::fmod(m_nailTouchAreaEffectTime + step, k_pulsePeriod);
            // At time π/2 the sine is 1, full highlight; between π and 2π it is negative and the
            // clamp below turns it into 0. Later times are held at 2π, which gives the pause
            // before the next pulse.
            value = std::sin(std::clamp(m_nailTouchAreaEffectTime, 0.0f, 2.0f * std::numbers::pi_v<float>));
            break;
        case NailTouchAreaAnimation::ON: value += step; break;
        case NailTouchAreaAnimation::OFF: value -= step; break;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    // Once a fade has reached 0 or 1 the value stops changing, and the renderers are no longer
    // recoloured every frame.
    if (value != m_nailTouchAreaVisibility) SetNailTouchAreaVisibility(value);
}

void CharacterHand::SetNailTouchAreaVisibility(float in_value) {
    m_nailTouchAreaVisibility = std::clamp(in_value, 0.0f, 1.0f);
    TintTouchAreas();
}

void CharacterHand::TintTouchAreas() {
    for (const engine::Ref<engine::SpriteRenderer>& renderer : m_touchRenderers) {
        // Full visibility gives an alpha of 0.75, half visibility 0.375.
        if (engine::SpriteRenderer* live = renderer.Get()) live->SetColor({1.0f, 1.0f, 1.0f, k_touchAreaAlpha * m_nailTouchAreaVisibility});
    }
}

void CharacterHand::UpdateAttachments() {
    for (const std::unique_ptr<Placed>& ring : m_ringObjects) ring->m_attachment->Update();
    for (const std::unique_ptr<Placed>& area : m_touchObjects) area->m_attachment->Update();
}

void CharacterHand::EnableAttachments(bool in_show) {
    // Covers the ring-slot trackers too, as they share m_touchObjects with the touch areas.
    for (const auto* list : {&m_ringObjects, &m_touchObjects}) {
        for (const std::unique_ptr<Placed>& placed : *list) {
            if (engine::SceneObject* object = placed->m_object.Get()) object->SetActive(in_show);
        }
    }
}

void CharacterHand::SetSortingOrder(int in_order) {
    // Remembered so that rings added later get the same base order in AddRing.
    m_sortingOrder = in_order;
    for (const std::unique_ptr<Placed>& ring : m_ringObjects) {
        engine::SceneObject* object = ring->m_object.Get();
        engine::SpriteRenderer* renderer = object != nullptr ? object->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
        if (renderer != nullptr) renderer->m_sortingOrder = in_order + k_ringSortingOrder;
    }
}

} // namespace game
