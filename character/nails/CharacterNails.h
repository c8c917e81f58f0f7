#pragma once
// The nail layer of a hand avatar. Each of the five nails has a shape image (outline and
// shading), a tip image (the pattern under the paint), a painted colour layer and its own
// stickers and accessories. Nails are edited one at a time: choosing a nail loads its shape and
// tip at the nail region's size, painting writes its colour layer, and compositing blends
// colour, tip and shape into the nail's region of the hand atlas. The five colour layers lie
// side by side in one persistent texture, saved as the character's nail PNG. Owned by the hand
// avatar, which calls: the constructor, ApplyData (the saved record or CreateDefaultData),
// RebuildAttachmentsForAllRegions, RefreshAllNailDisplayTextureRegions. Main thread only.

#include "character/attachments/Attachment.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/model/CharacterRecords.h"
#include "character/texture/Colour.h"
#include "character/texture/TextureRegion.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Character;
class CustomisableTexture;
class HandTextureSet;

class CharacterNails {
public:
    enum class Regions : int32_t { THUMB = 0, INDEX_FINGER, MIDDLE_FINGER, RING_FINGER, LITTLE_FINGER, COUNT };
    static constexpr std::size_t k_nailCount = 5;
    // Each nail's region of the hand atlas, and the tip bone its stickers follow.
    static constexpr std::array<std::string_view, k_nailCount> k_regionNames{
        "nail_round_large_outline_Duplicate", "nail_oval_large_outline", "nail_round_large_outline", "nail_almond_large_outline",
        "nail_square_large_outline"};
    static constexpr std::array<std::string_view, k_nailCount> k_regionBones{"thumb_bone_tip", "index_bone_tip", "middle_bone_tip",
                                                                            "ring_bone_tip", "little_bone_tip"};
    static constexpr std::string_view k_nailShapeImagePathPrefix = "CharacterTextures/nails/shape/";
    static constexpr std::string_view k_nailTipImagePathPrefix = "CharacterTextures/nails/tips/";
    static constexpr std::string_view k_baseNailTip = "pattern_base";

    using Data = CharacterNailsData;

    // in_target: the hand skeleton the nails' stickers and accessories follow. in_skinColours: the
    // character's "Skin" hand gradient (empty when her hand colouring has none), which tints the
    // base tip.
    CharacterNails(const Character& in_character, HandTextureSet& in_textureSet, AttachmentTarget in_target,
                   std::vector<Colour> in_skinColours);
    // Releases the textures it still holds and destroys the nails' attachment objects.
    ~CharacterNails();
    CharacterNails(const CharacterNails&) = delete;
    CharacterNails& operator=(const CharacterNails&) = delete;

    // Takes a copy of the record; shape or tip ids the nail bank lacks become its first shape or
    // tip (logged), and a record of another length is made five nails. True.
    bool ApplyData(const Data& in_data);
    Data CreateData() const { return m_data; }
    // Five nails of the bank's first shape and first tip, nothing on them.
    static Data CreateDefaultData();
    // The nail's record; null for COUNT.
    const Data::Nail* GetDataForRegion(Regions in_region) const;

    // ---- Editing ------------------------------------------------------------------------------
    // Chooses the nail to edit (COUNT: none), loading its shape and tip; nothing when it is the one.
    void SetActiveEditingRegion(Regions in_region);
    Regions GetActiveEditingRegion() const { return m_editingRegion; }
    TextureRegion* GetActiveEditingDisplayRegion() const { return m_editingDisplayRegion; }
    TextureRegion* GetActiveEditingColourRegion() const { return m_editingColourRegion; }
    TextureRegion* GetActiveEditingShapeRegion() const { return m_editingShapeRegion; }
    TextureRegion* GetActiveEditingTipRegion() const { return m_editingTipRegion; }
    // Loads a shape or tip (nail-bank ids) for the edited nail and records it; false (nothing
    // changed, logged) when no nail is edited or the bank or image lacks it.
    bool SetEditingShape(const std::string& in_shape);
    bool SetEditingTip(const std::string& in_tip);
    void ClearEditingShape();
    void ClearEditingTip();
    // A stroke from in_pos to in_end (0..1 over the nail) in in_colors[4], or erasing without colours.
    void Paint(std::span<const Colour> in_colors, const TextureRegion::Brush& in_brush, glm::vec2 in_pos, glm::vec2 in_end, float in_brushStep);
    void ClearFullEditingColourRegion();
    // Colour over tip, shaded by the shape, into the nail's atlas region.
    void Composite();
    void Composite(int in_x, int in_y, int in_w, int in_h);
    bool IsFullCompositeRequired() const { return m_fullCompositeRequired; }
    // The edited nail's record and colour layer to the other four (bones renamed per nail).
    void CopyEditingRegionToAllRegions();
    void RefreshAllNailDisplayTextureRegions();

    // ---- Attachments --------------------------------------------------------------------------
    void SetAttachmentDataForActiveEditingRegion(const CharacterAttachmentsData& in_data);
    void RebuildAttachments(Regions in_region);
    void RebuildAttachmentsForAllRegions();
    void UpdateAttachments();
    void EnableAttachments(bool in_show);
    void SetSortingOrder(int in_order);
    CharacterAttachments& GetAttachments(Regions in_region) { return m_attachments[Index(in_region)]; }

    // ---- Textures -----------------------------------------------------------------------------
    // Writes the colour layers as the nail PNG; false when there is nothing to write (released,
    // or the record is read-only and has no file).
    bool SaveTexture();
    void ApplyLoadedTexture() {}
    void AddReferenceToTextures(const std::string& in_label);
    void ReduceTextures();
    // Releases every texture of this layer and clears the choice of nail.
    void UnloadTextures();
    TextureRegion* GetDisplayRegion(Regions in_region) const;
    CustomisableTexture* GetPersistentTexture() const { return m_persistentTexture; }
    const std::string& GetLabelForReference() const { return m_label; }

    static std::string GetBoneForRegion(Regions in_region);
    static Regions GetRegionToLeft(Regions in_region);
    static Regions GetRegionToRight(Regions in_region);

private:
    static std::size_t Index(Regions in_region) { return static_cast<std::size_t>(in_region); }
    // Loads an image of the nail bank at the nail size under this layer's label, releasing in_previous.
    CustomisableTexture* LoadEditingImage(const std::string& in_id, bool in_shape, CustomisableTexture* in_previous);

    Data m_data;
    HandTextureSet& m_textureSet;
    AttachmentTarget m_target;
    std::vector<Colour> m_skinColours;
    std::string m_characterName;
    std::string m_label;
    bool m_saves = false;
    CustomisableTexture* m_persistentTexture = nullptr;
    std::array<TextureRegion*, k_nailCount> m_nailDisplayRegions{};
    std::array<TextureRegion*, k_nailCount> m_nailColourRegions{};
    std::array<Attachment::Adjustment, k_nailCount> m_regionAdjustments{};
    int m_regionWidth = 0;
    int m_regionHeight = 0;
    Regions m_editingRegion = Regions::COUNT;
    CustomisableTexture* m_editingShape = nullptr;
    CustomisableTexture* m_editingTip = nullptr;
    TextureRegion* m_editingShapeRegion = nullptr;
    TextureRegion* m_editingTipRegion = nullptr;
    TextureRegion* m_editingColourRegion = nullptr;
    TextureRegion* m_editingDisplayRegion = nullptr;
    bool m_fullCompositeRequired = false;
    std::array<CharacterAttachments, k_nailCount> m_attachments;
};

} // namespace game
