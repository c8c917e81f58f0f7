/*
 * Prepares, fills and saves the make-up of one character across three sets of regions: the atlas
 * regions on show, read regions in a working texture and staging regions in a persistent one. The
 * constructor finds the display regions and lays out the others, then ApplyLoadedTexture brings
 * display and staging into step, in a direction that depends on whether a saved image was loaded.
 * Swap items take a separate path: AddMakeUp overwrites atlas regions directly and records the
 * item per slot key, from which CreateData rebuilds the record. A slot missing from the rig leaves
 * null at its index in the region arrays, so users of these pointers check them first.
 */
#include "character/makeup/CharacterMakeUp.h"

#include "character/model/ItemLookups.h"
#include "character/makeup/MakeUpRegionLayout.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"

#include <cmath>
#include <set>

namespace game {

namespace {

// Does no range check; RegionOf tests the value before it gets here.
constexpr std::size_t Index(CharacterMakeUp::Regions in_region) { return static_cast<std::size_t>(in_region); }

// Can be null, which the callers test before use.
CustomisableTextureService* TextureService() { return GlobalDirector::Service<CustomisableTextureService>(); }

// The asset name with a capital first letter; empty for a value that names no customer.
std::string CapitalisedName(Characters in_character) {
    if (in_character <= Characters::NONE || in_character >= Characters::COUNT) return {};
    std::string name = CharacterUtils::CharacterToName(in_character);
    // toupper is undefined for negative values, so the char goes through unsigned char first.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string AssetName(Characters in_character) {
    if (in_character <= Characters::NONE || in_character >= Characters::COUNT) return {};
    return CharacterUtils::CharacterToName(in_character);
}

std::vector<Colour> GradientColours(const std::string& in_name) {
    const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_name);
    if (gradient == nullptr || gradient->Colors().empty()) {
        engine::Log::Warning("CharacterMakeUp::CharacterMakeUp", "no gradient '{}'; its regions start transparent", in_name);
        // An empty list is the signal for InitFill to leave the region alone.
        return {};
    }
    return {gradient->Colors().begin(), gradient->Colors().end()};
}

} // namespace

// ---- Names --------------------------------------------------------------------------------------

std::string CharacterMakeUp::GetPatternPath(Regions in_region, std::string_view in_characterName) {
    const std::string name(in_characterName);
    switch (in_region) {
        case Regions::LIP_TOP: return "CharacterTextures/" + name + "/lip_top.bytes";
        case Regions::LIP_BOTTOM: return "CharacterTextures/" + name + "/lip_bottom.bytes";
        case Regions::EYEBROW_LEFT: return "CharacterTextures/" + name + "/eyebrow_left.bytes";
        case Regions::EYEBROW_RIGHT: return "CharacterTextures/" + name + "/eyebrow_right.bytes";
        case Regions::EYELID_LEFT: return "CharacterTextures/makeup/eyelid/eyelid_" + name + "_left.bytes";
        case Regions::EYELID_RIGHT: return "CharacterTextures/makeup/eyelid/eyelid_" + name + "_right.bytes";
        default: return {};
    }
}

// An asset name "abc" gives "LipsAbc"; the empty name is passed on bare, so that no lookup runs on
// the prefix alone.
std::string CharacterMakeUp::GetLipGradientName(Characters in_character) {
    const std::string name = CapitalisedName(in_character);
    return name.empty() ? name : "Lips" + name;
}

std::string CharacterMakeUp::GetLidGradientName(Characters in_character) {
    const std::string name = CapitalisedName(in_character);
    return name.empty() ? name : "Lids" + name;
}

std::string CharacterMakeUp::GetBrowGradientName(Characters in_character) {
    const std::string name = CapitalisedName(in_character);
    return name.empty() ? name : "Brows" + name;
}

// The same scheme with a suffix: "abc" gives "LidsAbcNatural".
std::string CharacterMakeUp::GetLidEraserGradientName(Characters in_character) {
    const std::string name = CapitalisedName(in_character);
    return name.empty() ? name : "Lids" + name + "Natural";
}

std::string CharacterMakeUp::GetBaseEyelinerName(Characters in_character) {
    const std::string name = AssetName(in_character);
    return name.empty() ? name : name + "_eyeliner_base";
}

std::string CharacterMakeUp::GetEyelashName(Characters in_character) {
    const std::string name = AssetName(in_character);
    return name.empty() ? name : name + "_lash";
}

// ---- Construction -------------------------------------------------------------------------------

CharacterMakeUp::CharacterMakeUp(const Character& in_character, CharacterTextureSet& in_textureSet)
    : m_textureSet(in_textureSet), m_characterName(AssetName(in_character.GetChar())),
      m_label(CustomisableTextureService::NextOwnerLabel("CharacterMakeUp")),
      m_textureScale(k_textureScaleForResourceLevel[in_textureSet.GetResourceLevel() == 1 ? 1 : 0]) {
    // A missing gradient only costs its own regions their default colour; construction goes on.
    m_defaultLipColour = GradientColours(GetLipGradientName(in_character.GetChar()));
    m_defaultLidColour = GradientColours(GetLidGradientName(in_character.GetChar()));
    m_defaultBrowColour = GradientColours(GetBrowGradientName(in_character.GetChar()));
    CreateWorkingTexture(in_character);
}

CharacterMakeUp::~CharacterMakeUp() { UnloadTextures(); }

void CharacterMakeUp::CreateWorkingTexture(const Character& in_character) {
    // One entry per region, in enum order. A slot the rig lacks keeps its default entry, so that
    // the indices of sizes, places and the region arrays still agree.
    std::vector<MakeUpRegionSize> sizes(k_regionCount);
    for (std::size_t i = 0; i < k_regionCount; ++i) {
        m_displayRegions[i] = m_textureSet.FindRegion(k_regionNames[i]);
        if (m_displayRegions[i] == nullptr) {
            engine::Log::Warning("CharacterMakeUp::CreateWorkingTexture", "the rig of '{}' has no region for slot '{}'; that make-up is not shown",
                                 m_characterName, k_regionNames[i]);
            continue;
        }
        sizes[i] = {{m_displayRegions[i]->w, m_displayRegions[i]->h}, k_regionMultipleReadsRequired[i]};
    }
    // Level 1 gives 1.0 * 1024 = 1024 and level 0 gives 0.5 * 1024 = 512. Both textures are square
    // and share this size, and the packing works within it.
    const int size = static_cast<int>(std::floor(m_textureScale * static_cast<float>(k_standardWorkingTexWidth)));
    CustomisableTextureService* service = TextureService();
    // Without the service both textures and their regions stay null; ApplyLoadedTexture and
    // SaveTexture then do nothing.
    if (service == nullptr) return;
    m_workingTexture = service->CreateOrLoadCustomisableTexture(m_label, "MakeUpWorking_" + m_characterName, size, size, Colour32{0, 0, 0, 0});
    // A read-only template has no make-up file: its staging texture lives in memory only, under
    // an id of its own, so that nothing is read from or written to a shared file.
    const std::string persistence = Character::GetMakeUpTexturePersistenceFileName(in_character);
    // Also decides whether SaveTexture may write, so a template without a file is never saved.
    m_saves = !persistence.empty();
    const std::string cacheId = m_saves ? persistence + ".png" : "MakeUpDefault_" + m_characterName;
    m_persistentTexture =
        service->CreateOrLoadCustomisableTexture(m_label, size, size, cacheId, m_saves ? cacheId : std::string(), Colour32{0, 0, 0, 0});

    const std::vector<MakeUpRegionPlaces> places = PackMakeUpRegions(sizes, size);
    for (std::size_t i = 0; i < k_regionCount; ++i) {
        const TextureRegion* display = m_displayRegions[i];
        if (display == nullptr) continue;
        const MakeUpRegionPlaces& place = places[i];
        // The rectangle holds x, y, width and height in its x, y, z and w. Names derive from the
        // display region's name plus a suffix, which keeps the two read regions of one slot apart
        // inside the working texture.
        auto create = [&](CustomisableTexture& io_texture, const glm::ivec4& in_rect, const char* in_suffix, bool in_rig) {
            TextureRegion* region = io_texture.CreateOrGetRegion(in_rect.x, in_rect.y, in_rect.z, in_rect.w, display->name + in_suffix, false);
            region->rig = in_rig;
            return region;
        };
        m_readRegions1[i] = create(*m_workingTexture, place.m_read1, "Read1", true);
        // Regions that were given no second place keep null here, which GetReadRegion2 passes on.
        if (place.m_read2) m_readRegions2[i] = create(*m_workingTexture, *place.m_read2, "Read2", true);
        m_savingRegions[i] = create(*m_persistentTexture, place.m_staging, "Staging", false);
        // Only reported: the regions exist already and are kept. On a 512 texture, x 480 with
        // width 40 ends at 520 and is logged.
        if (place.m_read1.x + place.m_read1.z > size || place.m_staging.x + place.m_staging.z > size) {
            engine::Log::Warning("CharacterMakeUp::CreateWorkingTexture", "region '{}' does not fit a {}x{} make-up texture; it is cut off",
                                 display->name, size, size);
        }
    }
}

// ---- Texture-swap items -------------------------------------------------------------------------

bool CharacterMakeUp::ApplyData(const Data* in_data) {
    if (in_data == nullptr) return true;
    for (const std::string& id : in_data->MakeUp) {
        // One bad id does not stop the rest. An id listed twice also ends here, as AddMakeUp
        // refuses the second one.
        if (!AddMakeUp(id)) engine::Log::Warning("CharacterMakeUp::ApplyData", "saved make-up '{}' of '{}' is not applied", id, m_characterName);
    }
    return true;
}

bool CharacterMakeUp::AddMakeUp(const std::string& in_makeUp) {
    // The map is keyed by slot, so the id is searched among the values; an item covering several
    // slots appears there several times.
    for (const auto& [key, id] : m_makeUp) {
        if (id == in_makeUp) return false;
    }
    engine::World* world = engine::World::Current();
    const MakeUpItemLookup* lookup = world != nullptr ? world->GetContext().Find<MakeUpItemLookup>() : nullptr;
    std::optional<std::vector<MakeUpSwapSlot>> slots;
    if (lookup != nullptr && lookup->m_findSwapItem) slots = lookup->m_findSwapItem(in_makeUp);
    // No world, no lookup, no search function and an unknown id all end here, before a region is
    // touched. An item with an empty slot list passes and counts as applied, but leaves no entry
    // in the map.
    if (!slots) {
        engine::Log::Warning("CharacterMakeUp::AddMakeUp", "the make-up bank has no item '{}'; nothing applied", in_makeUp);
        return false;
    }
    for (const MakeUpSwapSlot& slot : *slots) {
        m_textureSet.OverwriteRegion(slot.m_attachment, slot.m_image);
        // A later item on the same key replaces the earlier id. An item that has lost all its keys
        // drops out of CreateData and can be added again.
        m_makeUp[slot.m_key] = in_makeUp;
    }
    return true;
}

CharacterMakeUp::Data CharacterMakeUp::CreateData() const {
    Data data;
    std::set<std::string> seen;
    for (const auto& [key, id] : m_makeUp) {
        // An item with two slots has two entries but is listed once. The list follows the order of
        // the slot keys, not the order in which the items were applied.
        if (seen.insert(id).second) data.MakeUp.push_back(id);
    }
    return data;
}

// ---- Painted regions ----------------------------------------------------------------------------

void CharacterMakeUp::ApplyLoadedTexture() {
    if (m_persistentTexture == nullptr) return;
    // A saved image was loaded, so staging is the source and all fourteen regions are copied to
    // the display. The patterns and default gradients are not used on this path.
    if (m_persistentTexture->GetInstantiation() == CustomisableTexture::InstantiationType::PERSISTENCE) {
        for (std::size_t i = 0; i < k_regionCount; ++i) {
            TextureRegion* display = m_displayRegions[i];
            TextureRegion* staging = m_savingRegions[i];
            if (display == nullptr || staging == nullptr) continue;
            // The target's sub-region is set to its full rectangle before the copy; the other
            // branch does the same with staging as the target.
            display->SetSubRegion(0, 0, display->w, display->h);
            display->CopyFrom(*staging);
            staging->DiscardWorkArray();
        }
        return;
    }
    // Nothing saved: regions 6 to 13, from eyeshadow on, have no pattern, so their atlas art is
    // copied into staging. Without this a later SaveTexture would store them transparent, and the
    // next load would copy that emptiness over the display.
    for (std::size_t i = Index(Regions::EYESHADOW_LEFT); i < k_regionCount; ++i) {
        TextureRegion* display = m_displayRegions[i];
        TextureRegion* staging = m_savingRegions[i];
        if (display == nullptr || staging == nullptr) continue;
        staging->SetSubRegion(0, 0, staging->w, staging->h);
        staging->CopyFrom(*display);
        display->DiscardWorkArray();
    }
    // Regions 0 to 5 get staging and display from pattern and gradient instead. The two sides of a
    // pair share a gradient but have their own pattern.
    FillFromPattern(Regions::LIP_TOP, m_defaultLipColour);
    FillFromPattern(Regions::LIP_BOTTOM, m_defaultLipColour);
    FillFromPattern(Regions::EYEBROW_LEFT, m_defaultBrowColour);
    FillFromPattern(Regions::EYEBROW_RIGHT, m_defaultBrowColour);
    FillFromPattern(Regions::EYELID_LEFT, m_defaultLidColour);
    FillFromPattern(Regions::EYELID_RIGHT, m_defaultLidColour);
}

void CharacterMakeUp::FillFromPattern(Regions in_region, const std::vector<Colour>& in_colours) {
    const std::size_t i = Index(in_region);
    // InitFill takes references, so all three regions must exist. They are null for a slot the rig
    // lacks.
    if (m_readRegions1[i] == nullptr || m_savingRegions[i] == nullptr || m_displayRegions[i] == nullptr) return;
    InitFill(static_cast<int>(i), GetPatternPath(in_region, m_characterName), in_colours, *m_readRegions1[i], *m_savingRegions[i],
             *m_displayRegions[i]);
}

bool CharacterMakeUp::LoadPatternIntoRegion(const std::string& in_path, TextureRegion& io_region, const std::string& in_owner) {
    CustomisableTextureService* service = TextureService();
    if (service == nullptr) return false;
    CustomisableTexture* image = service->CreateOrLoadCustomisableTexture(in_owner, in_path, in_path, "", CustomisableTexture::AccessType::READ_WRITE);
    // A non-null texture is not proof of success: only one instantiated from its source image
    // holds the pattern.
    const bool loaded = image != nullptr && image->GetInstantiation() == CustomisableTexture::InstantiationType::SOURCE;
    if (!loaded) {
        engine::Log::Warning("CharacterMakeUp::LoadPatternIntoRegion", "pattern '{}' cannot be loaded; region '{}' stays as it is", in_path,
                             io_region.name);
    } else {
        // The blit receives bare pixels without a size, so the image must match the region
        // exactly: a 200x80 pattern for a 100x40 region is first resampled to 100x40. The
        // resampling changes the image itself, which is why it is requested as READ_WRITE.
        if (image->w() != io_region.w || image->h() != io_region.h) image->ResampleTextureWithSize(io_region.w, io_region.h);
        io_region.BlitTextureToFullRegion(image->GetPixels32());
    }
    // Runs after a failed load too, since a texture that was returned is held under the label
    // either way. It has to follow the blit, which still reads the pixels.
    if (image != nullptr) service->RemoveTextureReference(image, in_owner);
    return loaded;
}

bool CharacterMakeUp::InitFill(int /*in_regionIdx*/, const std::string& in_patternPath, std::span<const Colour> in_gradientColour,
                               TextureRegion& in_patternR, TextureRegion& in_savingR, TextureRegion& in_displayR) {
    // The gradient is tested first, so an empty one costs no image load. On either failure staging
    // and display have not been touched yet.
    if (in_gradientColour.empty() || !LoadPatternIntoRegion(in_patternPath, in_patternR, k_initFillOwnerLabel)) return false;
    // Both work regions are prepared before the fill, which reads the pattern and writes staging.
    in_patternR.PrepareDefaultWorkRegion();
    in_savingR.PrepareDefaultWorkRegion();
    in_savingR.ColorIndexedFill(in_patternR, in_gradientColour);
    // Pushed before the display copies from staging, so that the persistent texture and the atlas
    // end up with the same colours.
    in_savingR.PushWorkArray(false);
    // The display region's rectangle, its top-based y turned into the texture's rows.
    in_displayR.SetSubRegion(0, 0, in_displayR.w, in_displayR.h);
    in_displayR.CopyFrom(in_savingR);
    // Dropped only after the copy, the last step that needs the two regions.
    in_savingR.DiscardWorkArray();
    in_patternR.DiscardWorkArray();
    return true;
}

// ---- Textures -----------------------------------------------------------------------------------

namespace {

// Lets through 0 to 13 only. Index converts to an unsigned type, so a negative value would
// otherwise become a huge index.
TextureRegion* RegionOf(const std::array<TextureRegion*, CharacterMakeUp::k_regionCount>& in_regions, CharacterMakeUp::Regions in_region) {
    return in_region >= CharacterMakeUp::Regions::LIP_TOP && in_region < CharacterMakeUp::Regions::COUNT ? in_regions[Index(in_region)]
                                                                                                          : nullptr;
}

} // namespace

TextureRegion* CharacterMakeUp::GetDisplayRegion(Regions in_region) const { return RegionOf(m_displayRegions, in_region); }
TextureRegion* CharacterMakeUp::GetReadRegion1(Regions in_region) const { return RegionOf(m_readRegions1, in_region); }
TextureRegion* CharacterMakeUp::GetReadRegion2(Regions in_region) const { return RegionOf(m_readRegions2, in_region); }
TextureRegion* CharacterMakeUp::GetSavingRegion(Regions in_region) const { return RegionOf(m_savingRegions, in_region); }

bool CharacterMakeUp::SaveTexture() {
    // The pointer is null once UnloadTextures has run, so painted make-up has to be saved before
    // that.
    if (m_persistentTexture == nullptr || !m_saves) return false;
    return m_persistentTexture->SavePersistentTexture();
}

// Puts a second owner on both textures, so they stay held when UnloadTextures drops this layer's
// own label. Whoever passes the label has to remove it again. The pointers in this object are
// cleared all the same.
void CharacterMakeUp::AddReferenceToTextures(const std::string& in_label) {
    CustomisableTextureService* service = TextureService();
    if (service == nullptr) return;
    for (CustomisableTexture* texture : {m_workingTexture, m_persistentTexture}) {
        if (texture != nullptr) service->AddTextureReference(texture, in_label);
    }
}

// Acts on the shared cache entries themselves, so other owners of these textures see the reduced
// version as well.
void CharacterMakeUp::ReduceTextures() {
    for (CustomisableTexture* texture : {m_workingTexture, m_persistentTexture}) {
        if (texture != nullptr) texture->ConvertToHalfSizeReadOnly();
    }
}

void CharacterMakeUp::UnloadTextures() {
    // Skipped when the service is already gone, for instance at shutdown; the pointers below are
    // cleared regardless. A second call is harmless, which the destructor relies on after an
    // explicit unload.
    if (CustomisableTextureService* service = TextureService()) service->RemoveAllTextureReferencesForOwner(m_label);
    m_workingTexture = nullptr;
    m_persistentTexture = nullptr;
    // These regions belong to the two textures and must not be used once the label is dropped. The
    // display regions belong to the atlas set and are kept, and so are the applied items, so
    // CreateData still works after unloading.
    m_readRegions1.fill(nullptr);
    m_readRegions2.fill(nullptr);
    m_savingRegions.fill(nullptr);
}

} // namespace game
