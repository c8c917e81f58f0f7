/*
 * Runs one head of hair: it gathers or creates the roots, gives them a shared texture set and
 * material, grows their strands and writes the whole back to a record. A character or avatar is
 * bound first, then Init builds the textures, stubble, roots and strands in that order, because
 * each step uses what the earlier ones made. From then on OnFrame refreshes the head's angle and
 * scales before it sorts, and GetClipperFrame packs those values for root clipping. DeleteRoots
 * and UnloadTextures take the build apart again, and a later Init can rebuild it.
 */
#include "hair/head/HairHead.h"

#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/head/HairShader.h"
#include "hair/sim/HairAngles.h"

#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTextureService.h"
#include "hair/stubble/HairStubble.h"
#include "hair/stubble/HairStubbleTexture.h"
#include "framework/core/GlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/serial/Fields.h"

#include <algorithm>
#include <cmath>

namespace game {

void HairHead::DescribeFields(engine::FieldList<HairHead>& out_fields) {
    out_fields.Add("StyleAtlas", &HairHead::StyleAtlas)
        .Add("m_hairMaterialShader", &HairHead::m_hairMaterialShader)
        .Add("InnerRootClipperOrigin", &HairHead::InnerRootClipperOrigin)
        .Add("InnerRootClipperRadius", &HairHead::InnerRootClipperRadius)
        .Add("InnerRootClipperScale", &HairHead::InnerRootClipperScale)
        .Add("InnerRootClipperDivergence", &HairHead::InnerRootClipperDivergence)
        .Add("OuterRootClipperOrigin", &HairHead::OuterRootClipperOrigin)
        .Add("OuterRootClipperRadius", &HairHead::OuterRootClipperRadius)
        .Add("OuterRootClipperScale", &HairHead::OuterRootClipperScale)
        .Add("LockedHairStiffnessAtRoot", &HairHead::LockedHairStiffnessAtRoot)
        .Add("LockedHairStiffnessAttenuation", &HairHead::LockedHairStiffnessAttenuation)
        .Add("LockedHairVelocityDamping", &HairHead::LockedHairVelocityDamping)
        .Add("m_normalMotionDamping", &HairHead::m_normalMotionDamping);
}

// ---------------------------------------------------------------------------------------------
// Binding and initialisation

HairHead::HairHead() = default;
HairHead::~HairHead() = default;

// Only stores the values; CreateStubble reads them during Init, so this has to come first. The
// region is not owned and must outlive its use by the head.
void HairHead::SetStubbleTarget(TextureRegion* in_target, float in_dataScale) {
    m_stubbleTarget = in_target;
    m_stubbleDataScale = in_dataScale;
}

void HairHead::CreateStubble(int in_level) {
    // The stubble is built once and kept until UnloadTextures drops it. It needs both an avatar
    // root and a character, so a head bound through SetCharacter gets none.
    if (m_stubbleTexture != nullptr || m_avatarRoot.Get() == nullptr || m_char == nullptr) return;
    HairStubble* stubble = GetObject().GetComponentInChildren<HairStubble>(true);
    CustomisableTextureService* textures = GlobalDirector::Service<CustomisableTextureService>();
    if (stubble == nullptr || textures == nullptr) return;
    // Tested after the component and the service, so a head without stubble does not cause this
    // warning.
    if (m_stubbleTarget == nullptr) {
        engine::Log::Warning("HairHead::CreateStubble", "the avatar gave no stubble region; the stubble cannot be painted");
        return;
    }
    m_stubbleTexture = std::make_unique<HairStubbleTexture>(
        *textures, Character::GetStubbleSourceFileName(m_char->GetChar(), in_level) + ".bytes",
        Character::GetStubbleTexturePersistenceFileName(*m_char) + ".png", *m_stubbleTarget, false);
    std::array<glm::vec4, 8> colours;
    // The brown fill covers whatever the character's gradient does not supply: a gradient of 5
    // colours replaces entries 0 to 4 and leaves 5 to 7 brown, and a missing gradient leaves all 8
    // brown.
    colours.fill(glm::vec4(0.3f, 0.2f, 0.12f, 1.0f));
    if (ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(CharacterUtils::CharacterToDefaultColourGradientName(m_char->GetChar()))) {
        const std::span<Colour> found = gradient->Colors();
        for (std::size_t i = 0; i < colours.size() && i < found.size(); ++i) colours[i] = found[i];
    }
    m_stubbleTexture->Initialize(colours, false);
    stubble->Initialize(m_stubbleTexture.get(), m_stubbleDataScale);
    // Comes last, once the texture has its colours and the stubble component has been given it.
    if (m_readOnly) m_stubbleTexture->ConvertToDisplayOnly();
}

// Binds a character without an avatar. Clearing the avatar root makes UpdateHeadState treat the
// head's local space as hair space, and the caller chooses whether roots are clipped.
void HairHead::SetCharacter(std::shared_ptr<Character> in_character, bool in_rootClipping) {
    m_char = std::move(in_character);
    m_avatarRoot.Reset();
    m_useRootClipping = in_rootClipping;
}

// Binds the head to a rig. Root clipping is switched on, and in_avatarRoot becomes the point in
// the parent chain where UpdateHeadState separates avatar scale from scene scale.
void HairHead::SetAvatar(std::shared_ptr<Character> in_character, engine::SceneObject& in_avatarRoot) {
    m_char = std::move(in_character);
    m_avatarRoot = &in_avatarRoot;
    m_useRootClipping = true;
}

bool HairHead::Init(int in_level, bool in_readOnly, bool in_fixedHair, const std::string& in_hairTextureFilename) {
    // Brings the angle and scales up to date before roots and strands are built, since the shared
    // Init refreshes them only near its end.
    UpdateHeadState();
    return Init(RootInstantiationMode::DATA_THEN_EXISTING, in_level, in_readOnly, in_fixedHair, in_hairTextureFilename);
}

bool HairHead::Init(bool in_readOnly, bool in_fixedHair, const std::string& in_hairTextureFilename) {
    // Keeps the resource level of the last Init that was given one.
    return Init(RootInstantiationMode::DATA_THEN_EXISTING, m_resourceLevel, in_readOnly, in_fixedHair, in_hairTextureFilename);
}

// The build that the other overloads end in. DATA_THEN_EXISTING replaces the roots found under the
// head when there is a record and keeps them when there is none. DATA_ONLY deletes them either
// way, so without a record the head ends up with no roots. EXISTING_ONLY keeps them and applies
// any record on top.
bool HairHead::Init(RootInstantiationMode in_mode, int in_level, bool in_readOnly, bool in_fixedHair,
                    const std::string& in_hairTextureFilename) {
    m_fixed = in_fixedHair;
    m_resourceLevel = in_level;
    m_readOnly = in_readOnly;
    const HairHeadData* record = m_char != nullptr ? m_char->HairData.get() : nullptr;
    // The texture set and material are made together and reused by a repeated Init. UnloadTextures
    // resets both, after which Init makes them afresh.
    if (m_tex == nullptr) {
        const std::string patternPath = "CustomisableTexture/" + (StyleAtlas.empty() ? std::string(HairTextureSet::k_defaultStyleAtlas) : StyleAtlas) + ".atlas";
        CustomisableTextureService* textures = GlobalDirector::Service<CustomisableTextureService>();
        if (textures != nullptr && m_char != nullptr) {
            m_tex = std::make_shared<HairTextureSet>(*textures, Character::GetHairSourceFileName(m_char->GetChar(), in_level) + ".bytes",
                                                     in_hairTextureFilename, patternPath, in_level, in_readOnly);
        } else {
            // No texture service or no character (a test scene): a texture of the head's own.
            m_tex = std::make_shared<HairTextureSet>(patternPath, in_level);
        }
        m_hairMaterial = engine::Material::Create(m_hairMaterialShader);
        if (m_hairMaterial != nullptr) {
            if (m_char != nullptr) m_hairMaterial->SetName(CharacterUtils::CharacterToName(m_char->GetChar()));
            m_hairMaterial->SetMainTexture(m_tex->GetTexture());
            m_hairMaterial->SetFloat(k_glowFactor, 0.0f);  // the roots' property blocks raise it
        }
    }
    CreateStubble(in_level);
    // Needed even when the record is about to replace these roots, because DeleteRoots destroys
    // only what is listed in m_roots.
    FindRoots();
    if (in_mode == RootInstantiationMode::DATA_ONLY || (in_mode == RootInstantiationMode::DATA_THEN_EXISTING && record != nullptr)) {
        DeleteRoots();
        if (record != nullptr) {
            CreateRootsFromData(*record);
            // False because CreateRootsFromData has already applied each root's entry; only the
            // head's own values are still to be read.
            ApplyData(*record, false);
        }
    } else if (in_mode == RootInstantiationMode::EXISTING_ONLY && record != nullptr) {
        ApplyData(*record, true);
    }
    if (!m_roots.empty()) {
        CreateStrands(record);
        // Passes on an order that was set before these roots existed.
        SetSortingOrder(m_sortingOrder);
    }
    InitializeSorting();
    // The roots are updated only after the head's angle and scales are current again, so the
    // strands start from this state and not from one taken before the build.
    UpdateHeadState();
    for (const engine::Ref<HairRoot>& root : m_roots) {
        if (HairRoot* live = root.Get()) live->UpdateStrand();
    }
    return true;
}

HairService* HairHead::FindService() const { return HairService::Find(); }

// Rebuilds m_roots from the hierarchy. Each root gets its head, textures and material before
// InitComponents, and is registered with the hair service if there is one.
void HairHead::FindRoots() {
    m_roots.clear();
    HairService* service = FindService();
    for (HairRoot* root : GetObject().GetComponentsInChildren<HairRoot>(true)) {
        root->SetHead(this);
        root->SetHairTextureSet(m_tex);
        root->SetHairMaterial(m_hairMaterial);
        root->InitComponents();
        if (service != nullptr) service->AddRoot(*root);
        m_roots.emplace_back(root);
    }
}

// Creates one root per record entry through the hair service and parents it to the head. Without a
// service m_roots stays empty after the error, and Init then skips the strands.
void HairHead::CreateRootsFromData(const HairHeadData& in_data) {
    HairService* service = FindService();
    if (service == nullptr) {
        engine::Log::Error("HairHead::CreateRootsFromData", "no hair service in the scene; the saved hair is not shown");
        return;
    }
    for (const auto& [key, entry] : in_data.Roots) {
        HairRoot* root = service->CreateRoot(glm::vec3(0.0f));
        // A root the service cannot supply is skipped, and the remaining entries are still
        // created.
        if (root == nullptr) continue;
        root->SetHead(this);
        root->SetHairTextureSet(m_tex);
        root->SetHairMaterial(m_hairMaterial);
        root->GetTransform().SetParent(&GetTransform(), true);
        root->ApplyData(entry, true);
        root->InitComponents();
        m_roots.emplace_back(root);
    }
}

// Grows the strands of the listed roots. Without a record only roots marked CreateStrandOnStart
// get one, in the default pattern. With a record that flag is ignored, and a root with no entry,
// or whose entry holds no strand, stays bare.
void HairHead::CreateStrands(const HairHeadData* in_data) {
    for (const engine::Ref<HairRoot>& entry : m_roots) {
        HairRoot* root = entry.Get();
        if (root == nullptr) continue;
        root->RefreshStrandContext();
        if (in_data == nullptr) {
            if (root->CreateStrandOnStart) root->CreateStrand(root->m_length, root->GetRootColours(), HairPatterns::k_defaultPattern);
            continue;
        }
        const auto found = in_data->Roots.find(std::to_string(root->HairIndex));
        if (found == in_data->Roots.end() || !found->second.Strand.has_value()) continue;
        // Fixed hair gets its saved length less the tip allowance, but not less than the minimum:
        // if the allowance were 2 and the minimum 1, a length of 10 would give 8 and a length of
        // 2.5 would give 1. Hair that is not fixed passes 0.
        const float fixedLength = m_fixed ? std::max(k_fixedEffectMinimumLength, found->second.Length - k_fixedEffectTipAllowanceLength) : 0.0f;
        // The last argument is true when there is no texture set or it is still blank.
        root->CreateStrandFromData(*found->second.Strand, fixedLength, m_tex == nullptr || m_tex->IsBlank());
    }
}

// Copies a record onto the head and, if asked, onto roots that already exist. Roots are looked up
// by HairIndex as text, so index 7 reads the entry "7"; a root without an entry keeps its values.
void HairHead::ApplyData(const HairHeadData& in_data, bool in_applyToRoots) {
    if (in_applyToRoots) {
        for (const engine::Ref<HairRoot>& entry : m_roots) {
            HairRoot* root = entry.Get();
            if (root == nullptr) continue;
            const auto found = in_data.Roots.find(std::to_string(root->HairIndex));
            if (found != in_data.Roots.end()) root->ApplyData(found->second, false);
        }
    }
    // A record without stored clippers leaves the head's present ones in place, whereas the
    // locked-hair values below are overwritten in either case.
    if (in_data.RootClippersStored) {
        InnerRootClipperOrigin = in_data.InnerRootClipperOrigin;
        InnerRootClipperRadius = in_data.InnerRootClipperRadius;
        InnerRootClipperScale = in_data.InnerRootClipperScale;
        InnerRootClipperDivergence = in_data.InnerRootClipperDivergence;
        OuterRootClipperOrigin = in_data.OuterRootClipperOrigin;
        OuterRootClipperRadius = in_data.OuterRootClipperRadius;
        OuterRootClipperScale = in_data.OuterRootClipperScale;
    }
    LockedHairStiffnessAtRoot = in_data.LockedHairStiffnessAtRoot;
    LockedHairStiffnessAttenuation = in_data.LockedHairStiffnessAttenuation;
    LockedHairVelocityDamping = in_data.LockedHairVelocityDamping;
}

HairHeadData HairHead::CreateData() {
    // This merge changes the head's sorting lists, which is why the method is not const. It is
    // done before any root is read.
    MergeActiveSortingIntoPassiveSorting();
    HairHeadData data;
    for (const engine::Ref<HairRoot>& entry : m_roots) {
        const HairRoot* root = entry.Get();
        if (root == nullptr) continue;
        data.Roots.try_emplace(std::to_string(root->HairIndex), root->CreateData());  // the first of a key wins
    }
    // Tells ApplyData that the clipper values are present, so loading this record restores them.
    data.RootClippersStored = true;
    data.InnerRootClipperOrigin = InnerRootClipperOrigin;
    data.InnerRootClipperRadius = InnerRootClipperRadius;
    data.InnerRootClipperScale = InnerRootClipperScale;
    data.InnerRootClipperDivergence = InnerRootClipperDivergence;
    data.OuterRootClipperOrigin = OuterRootClipperOrigin;
    data.OuterRootClipperRadius = OuterRootClipperRadius;
    data.OuterRootClipperScale = OuterRootClipperScale;
    data.LockedHairStiffnessAtRoot = LockedHairStiffnessAtRoot;
    data.LockedHairStiffnessAttenuation = LockedHairStiffnessAttenuation;
    data.LockedHairVelocityDamping = LockedHairVelocityDamping;
    return data;
}

void HairHead::SetSortingOrder(int in_order) {
    // Remembered as well as applied, so that Init can give it to roots created later.
    m_sortingOrder = in_order;
    for (const engine::Ref<HairRoot>& entry : m_roots) {
        if (HairRoot* root = entry.Get()) root->UpdateSortingOrder(in_order);
    }
}

// Destroys the roots with their strands and empties both sets of sorting lists. The textures and
// material stay, so new roots can be created straight away, as Init does.
void HairHead::DeleteRoots() {
    HairService* service = FindService();
    engine::World& world = GetWorld();
    for (const engine::Ref<HairRoot>& entry : m_roots) {
        HairRoot* root = entry.Get();
        if (root == nullptr) continue;
        root->DestroyStrand();
        // The service drops the root while it is still alive; destroying the object first would
        // leave this call with a root already handed over for destruction.
        if (service != nullptr) service->RemoveRoot(*root);
        world.Destroy(root->GetObject());
    }
    m_roots.clear();
    for (SortLists* lists : {&m_passiveSorting, &m_activeSorting}) {
        for (auto& list : *lists) list.clear();
    }
}

void HairHead::UnloadTextures() {
    // The roots go first because they were given this texture set and material.
    DeleteRoots();
    if (m_tex != nullptr) {
        m_tex->UnloadTextures();
        m_tex.reset();
        m_hairMaterial.reset();
    }
    if (m_stubbleTexture != nullptr) {
        m_stubbleTexture->UnloadTextures();
        m_stubbleTexture.reset();
    }
}

// False means the head is read-only and nothing was saved. True is returned even when neither
// texture exists.
bool HairHead::SaveTexture() {
    if (m_readOnly) return false;
    if (m_stubbleTexture != nullptr) m_stubbleTexture->Save();
    if (m_tex != nullptr) m_tex->Save();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void HairHead::OnFrame() {
    // Counts down by one per frame and stops at 0.
    if (m_fullMotionDampingFrames > 0) --m_fullMotionDampingFrames;
    // Sorting comes second so that it runs with this frame's angle and scales.
    UpdateHeadState();
    UpdateSorting();
}

void HairHead::UpdateHeadState() {
    const engine::Transform& transform = GetTransform();
    const glm::vec3 right = transform.GetRight();
    // This is the direction of the head's down axis in degrees. Unrotated, right is (1, 0), giving
    // -180 + 90 = -90 before wrapping; with right pointing straight up it is -90 + 90 = 0.
    m_angle = hair::WrapAngle(std::atan2(-right.y, -right.x) * hair::k_radToDeg + 90.0f);
    if (m_avatarRoot.Get() == nullptr) {
        // The roots keep the head's own scale: hair space is the head's local space.
        m_avatarRelativeScale = glm::vec3(1.0f);
        m_sceneRelativeScale = transform.GetLossyScale();
        // A zero scale falls back to 1 instead of dividing.
        m_worldToHairSpace = m_sceneRelativeScale.y != 0.0f ? 1.0f / m_sceneRelativeScale.y : 1.0f;
    } else {
        glm::vec3 product(1.0f);
        bool avatarReached = false;
        glm::vec3 atAvatar(1.0f);
        // Multiplies local scales from the head up to the top of the hierarchy. The product is
        // noted at the avatar root after that root's own scale is included. With a head at 1, a
        // holder at 0.5, an avatar root at 2 and a parent at 3, the avatar scale is 1, the scene
        // scale is 3 and world to hair space is 1 / 3.
        for (const engine::Transform* step = &transform; step != nullptr; step = step->GetParent()) {
            product *= step->GetLocalScale();
            if (&step->GetObject() == m_avatarRoot.Get()) {
                avatarReached = true;
                atAvatar = product;
            }
        }
        m_sceneRelativeScale = product;
        // If the avatar root is not among the head's parents, the full product serves for both
        // scales and the conversion becomes 1.
        m_avatarRelativeScale = avatarReached ? atAvatar : product;
        m_worldToHairSpace = m_sceneRelativeScale.y != 0.0f ? m_avatarRelativeScale.y / m_sceneRelativeScale.y : 1.0f;
    }
    // The inverses are worked out here so the clipper frame can carry them ready-made. A zero
    // component is skipped and keeps its previous inverse.
    if (InnerRootClipperScale.x != 0.0f) m_innerScaleInv.x = 1.0f / InnerRootClipperScale.x;
    if (InnerRootClipperScale.y != 0.0f) m_innerScaleInv.y = 1.0f / InnerRootClipperScale.y;
    if (OuterRootClipperScale.x != 0.0f) m_outerScaleInv.x = 1.0f / OuterRootClipperScale.x;
    if (OuterRootClipperScale.y != 0.0f) m_outerScaleInv.y = 1.0f / OuterRootClipperScale.y;
}

// Offset from the head to the inner clipper, turned with the head but without its position or
// scale. Divergence slides it along the up axis: with an origin y of 0.5 and a clipper divergence
// of 0.2, an input of 1 gives 0.7 and -1 gives 0.3.
glm::vec3 HairHead::GetRotatedUnscaledLocalInnerRootClipperOrigin(float in_divergence) const {
    const engine::Transform& transform = GetTransform();
    return transform.GetUp() * (InnerRootClipperOrigin.y + InnerRootClipperDivergence * in_divergence) +
           transform.GetRight() * InnerRootClipperOrigin.x;
}

// The same point in world space, with each axis scaled by the head's lossy scale and the head's
// position added.
glm::vec3 HairHead::GetInnerRootClipperOrigin(float in_divergence) const {
    const engine::Transform& transform = GetTransform();
    const glm::vec3 scale = transform.GetLossyScale();
    return transform.GetPosition() +
           transform.GetUp() * (InnerRootClipperOrigin.y + InnerRootClipperDivergence * in_divergence) * scale.y +
           transform.GetRight() * InnerRootClipperOrigin.x * scale.x;
}

// Counterpart for the outer clipper, which does not move with divergence.
glm::vec3 HairHead::GetRotatedUnscaledLocalOuterRootClipperOrigin() const {
    const engine::Transform& transform = GetTransform();
    return transform.GetUp() * OuterRootClipperOrigin.y + transform.GetRight() * OuterRootClipperOrigin.x;
}

// Packs what root clipping needs into one value. The conversion factor and inverse scales come
// from the last UpdateHeadState, so that has to run after the head or its clippers change.
HairClipperFrame HairHead::GetClipperFrame(float in_divergence) const {
    HairClipperFrame frame;
    frame.m_enabled = m_useRootClipping;
    // With clipping off, only m_enabled is set and the other fields keep their defaults, so
    // callers must test it first.
    if (!m_useRootClipping) return frame;
    frame.m_headPosition = glm::vec2(GetTransform().GetPosition());
    frame.m_worldToHairSpace = m_worldToHairSpace;
    frame.m_divergence = in_divergence;
    frame.m_inner = glm::vec2(GetRotatedUnscaledLocalInnerRootClipperOrigin(in_divergence));
    // The same clipper with the divergence negated; at a divergence of 0 it coincides with
    // m_inner.
    frame.m_innerMirror = glm::vec2(GetRotatedUnscaledLocalInnerRootClipperOrigin(-in_divergence));
    frame.m_outer = glm::vec2(GetRotatedUnscaledLocalOuterRootClipperOrigin());
    frame.m_innerRadius = InnerRootClipperRadius;
    frame.m_outerRadius = OuterRootClipperRadius;
    frame.m_innerScale = InnerRootClipperScale;
    frame.m_innerScaleInv = m_innerScaleInv;
    frame.m_outerScale = OuterRootClipperScale;
    frame.m_outerScaleInv = m_outerScaleInv;
    return frame;
}

} // namespace game
