/*
 * Keeps the five nails of a hand: a record and a paint layer for each, and the picture shown in
 * the hand atlas. The paint layers lie side by side in one persistent texture; the display regions
 * come from the hand's texture set. ApplyData fills the records, then SetActiveEditingRegion
 * selects one nail and loads its shape and tip, and Paint and Composite work on that nail alone.
 * Accessories and stickers go separately from the record through RebuildAttachments. Textures are
 * held under m_label until UnloadTextures gives them back.
 */
#include "character/nails/CharacterNails.h"

#include "character/model/Character.h"
#include "character/model/ItemLookups.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "character/texture/HandTextureSet.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Looked up anew at each use and null when the service is not registered, so callers test the
// result.
CustomisableTextureService* TextureService() { return GlobalDirector::Service<CustomisableTextureService>(); }

// Returns the lookup only when both of its functions are filled, so callers test one pointer and
// may then call either function.
const NailItemLookup* NailItems() {
    engine::World* world = engine::World::Current();
    const NailItemLookup* lookup = world != nullptr ? world->GetContext().Find<NailItemLookup>() : nullptr;
    return lookup != nullptr && lookup->m_findImage && lookup->m_firstItem ? lookup : nullptr;
}

// Stickers made on the single-nail view, brought onto the small nail of the hand.
Attachment::Adjustment MakeAdjustment(float in_x, float in_y, float in_scaleX, float in_scaleY) {
    Attachment::Adjustment adjustment;
    // Depth is left alone: the z offset is 0 and the z scale is 1.
    adjustment.PositionOffset = {in_x, in_y, 0.0f};
    adjustment.ScaleOffset = {in_scaleX, in_scaleY, 1.0f};
    return adjustment;
}

} // namespace

// Collects the display regions first, because their size decides the size of the paint texture. If
// the service is absent or the size is below one pixel, the constructor stops early and the object
// has records and attachments but no paint layers; the editing methods test for those null
// regions.
CharacterNails::CharacterNails(const Character& in_character, HandTextureSet& in_textureSet, AttachmentTarget in_target,
                               std::vector<Colour> in_skinColours)
    : m_textureSet(in_textureSet), m_target(std::move(in_target)), m_skinColours(std::move(in_skinColours)),
      m_characterName(in_character.GetName()), m_label(CustomisableTextureService::NextOwnerLabel("CharacterNails")),
      m_regionAdjustments{MakeAdjustment(-0.13f, 0.17f, 0.808f, 1.0f), MakeAdjustment(-0.02f, 0.07f, 0.936f, 1.0f),
                          MakeAdjustment(0.000381f, 0.08652f, 1.012f, 1.081f), MakeAdjustment(0.000889f, 0.106365f, 0.893f, 0.955f),
                          MakeAdjustment(0.0f, 0.0f, 0.7f, 0.75f)} {
    for (std::size_t i = 0; i < k_nailCount; ++i) {
        m_nailDisplayRegions[i] = m_textureSet.GetRegionWithName(std::string(k_regionNames[i]));
        if (m_nailDisplayRegions[i] == nullptr) {
            engine::Log::Warning("CharacterNails::CharacterNails", "the hand atlas has no region '{}'; that nail shows no paint", k_regionNames[i]);
        }
    }
    // The thumb's region sets the size for all five nails. Paint layers and loaded shape and tip
    // images are brought to this size, so one pixel rectangle fits them all.
    if (m_nailDisplayRegions[0] != nullptr) {
        m_regionWidth = m_nailDisplayRegions[0]->w;
        m_regionHeight = m_nailDisplayRegions[0]->h;
    }
    CustomisableTextureService* service = TextureService();
    if (service == nullptr || m_regionWidth < 1 || m_regionHeight < 1) return;
    // A read-only template has no nail file: its layers live in memory under an id of their own.
    const std::string base = Character::GetNailsTexturePersistenceFileName(in_character);
    m_saves = !base.empty();
    // For a character that saves, the same string is both cache id and save path. A template
    // passes an empty save path, and the character's name in its id keeps it apart from the
    // templates of other characters.
    const std::string cacheId = m_saves ? base + m_characterName + ".png" : "NailsDefault_" + m_characterName;
    m_persistentTexture = service->CreateOrLoadCustomisableTexture(m_label, static_cast<int>(k_nailCount) * m_regionWidth, m_regionHeight,
                                                                   cacheId, m_saves ? cacheId : std::string(), Colour32{0, 0, 0, 0});
    // Nail i takes the column that starts at i times the width. With regions of 64 by 64 the
    // texture is 320 by 64, and nail 2 covers x 128 to 191.
    for (std::size_t i = 0; i < k_nailCount; ++i) {
        m_nailColourRegions[i] = m_persistentTexture->CreateOrGetRegion(static_cast<int>(i) * m_regionWidth, 0, m_regionWidth, m_regionHeight,
                                                                        "NailColour" + std::to_string(i), false);
    }
}

CharacterNails::~CharacterNails() { UnloadTextures(); }

// ---- Records ------------------------------------------------------------------------------------

bool CharacterNails::ApplyData(const Data& in_data) {
    m_data = in_data;
    // A list of another length is cut or padded to five, since the code below and the editing
    // methods index it by region. The ids of padded nails go through the same check as saved ones.
    if (m_data.Nails.size() != k_nailCount) m_data.Nails.resize(k_nailCount);
    const NailItemLookup* items = NailItems();
    // With no bank to ask, the ids cannot be judged and stay as they were read.
    if (items == nullptr) return true;
    for (std::size_t i = 0; i < k_nailCount; ++i) {
        Data::Nail& nail = m_data.Nails[i];
        // Shape and tip are checked in turn by the same code; id is a reference, so the fallback
        // is written straight into the record.
        for (const bool shape : {true, false}) {
            std::string& id = shape ? nail.Shape : nail.Tip;
            if (items->m_findImage(id, shape)) continue;
            const std::string fallback = items->m_firstItem(shape);
            if (fallback.empty()) continue;  // an empty bank judges nothing: the saved id stays
            engine::Log::Warning("CharacterNails::ApplyData", "nail {} of '{}' names the {} '{}' the nail bank lacks; it gets '{}'", i,
                                 m_characterName, shape ? "shape" : "tip", id, fallback);
            id = fallback;
        }
    }
    return true;
}

// Takes the first shape and the first tip of the bank for each nail; without a bank the ids stay
// empty. Attachments is set to an empty record rather than left as none.
CharacterNails::Data CharacterNails::CreateDefaultData() {
    const NailItemLookup* items = NailItems();
    Data data;
    data.Nails.resize(k_nailCount);
    for (Data::Nail& nail : data.Nails) {
        if (items != nullptr) {
            nail.Shape = items->m_firstItem(true);
            nail.Tip = items->m_firstItem(false);
        }
        nail.Attachments = CharacterAttachmentsData{};
    }
    return data;
}

// Null for COUNT and as long as no records have been applied. The pointer leads into m_data, so it
// must not be kept across the next ApplyData, which replaces the list.
const CharacterNails::Data::Nail* CharacterNails::GetDataForRegion(Regions in_region) const {
    return in_region >= Regions::THUMB && in_region < Regions::COUNT && Index(in_region) < m_data.Nails.size() ? &m_data.Nails[Index(in_region)]
                                                                                                             : nullptr;
}

// ---- Editing ------------------------------------------------------------------------------------

void CharacterNails::SetActiveEditingRegion(Regions in_region) {
    // Choosing the active nail again does nothing, so its images are not reloaded.
    if (in_region == m_editingRegion) return;
    // COUNT means that no nail is being edited; values outside the range are turned into it.
    m_editingRegion = in_region < Regions::THUMB || in_region > Regions::COUNT ? Regions::COUNT : in_region;
    if (m_editingRegion == Regions::COUNT || m_data.Nails.size() != k_nailCount) {
        m_editingRegion = Regions::COUNT;
        ClearEditingShape();
        ClearEditingTip();
        m_editingColourRegion = nullptr;
        m_editingDisplayRegion = nullptr;
        return;
    }
    // A copy, because the two setters write the id back into this same record while they still
    // hold their argument by reference.
    const Data::Nail nail = m_data.Nails[Index(m_editingRegion)];
    SetEditingShape(nail.Shape);
    SetEditingTip(nail.Tip);
    // Paint left in the previous nail's colour layer is not pushed here; it waits in that layer
    // until SaveTexture flushes it or a copy overwrites it.
    m_editingColourRegion = m_nailColourRegions[Index(m_editingRegion)];
    m_editingDisplayRegion = m_nailDisplayRegions[Index(m_editingRegion)];
}

// Swaps one editing image for another and returns the new one, or null if the bank or the image
// fails. The reference on in_previous is given up before the new image is sought, so the caller
// must replace its pointer with the result even when that is null.
CustomisableTexture* CharacterNails::LoadEditingImage(const std::string& in_id, bool in_shape, CustomisableTexture* in_previous) {
    constexpr const char* k_where = "CharacterNails::SetEditingShape";
    CustomisableTextureService* service = TextureService();
    if (service == nullptr) return nullptr;
    if (in_previous != nullptr) service->RemoveTextureReference(in_previous, m_label);
    const NailItemLookup* items = NailItems();
    const std::optional<std::string> image = items != nullptr ? items->m_findImage(in_id, in_shape) : std::nullopt;
    if (!image) {
        engine::Log::Warning(k_where, "the nail bank has no {} '{}'; the nail shows none", in_shape ? "shape" : "tip", in_id);
        return nullptr;
    }
    const std::string path = std::string(in_shape ? k_nailShapeImagePathPrefix : k_nailTipImagePathPrefix) + *image + ".bytes";
    CustomisableTexture* texture = service->CreateOrLoadCustomisableTexture(m_label, path, path, "", CustomisableTexture::AccessType::READ_WRITE);
    // A texture that did not come from its source image counts as a failed load. The reference
    // just taken has to be returned, or it would stay counted under m_label.
    if (texture == nullptr || texture->GetInstantiation() != CustomisableTexture::InstantiationType::SOURCE) {
        engine::Log::Error(k_where, "image '{}' cannot be loaded; the nail shows none", path);
        if (texture != nullptr) service->RemoveTextureReference(texture, m_label);
        return nullptr;
    }
    // Paint and Composite pass one rectangle to the colour, shape and tip layers alike, so the
    // image must have the same pixel size as a paint layer.
    if (texture->w() != m_regionWidth || texture->h() != m_regionHeight) texture->ResampleTextureWithSize(m_regionWidth, m_regionHeight);
    return texture;
}

// The record takes the new id only after the image has loaded. On failure it keeps its old id, but
// the nail has no editing shape, so Paint and Composite leave it alone until a shape loads.
bool CharacterNails::SetEditingShape(const std::string& in_shape) {
    if (m_editingRegion == Regions::COUNT) return false;
    m_editingShape = LoadEditingImage(in_shape, true, m_editingShape);
    m_editingShapeRegion = m_editingShape != nullptr ? m_editingShape->CreateOrGetRegion(0, 0, m_regionWidth, m_regionHeight, "Shape", false) : nullptr;
    if (m_editingShape == nullptr) return false;
    // A new shape can change any pixel of the nail, so the whole of it is due for a composite;
    // Composite without arguments lowers the flag.
    m_fullCompositeRequired = true;
    m_data.Nails[Index(m_editingRegion)].Shape = in_shape;
    return true;
}

bool CharacterNails::SetEditingTip(const std::string& in_tip) {
    if (m_editingRegion == Regions::COUNT) return false;
    m_editingTip = LoadEditingImage(in_tip, false, m_editingTip);
    m_editingTipRegion = m_editingTip != nullptr ? m_editingTip->CreateOrGetRegion(0, 0, m_regionWidth, m_regionHeight, "Tip", false) : nullptr;
    if (m_editingTip == nullptr) return false;
    // The fill goes into the loaded image and not into the record, so it is repeated each time the
    // bare tip is selected. Without skin colours the tip image is used as loaded.
    if (in_tip == k_baseNailTip && !m_skinColours.empty()) {
        // The bare nail shows the character's own skin.
        m_editingTipRegion->PrepareDefaultWorkRegion();
        m_editingTipRegion->ColorGradientFill(*m_editingTipRegion, m_skinColours);
        m_editingTipRegion->PushWorkArray(true);
    }
    m_fullCompositeRequired = true;
    m_data.Nails[Index(m_editingRegion)].Tip = in_tip;
    return true;
}

// Without the service only the pointers are dropped. The region goes together with its texture,
// since it was obtained from it.
void CharacterNails::ClearEditingShape() {
    if (CustomisableTextureService* service = TextureService(); service != nullptr && m_editingShape != nullptr) {
        service->RemoveTextureReference(m_editingShape, m_label);
    }
    m_editingShape = nullptr;
    m_editingShapeRegion = nullptr;
}

void CharacterNails::ClearEditingTip() {
    if (CustomisableTextureService* service = TextureService(); service != nullptr && m_editingTip != nullptr) {
        service->RemoveTextureReference(m_editingTip, m_label);
    }
    m_editingTip = nullptr;
    m_editingTipRegion = nullptr;
}

// Draws one stroke from in_pos to in_end, both given as fractions of the nail, as a row of brush
// dabs, and then composites just the touched rectangle. The paint itself stays in the colour
// layer's work array; SaveTexture flushes it before writing.
void CharacterNails::Paint(std::span<const Colour> in_colors, const TextureRegion::Brush& in_brush, glm::vec2 in_pos, glm::vec2 in_end,
                           float in_brushStep) {
    TextureRegion* colour = m_editingColourRegion;
    if (colour == nullptr || m_editingShapeRegion == nullptr) return;
    const int w = colour->w;
    const int h = colour->h;
    const glm::vec2 start(in_pos.x * static_cast<float>(w), in_pos.y * static_cast<float>(h));
    const glm::vec2 end(in_end.x * static_cast<float>(w), in_end.y * static_cast<float>(h));
    const glm::ivec2 low = glm::ivec2(glm::floor(glm::min(start, end)));
    const glm::ivec2 high = glm::ivec2(glm::floor(glm::max(start, end)));
    // The rectangle is the stroke's bounds widened by half a brush and cut to the nail. On a nail
    // 64 wide with a brush 16 wide, a stroke from 0.25 to 0.5 runs from pixel 16 to 32, so x0 is
    // 8, x1 is 40 and the width is 32.
    const int x0 = std::clamp(low.x - in_brush.w / 2, 0, w);
    const int x1 = std::clamp(high.x + in_brush.w / 2, 0, w);
    const int y0 = std::clamp(low.y - in_brush.h / 2, 0, h);
    const int y1 = std::clamp(high.y + in_brush.h / 2, 0, h);
    colour->PrepareWorkRegion(x0, y0, x1 - x0, y1 - y0, false);
    m_editingShapeRegion->PrepareWorkRegion(x0, y0, x1 - x0, y1 - y0, false);
    // A brush step below one pixel counts as one, which also prevents a division by zero. A stroke
    // of 16 pixels with step 4 gives 4 dabs at fractions 0, 1/3, 2/3 and 1, so the first and last
    // dab lie on the two ends.
    const int count = static_cast<int>(std::ceil(glm::distance(start, end) / std::max(in_brushStep, 1.0f)));
    // A single dab would otherwise divide by zero; it is placed at the start.
    const float step = count == 1 ? 0.0f : 1.0f / static_cast<float>(count - 1);
    for (int k = 0; k < count; ++k) {
        const glm::ivec2 at = glm::ivec2(glm::floor(start + (end - start) * std::clamp(static_cast<float>(k) * step, 0.0f, 1.0f)));
        // Dab positions are relative to the work rectangle, hence the subtraction of x0. In the
        // example above the first dab is at 16 - 8 - 8 = 0. Near the nail's edge the result can be
        // negative: at pixel 2, x0 is cut to 0 and the dab starts at -6.
        const int toX = at.x - in_brush.w / 2 - x0;
        const int toY = at.y - in_brush.h / 2 - y0;
        // The dab uses the fifth colour of the gradient; a list too short to have one, such as an
        // empty list, erases instead.
        if (in_colors.size() > 4) {
            colour->ColorBrush(in_colors[4], in_brush, toX, toY);
        } else {
            colour->EraserBrush(in_brush, toX, toY);
        }
    }
    Composite(x0, y0, x1 - x0, y1 - y0);
}

// The pending work array is discarded first, so that unsaved strokes cannot come back over the
// cleared layer. Only the paint is cleared; the display region keeps its picture until the next
// Composite.
void CharacterNails::ClearFullEditingColourRegion() {
    if (m_editingColourRegion == nullptr) return;
    m_editingColourRegion->DiscardWorkArray();
    m_editingColourRegion->BlitColourToFullRegion(Colour32{0, 0, 0, 0});
}

// Merges one rectangle of the edited nail into the hand atlas. All four layers must exist; if one
// is null the method returns before merging and the display keeps its last picture. Each layer is
// prepared with the same rectangle, because they are combined pixel by pixel.
void CharacterNails::Composite(int in_x, int in_y, int in_w, int in_h) {
    TextureRegion* regions[] = {m_editingColourRegion, m_editingShapeRegion, m_editingTipRegion, m_editingDisplayRegion};
    for (TextureRegion* region : regions) {
        if (region == nullptr) return;
        region->PrepareWorkRegion(in_x, in_y, in_w, in_h, false);
    }
    m_editingDisplayRegion->CompositeForegroundBackgroundShape(*m_editingColourRegion, *m_editingTipRegion, *m_editingShapeRegion);
    m_editingDisplayRegion->PushWorkArray(false);
}

void CharacterNails::Composite() {
    if (m_editingDisplayRegion != nullptr) Composite(0, 0, m_editingDisplayRegion->w, m_editingDisplayRegion->h);
    m_fullCompositeRequired = false;
}

// Gives the other four nails the edited nail's record and paint, then redraws all five. It needs
// an active nail with a colour layer.
void CharacterNails::CopyEditingRegionToAllRegions() {
    TextureRegion* edited = m_editingColourRegion;
    if (m_editingRegion == Regions::COUNT || edited == nullptr) return;
    edited->PrepareDefaultWorkRegion();
    for (std::size_t i = 0; i < k_nailCount; ++i) {
        if (i == Index(m_editingRegion)) continue;
        m_data.Nails[i] = m_data.Nails[Index(m_editingRegion)];
        // The copied attachments still name the edited nail's bone; without the renaming they
        // would all gather on that one finger.
        m_data.Nails[i].RenameAttachmentBones(std::string(k_regionBones[i]));
        TextureRegion* other = m_nailColourRegions[i];
        if (other == nullptr) continue;
        // Finishes the target layer's own pending work before its sub-region is widened to the
        // whole nail for the copy.
        other->PushWorkArray(true);
        other->SetSubRegion(0, 0, other->w, other->h);
        other->CopyFrom(*edited);
    }
    RefreshAllNailDisplayTextureRegions();
}

// Composite works only on the active nail, so each nail is made active in turn and the earlier
// choice is restored at the end. If none was active, restoring COUNT also releases the last shape
// and tip images.
void CharacterNails::RefreshAllNailDisplayTextureRegions() {
    const Regions remembered = m_editingRegion;
    for (std::size_t i = 0; i < k_nailCount; ++i) {
        SetActiveEditingRegion(static_cast<Regions>(i));
        Composite();
    }
    SetActiveEditingRegion(remembered);
}

// ---- Attachments --------------------------------------------------------------------------------

void CharacterNails::SetAttachmentDataForActiveEditingRegion(const CharacterAttachmentsData& in_data) {
    if (m_editingRegion == Regions::COUNT || m_data.Nails.size() != k_nailCount) return;
    // Changes the record only; RebuildAttachments has to follow before the placed attachments
    // match it.
    m_data.Nails[Index(m_editingRegion)].Attachments = in_data;
}

void CharacterNails::RebuildAttachments(Regions in_region) {
    if (in_region < Regions::THUMB || in_region >= Regions::COUNT || m_data.Nails.size() != k_nailCount) return;
    const std::optional<CharacterAttachmentsData>& record = m_data.Nails[Index(in_region)].Attachments;
    CharacterAttachments& attachments = m_attachments[Index(in_region)];
    // The attachments get a copy of the record, so later edits of m_data do not reach them until
    // the next rebuild. A nail without a record passes null. The adjustment comes second, so that
    // it works on the set just applied.
    attachments.ApplyData(record ? std::make_shared<const CharacterAttachmentsData>(*record) : nullptr, m_target);
    attachments.AdjustAll(m_regionAdjustments[Index(in_region)]);
}

void CharacterNails::RebuildAttachmentsForAllRegions() {
    for (std::size_t i = 0; i < k_nailCount; ++i) RebuildAttachments(static_cast<Regions>(i));
}

void CharacterNails::UpdateAttachments() {
    for (CharacterAttachments& attachments : m_attachments) attachments.UpdateAttachments();
}

void CharacterNails::EnableAttachments(bool in_show) {
    for (CharacterAttachments& attachments : m_attachments) attachments.EnableAttachments(in_show);
}

void CharacterNails::SetSortingOrder(int in_order) {
    for (CharacterAttachments& attachments : m_attachments) attachments.SetSortingOrder(in_order);
}

// ---- Textures -----------------------------------------------------------------------------------

bool CharacterNails::SaveTexture() {
    // False for a template, which has no file to write to, and when no paint texture was created.
    if (m_persistentTexture == nullptr || !m_saves) return false;
    // Paint still in a colour layer's work array is part of what is saved.
    m_persistentTexture->FlushAllRegionWorkArrays();
    return m_persistentTexture->SavePersistentTexture();
}

// Takes a further reference under the caller's own label. UnloadTextures releases only those under
// m_label, so this one has to be released by whoever owns in_label.
void CharacterNails::AddReferenceToTextures(const std::string& in_label) {
    CustomisableTextureService* service = TextureService();
    if (service != nullptr && m_persistentTexture != nullptr) service->AddTextureReference(m_persistentTexture, in_label);
}

void CharacterNails::ReduceTextures() {
    if (m_persistentTexture != nullptr) m_persistentTexture->ConvertToHalfSizeReadOnly();
}

// Editing ends first, while the service still holds the shape and tip images to be released. The
// paint texture and its regions are then cleared together, since the regions belong to it. The
// display regions stay, because they come from the hand's texture set.
void CharacterNails::UnloadTextures() {
    SetActiveEditingRegion(Regions::COUNT);
    if (CustomisableTextureService* service = TextureService()) service->RemoveAllTextureReferencesForOwner(m_label);
    m_persistentTexture = nullptr;
    m_nailColourRegions.fill(nullptr);
}

TextureRegion* CharacterNails::GetDisplayRegion(Regions in_region) const {
    return in_region >= Regions::THUMB && in_region < Regions::COUNT ? m_nailDisplayRegions[Index(in_region)] : nullptr;
}

std::string CharacterNails::GetBoneForRegion(Regions in_region) {
    return in_region >= Regions::THUMB && in_region < Regions::COUNT ? std::string(k_regionBones[Index(in_region)]) : std::string();
}

// Steps towards the thumb and wraps round, so the thumb's left neighbour is the little finger.
// COUNT and values out of range give COUNT.
CharacterNails::Regions CharacterNails::GetRegionToLeft(Regions in_region) {
    if (in_region < Regions::THUMB || in_region >= Regions::COUNT) return Regions::COUNT;
    return in_region == Regions::THUMB ? Regions::LITTLE_FINGER : static_cast<Regions>(static_cast<int32_t>(in_region) - 1);
}

// The mirror of GetRegionToLeft: for a valid nail, a step right and then a step left leads back to
// it.
CharacterNails::Regions CharacterNails::GetRegionToRight(Regions in_region) {
    if (in_region < Regions::THUMB || in_region >= Regions::COUNT) return Regions::COUNT;
    return in_region == Regions::LITTLE_FINGER ? Regions::THUMB : static_cast<Regions>(static_cast<int32_t>(in_region) + 1);
}

} // namespace game
