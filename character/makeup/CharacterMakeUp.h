#pragma once
// The make-up layer of a character avatar. Painted make-up lives in fourteen face regions of
// the avatar's atlas pages (display regions); for each the layer keeps one or two read regions
// in a working texture (the pattern a painting activity reads) and a staging region in a
// persistent texture, which holds the painted result and is saved as the character's make-up
// PNG. Texture-swap items (lenses and the like) paint item images into atlas regions and are
// the character file's make-up record. Both textures are shared cache entries of the texture
// service held by this layer's owner label. Owned by the avatar, which calls, in order: the
// constructor, ApplyData, ApplyLoadedTexture, and UnloadTextures unless make-up is being edited.
// Main thread only.

#include "character/model/CharacterRecords.h"
#include "character/texture/Colour.h"
#include "progress/game/Characters.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Character;
class CharacterTextureSet;
class CustomisableTexture;
class TextureRegion;

class CharacterMakeUp {
public:
    enum class Regions : int32_t {
        LIP_TOP = 0, LIP_BOTTOM, EYEBROW_LEFT, EYEBROW_RIGHT, EYELID_LEFT, EYELID_RIGHT, EYESHADOW_LEFT,
        EYESHADOW_RIGHT, EYELASH_LEFT, EYELASH_RIGHT, EYELINER_LEFT, EYELINER_RIGHT, EYELINER_BASE_LEFT,
        EYELINER_BASE_RIGHT, COUNT
    };
    static constexpr std::size_t k_regionCount = static_cast<std::size_t>(Regions::COUNT);
    // The skeleton slot of each region; its setup attachment's atlas region is the display region.
    static constexpr std::array<std::string_view, k_regionCount> k_regionNames{
        "lip_top", "lip_bottom", "eyebrow_left", "eyebrow_right", "makeup/eyelid_left", "makeup/eyelid_right",
        "makeup/eyeshadow_left", "makeup/eyeshadow_right", "eyelash_left", "eyelash_right", "makeup/eyeliner_left",
        "makeup/eyeliner_right", "eyeliner_left_base", "eyeliner_right_base"};
    static constexpr std::array<bool, k_regionCount> k_regionMultipleReadsRequired{
        true, true, true, true, false, false, false, false, false, false, false, false, false, false};
    static constexpr int k_standardWorkingTexWidth = 1024;
    static constexpr int k_standardWorkingTexHeight = 1024;
    static constexpr int k_standardPersistentTexWidth = 1024;
    static constexpr int k_standardPersistentTexHeight = 1024;
    static constexpr std::array<float, 2> k_textureScaleForResourceLevel{0.5f, 1.0f};  // MEDIUM, HIGH

    using Data = CharacterMakeUpData;

    CharacterMakeUp(const Character& in_character, CharacterTextureSet& in_textureSet);
    // Releases the textures it still holds.
    ~CharacterMakeUp();
    CharacterMakeUp(const CharacterMakeUp&) = delete;
    CharacterMakeUp& operator=(const CharacterMakeUp&) = delete;

    // Applies every saved texture-swap item in the record's order; true (also for no record).
    bool ApplyData(const Data* in_data);
    // Fills the display and staging regions: from the saved make-up PNG when there is one, else
    // lips, brows and lids from the character's patterns in her default colours.
    void ApplyLoadedTexture();
    // Applies a texture-swap item; false (nothing changed) when it is applied already or the
    // make-up bank lacks it.
    bool AddMakeUp(const std::string& in_makeUp);
    // Every distinct applied item id.
    Data CreateData() const;
    // Writes the persistent texture as its PNG; false when there is none to write (released,
    // or the record is read-only and has no file).
    bool SaveTexture();
    void AddReferenceToTextures(const std::string& in_label);
    void ReduceTextures();
    // Drops this layer's label from both textures and forgets them; the regions read as null.
    void UnloadTextures();

    // Regions for the painting activities; null for COUNT or a face slot the rig lacks; but for
    // the display regions (the atlas set's) null once the textures are unloaded. Read
    // region 2 only exists for lips and brows.
    TextureRegion* GetDisplayRegion(Regions in_region) const;
    TextureRegion* GetReadRegion1(Regions in_region) const;
    TextureRegion* GetReadRegion2(Regions in_region) const;
    TextureRegion* GetSavingRegion(Regions in_region) const;
    CustomisableTexture* GetWorkingTexture() const { return m_workingTexture; }
    CustomisableTexture* GetPersistentTexture() const { return m_persistentTexture; }
    // Slot key of an applied texture-swap item's slot -> item id.
    const std::map<std::string, std::string>& GetMakeUp() const { return m_makeUp; }
    float GetTextureScale() const { return m_textureScale; }
    const std::string& GetLabelForReference() const { return m_label; }

    // The pattern image of a region ({0} = the asset name); empty for regions without one.
    static std::string GetPatternPath(Regions in_region, std::string_view in_characterName);
    // Colour gradient and item names of a character; "" for NONE, COUNT or out of range.
    static std::string GetLipGradientName(Characters in_character);
    static std::string GetLidGradientName(Characters in_character);
    static std::string GetBrowGradientName(Characters in_character);
    static std::string GetLidEraserGradientName(Characters in_character);
    static std::string GetBaseEyelinerName(Characters in_character);
    static std::string GetEyelashName(Characters in_character);

    // The default fill of a region: the luminance pattern at in_patternPath into in_patternR,
    // coloured by index into in_savingR and written into in_displayR. False (logged, nothing
    // changed) when the pattern cannot be loaded or the gradient is empty. in_regionIdx is unused.
    static constexpr const char* k_initFillOwnerLabel = "MakeUpActivityColourPainting";
    static bool InitFill(int in_regionIdx, const std::string& in_patternPath, std::span<const Colour> in_gradientColour,
                         TextureRegion& in_patternR, TextureRegion& in_savingR, TextureRegion& in_displayR);
    // The packaged image at in_path, resampled to the region's size, over the whole region;
    // held under in_owner while it is read. False (logged) when it cannot be loaded.
    static bool LoadPatternIntoRegion(const std::string& in_path, TextureRegion& io_region, const std::string& in_owner);

private:
    void CreateWorkingTexture(const Character& in_character);
    // Loads the pattern into read region 1 at its size, colours the staging region from it by
    // index and writes the result into the display region.
    void FillFromPattern(Regions in_region, const std::vector<Colour>& in_colours);

    CharacterTextureSet& m_textureSet;
    std::string m_characterName;
    std::string m_label;
    float m_textureScale = 1.0f;
    std::map<std::string, std::string> m_makeUp;
    CustomisableTexture* m_workingTexture = nullptr;     // held under m_label
    CustomisableTexture* m_persistentTexture = nullptr;  // held under m_label
    bool m_saves = false;                                // the record owns a make-up file
    std::vector<Colour> m_defaultLipColour;
    std::vector<Colour> m_defaultBrowColour;
    std::vector<Colour> m_defaultLidColour;
    std::array<TextureRegion*, k_regionCount> m_displayRegions{};
    std::array<TextureRegion*, k_regionCount> m_readRegions1{};
    std::array<TextureRegion*, k_regionCount> m_readRegions2{};
    std::array<TextureRegion*, k_regionCount> m_savingRegions{};
};

} // namespace game
