/*
 * Builds, drives and shows the strand of one hair root, using a mesh filter and renderer on the
 * root's own object. Settings come from the serialised fields or ApplyData, InitComponents
 * prepares the rendering side, and CreateStrand or CreateStrandFromData passes a new strand to
 * SetStrand. The strand then works from a context of copied values, which RefreshStrandContext
 * refills from the root and its head before each fixed step and each frame update. UpdateStrand
 * hands the resulting mesh to the filter. The texture set goes to the factory when a strand is
 * created, so it has to be set before that.
 */
#include "hair/head/HairRoot.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairShader.h"
#include "hair/sim/HairFactory.h"

#include "character/model/CharacterUtils.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "progress/GameService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Fields.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

// The strings name the serialised values, so keep them when a member is renamed. InputRadius and
// SortingDot are left out because they are worked out at run time.
void HairRoot::DescribeFields(engine::FieldList<HairRoot>& out_fields) {
    out_fields.Add("HairIndex", &HairRoot::HairIndex)
        .Add("MirrorIndex", &HairRoot::MirrorIndex)
        .Add("HairSide", &HairRoot::HairSide)
        .Add("m_segmentResolutionModifier", &HairRoot::m_segmentResolutionModifier)
        .Add("m_length", &HairRoot::m_length)
        .Add("m_maxLength", &HairRoot::m_maxLength)
        .Add("m_minCutLength", &HairRoot::m_minCutLength)
        .Add("m_widthMultiplier", &HairRoot::m_widthMultiplier)
        .Add("StrandType", &HairRoot::StrandType)
        .Add("CreateStrandOnStart", &HairRoot::CreateStrandOnStart)
        .Add("CreationAngle", &HairRoot::CreationAngle)
        .Add("m_pegAngles", &HairRoot::m_pegAngles)
        .Add("m_flexAngles", &HairRoot::m_flexAngles)
        .Add("m_sortingOrder", &HairRoot::m_sortingOrder)
        .Add("m_textureMode", &HairRoot::m_textureMode)
        .Add("ShapeCurve", &HairRoot::ShapeCurve)
        .Add("LiveUpdatePegAndFlex", &HairRoot::LiveUpdatePegAndFlex);
}

namespace {

// The default hair gradient of the game's active customer (deliberately not the head's own
// character: the salon colours every head as the customer in the chair).
HairRoot::Colours ActiveCustomerColours() {
    // Without a customer: chestnut, dark to light.
    HairRoot::Colours colours;
    const glm::vec4 dark(0.24f, 0.13f, 0.08f, 1.0f);
    const glm::vec4 light(0.78f, 0.52f, 0.3f, 1.0f);
    // Eight even steps from dark at index 0 to light at index 7; the red of index 3 is 0.24 + 0.54
    // * 3/7, about 0.47.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = dark + (light - dark) * (static_cast<float>(i) / 7.0f);
    const GameService* service = GlobalDirector::Service<GameService>();
    const Game* game = service != nullptr ? service->GetGame() : nullptr;
    const Characters customer = game != nullptr ? game->GetActiveCustomerType() : Characters::NONE;
    if (customer == Characters::NONE) return colours;
    ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(CharacterUtils::CharacterToDefaultColourGradientName(customer));
    if (gradient == nullptr) return colours;
    const std::span<Colour> found = gradient->Colors();
    // A gradient with fewer than eight colours replaces only the first entries; the rest stay
    // chestnut. Colours beyond the eighth are ignored.
    for (std::size_t i = 0; i < colours.size() && i < found.size(); ++i) colours[i] = found[i];
    return colours;
}

// Makes an immutable copy for the strand to share. Later edits to the root's own vector do not
// reach the strand until a new copy is made and set.
std::shared_ptr<const std::vector<float>> ShareTable(const std::vector<float>& in_table) {
    return std::make_shared<const std::vector<float>>(in_table);
}

} // namespace

HairRoot::Colours HairRoot::NaturalColours() { return ActiveCustomerColours(); }

// Call it after ApplyData: the input radius is chosen from StrandType only on the first call, and
// a later change of type does not update it.
bool HairRoot::InitComponents() {
    if (m_initialized) return true;
    m_rootColors = ActiveCustomerColours();
    switch (StrandType) {
    case HairStrandType::FRONT: InputRadius = k_frontInputRadius; break;
    case HairStrandType::BACK: InputRadius = k_backInputRadius; break;
    case HairStrandType::PONYTAIL: InputRadius = k_ponytailInputRadius; break;
    case HairStrandType::COUNT: break;
    }
    GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::SceneObject& object = GetObject();
    engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
    // Components already on the object are reused, so a root made from a template that carries
    // them does not get a second pair.
    if (filter == nullptr) filter = object.AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = object.GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = object.AddComponent<engine::MeshRenderer>();
    m_filter = filter;
    m_renderer = renderer;
    // The material may arrive before or after this call: one set earlier is applied here, a later
    // one by SetHairMaterial.
    if (m_material != nullptr) renderer->SetSharedMaterials({m_material});
    renderer->m_sortingOrder = m_sortingOrder;
    m_state = RootState::NORMAL;
    m_initialized = true;
    return true;
}

void HairRoot::SetHead(HairHead* in_head) { m_head = in_head; }

HairHead* HairRoot::GetHead() const { return m_head.Get(); }

void HairRoot::SetHairMaterial(std::shared_ptr<engine::Material> in_material) {
    m_material = std::move(in_material);
    if (engine::MeshRenderer* renderer = m_renderer.Get(); renderer != nullptr && m_material != nullptr) {
        renderer->SetSharedMaterials({m_material});
    }
}

// Adds the root's own offset to the base, so base 100 with offset 10 gives 110. The sum starts
// from m_sortingOrder and not from the renderer's current value, so repeated calls do not add up.
void HairRoot::UpdateSortingOrder(int in_base) {
    if (engine::MeshRenderer* renderer = m_renderer.Get()) renderer->m_sortingOrder = in_base + m_sortingOrder;
}

engine::MeshRenderer* HairRoot::GetRenderer() const { return m_renderer.Get(); }

int HairRoot::GetRendererSortingOrder() const {
    const engine::MeshRenderer* renderer = m_renderer.Get();
    return renderer != nullptr ? renderer->m_sortingOrder : 0;
}

void HairRoot::CreateStrand(float in_length, const Colours& in_colours, HairPatternType in_pattern) {
    FixScale();
    // A request beyond the root's maximum is cut to it: 20 with a maximum of 14 grows 14.
    const float length = std::min(in_length, m_maxLength);
    std::unique_ptr<HairStrand> strand = HairFactory::CreateHairStrand(GetObject().GetLayer(), length, m_maxLength,
                                                                       m_minCutLength, m_segmentResolutionModifier, m_tex, HairIndex);
    m_sharedPeg = ShareTable(m_pegAngles);
    m_sharedFlex = ShareTable(m_flexAngles);
    strand->SetPegAngles(m_sharedPeg);
    strand->SetFlexAngles(m_sharedFlex);
    if (HairStrandColumn* column = strand->GetColumn()) {
        column->InitTextureMode(m_textureMode);
        // The column receives the length as a share of the maximum, so 8 of 14 gives about 0.57. A
        // maximum of 0 gives 0 and avoids the division.
        column->Init(m_maxLength > 0.0f ? strand->GetLength() / m_maxLength : 0.0f, in_colours, in_pattern);
    }
    // SetStrand comes before the positioning because it fills the context, so the strand already
    // knows its root position, gravity and head values when it is laid out.
    SetStrand(std::move(strand));
    m_strand->InitializeStrandPosition(CreationAngle);
}

// Restores a saved strand: its position comes from the stored angles and not from CreationAngle. A
// fixed length above 0 also locks segments; 0 or less leaves them unlocked.
void HairRoot::CreateStrandFromData(const HairStrandData& in_data, float in_fixedLength, bool in_textureBlank) {
    FixScale();
    std::unique_ptr<HairStrand> strand =
        HairFactory::CreateHairStrand(GetObject().GetLayer(), m_maxLength, m_minCutLength, m_tex, HairIndex, in_data);
    SetStrand(std::move(strand));
    m_strand->InitializeStrandPositionFromAngles();
    if (in_fixedLength > 0.0f) m_strand->LockSegments(in_fixedLength);
    if (HairStrandColumn* column = m_strand->GetColumn()) {
        column->InitTextureMode(m_textureMode);
        // The colours are written only when the caller reports a blank texture; otherwise this
        // Init is skipped, so a loaded texture is not started over with the root colours.
        if (in_textureBlank) {
            column->Init(m_maxLength > 0.0f ? m_strand->GetLength() / m_maxLength : 0.0f, m_rootColors, HairPatternType::Straight);
        }
    }
}

// Copies the record into the root's fields but builds no strand, even when the record holds one;
// that is left to CreateStrandFromData. Without in_position the root stays where its object
// already is.
void HairRoot::ApplyData(const HairRootData& in_data, bool in_position) {
    engine::Transform& transform = GetTransform();
    if (in_position) {
        transform.SetLocalPosition({in_data.PosX, in_data.PosY, in_data.PosZ});
        // glm::quat takes w first, unlike the x, y, z, w order of the record's fields.
        transform.SetLocalRotation(glm::quat(in_data.RotW, in_data.RotX, in_data.RotY, in_data.RotZ));
    }
    GetObject().SetName(in_data.Name);
    // The range check keeps an unknown number from becoming an invalid enum value; the root keeps
    // its present type and the rest of the record still applies.
    if (in_data.StrandType >= 0 && in_data.StrandType < static_cast<int32_t>(HairStrandType::COUNT)) {
        StrandType = static_cast<HairStrandType>(in_data.StrandType);
    } else {
        engine::Log::Warning("HairRoot::ApplyData", "root '{}' has strand type {}; it stays {}", in_data.Name,
                             in_data.StrandType, static_cast<int>(StrandType));
    }
    HairIndex = in_data.HairIndex;
    MirrorIndex = in_data.MirrorIndex;
    HairSide = in_data.HairSide;
    GetObject().SetLayer(in_data.LayerIndex);
    m_length = in_data.Length;
    m_maxLength = in_data.MaxLength;
    m_minCutLength = in_data.MinCutLength;
    m_segmentResolutionModifier = in_data.SegmentResolutionModifier;
    m_widthMultiplier = in_data.WidthMultiplier;
    m_sortingOrder = in_data.SortingOrder;
    m_textureMode = in_data.TextureMode;
    // A missing table becomes an empty one. CreateData does the reverse and leaves empty tables
    // out, so the two forms survive a save and load.
    m_pegAngles = in_data.PegAngles.value_or(std::vector<float>{});
    m_flexAngles = in_data.FlexAngles.value_or(std::vector<float>{});
    CreationAngle = in_data.CreationAngle;
    ShapeCurve = in_data.ShapeCurve;
}

HairRootData HairRoot::CreateData() const {
    HairRootData data;
    const engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetLocalPosition();
    const glm::quat rotation = transform.GetLocalRotation();
    data.Name = GetObject().GetName();
    data.PosX = position.x;
    data.PosY = position.y;
    data.PosZ = position.z;
    data.RotX = rotation.x;
    data.RotY = rotation.y;
    data.RotZ = rotation.z;
    data.RotW = rotation.w;
    data.HairIndex = HairIndex;
    data.MirrorIndex = MirrorIndex;
    data.HairSide = HairSide;
    data.StrandType = static_cast<int32_t>(StrandType);
    data.LayerIndex = GetObject().GetLayer();
    data.Length = m_length;
    data.MaxLength = m_maxLength;
    data.MinCutLength = m_minCutLength;
    data.SegmentResolutionModifier = m_segmentResolutionModifier;
    data.WidthMultiplier = m_widthMultiplier;
    data.SortingOrder = m_sortingOrder;
    if (!m_pegAngles.empty()) data.PegAngles = m_pegAngles;
    if (!m_flexAngles.empty()) data.FlexAngles = m_flexAngles;
    data.CreationAngle = CreationAngle;
    // A bare root leaves this field unset, which tells it apart from a root with a strand.
    if (m_strand != nullptr) data.Strand = m_strand->CreateData();
    data.TextureMode = m_textureMode;
    data.ShapeCurve = ShapeCurve;
    return data;
}

// Takes ownership and retires the previous strand first, so its mesh leaves the filter. The
// generation rises on each call, which lets a holder of an older strand notice the replacement.
void HairRoot::SetStrand(std::unique_ptr<HairStrand> in_strand) {
    if (m_strand != nullptr) DestroyStrand();
    m_strand = std::move(in_strand);
    ++m_strandGeneration;
    m_state = RootState::NORMAL;
    RefreshStrandContext();
}

// The filter lets go of the mesh before the strand is destroyed, so it does not keep showing hair
// that is gone. The generation stays as it is, so a holder must check GetStrand for null as well.
void HairRoot::DestroyStrand() {
    if (m_strand == nullptr) return;
    if (engine::MeshFilter* filter = m_filter.Get()) filter->SetMesh(nullptr);
    m_strand->DestroyStrand();
    m_strand.reset();
}

// The state is set after the strand is dropped and also on a root that is already bare, so a
// stubble root can still turn bald.
void HairRoot::Shave(bool in_buzz) {
    DestroyStrand();
    m_state = in_buzz ? RootState::STUBBLE : RootState::BALD;
}

// Cancels the head's scale relative to the avatar, so strands are not stretched by it: a scale of
// 2 gives a local scale of 0.5. An axis with scale 0 uses 1 instead of dividing by zero. Without a
// head nothing changes.
void HairRoot::FixScale() {
    const HairHead* head = m_head.Get();
    if (head == nullptr) return;
    engine::Transform& transform = GetTransform();
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 scale = head->GetAvatarRelativeScale();
    auto inverse = [](float in_v) { return in_v != 0.0f ? 1.0f / in_v : 1.0f; };
    transform.SetLocalScale({inverse(scale.x), inverse(scale.y), inverse(scale.z)});
}

void HairRoot::SetGlowing(bool in_glowing) {
    // Repeating the current value returns early, so a caller may set the glow every frame without
    // restarting the tween.
    if (in_glowing == m_glowing) return;
    m_glowTween.Initialise(0.0f, k_glowDuration, in_glowing ? 0.0f : k_glowOn, in_glowing ? k_glowOn : 0.0f,
                           EasingType::QUAD_EASE_INOUT, EasingOption::NORMAL, 1);
    m_glowing = in_glowing;
}

void HairRoot::RefreshStrandContext() {
    if (m_strand == nullptr) return;
    HairStrandContext& context = m_strand->GetContext();
    const engine::Transform& transform = GetTransform();
    context.m_hasRoot = true;
    context.m_rootPosition = transform.GetPosition();
    context.m_gravity = GetWorld().GetPhysics().GetGravity();
    context.m_widthMultiplier = m_widthMultiplier;
    context.m_type = StrandType;
    context.m_shapeCurve = ShapeCurve;
    const HairHead* head = m_head.Get();
    context.m_hasHead = head != nullptr;
    // Without a head the strand gets no motion damping and no root clipping. The return also keeps
    // the head reads below from using a null pointer.
    if (head == nullptr) {
        context.m_motionDamping = HairHead::k_noMotionDamping;
        context.m_headAngle = 0.0f;
        context.m_clippers.m_enabled = false;
        return;
    }
    context.m_motionDamping = head->GetMotionDamping();
    context.m_headAngle = head->GetAngle();
    context.m_headX = head->GetTransform().GetPosition().x;
    context.m_lockedStiffnessAtRoot = head->LockedHairStiffnessAtRoot;
    context.m_lockedStiffnessAttenuation = head->LockedHairStiffnessAttenuation;
    context.m_lockedVelocityDamping = head->LockedHairVelocityDamping;
    context.m_innerClipperCentre = glm::vec2(head->GetInnerRootClipperOrigin(0.0f));
    // HairSide scales and signs the divergence: side -1 with divergence 0.3 asks for the frame at
    // -0.3, while side 0 uses the undiverged one. The centre above always uses 0.
    context.m_clippers = head->GetClipperFrame(HairSide * head->InnerRootClipperDivergence);
}

void HairRoot::FixedUpdateStrand(float in_dt) {
    if (m_strand == nullptr) return;
    // Refreshed before the step, so the simulation uses the root and head as they are now and not
    // as they were at the last frame.
    RefreshStrandContext();
    m_strand->FixedStep(in_dt);
}

void HairRoot::UpdateStrand() {
    if (m_strand == nullptr) return;
    // Makes two new table copies on each call while the flag is set, so edits to the angles show
    // at once on a living strand.
    if (LiveUpdatePegAndFlex) {
        m_sharedPeg = ShareTable(m_pegAngles);
        m_sharedFlex = ShareTable(m_flexAngles);
        m_strand->SetPegAngles(m_sharedPeg);
        m_strand->SetFlexAngles(m_sharedFlex);
    }
    RefreshStrandContext();
    m_strand->FrameUpdate();
    if (m_tex != nullptr) m_tex->UploadChanges();
    if (m_strand == nullptr) return;  // a listener may have shaved it
    engine::MeshFilter* filter = m_filter.Get();
    // A new strand's mesh reaches the filter here, not in SetStrand, so it first shows after the
    // next UpdateStrand. The comparison avoids setting the same mesh again.
    if (filter != nullptr && filter->GetMesh() != m_strand->GetMesh()) filter->SetMesh(m_strand->GetMesh());
    engine::MeshRenderer* renderer = m_renderer.Get();
    if (!m_glowTween.IsInitialised() || renderer == nullptr) return;
    if (m_glowTween.IsFinished()) {
        // Once a fade-out has finished, the property block is emptied so the renderer returns to
        // the plain material. A finished fade-in leaves its last value in place, which keeps the
        // glow on.
        if (!m_glowing && !renderer->GetPropertyBlock().IsEmpty()) renderer->GetPropertyBlock().Clear();
        return;
    }
    renderer->GetPropertyBlock().SetFloat(k_glowFactor, m_glowTween.UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::GAME)));
}

// Tests a point against the strand, or against a circle round the root when there is no strand of
// at least two segments. A strand that is not interactable blocks the hit altogether, the circle
// included.
bool HairRoot::CalculateHairInputData(glm::vec2 in_point, HairInputData& out_hit, float in_widthRadius, float in_endRadius) const {
    if (m_strand != nullptr && !m_strand->IsInteractable()) return false;
    const glm::vec2 root(GetTransform().GetPosition());
    const glm::vec2 offset = in_point - root;
    const float distanceSquared = offset.x * offset.x + offset.y * offset.y;
    if (m_strand != nullptr && m_strand->GetSegmentCount() > 1) {
        // Cheap rejection before the segment test: length 8 with end radius 0.5 gives a reach of
        // 9, so points with a squared distance above 81 are dropped without a square root.
        const float reach = 2.0f * in_endRadius + m_strand->GetLength();
        if (distanceSquared > reach * reach) return false;
        return m_strand->CalculateHairInputData(in_point, out_hit, in_widthRadius, in_endRadius);
    }
    if (distanceSquared > InputRadius * InputRadius) return false;
    out_hit.m_hasStrand = m_strand != nullptr;
    // -1 marks a bare root, and 0 the single segment of a very short strand. The length is 0
    // because the hit lies at the root.
    out_hit.m_segment = m_strand != nullptr ? 0 : -1;
    out_hit.m_length = 0.0f;
    out_hit.m_distance = std::sqrt(distanceSquared);
    return true;
}

} // namespace game
