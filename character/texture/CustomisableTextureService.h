#pragma once
// The one place where customisable textures are created, shared and freed. Textures are cached
// by cache id (their Name); every object that keeps one alive registers an owner label on it
// (its class name plus a per-class serial, see NextOwnerLabel), and a texture whose last label
// goes is destroyed at once. Every modified texture is uploaded once per frame, after all other
// updates (ServiceLateUpdate). It also reads rig atlas texts and turns each page into a texture
// with one region per atlas region.
//
// The global director registers it as a global service for the whole run; a few scenes
// register an empty scene-local instance. Main thread only.

#include "character/texture/CustomisableTexture.h"

#include "framework/core/Service.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CustomisableTextureService final : public Service {
public:
    // Atlas header values: declared with their values, read but not interpreted.
    enum class Format { Alpha = 0, Intensity = 1, LuminanceAlpha = 2, RGB565 = 3, RGBA4444 = 4, RGB888 = 5, RGBA8888 = 6 };
    enum class TextureFilter {
        Nearest = 0, Linear = 1, MipMap = 2, MipMapNearestNearest = 3, MipMapLinearNearest = 4,
        MipMapNearestLinear = 5, MipMapLinearLinear = 6
    };
    enum class TextureWrap { MirroredRepeat = 0, ClampToEdge = 1, Repeat = 2 };

    // One cache entry: the texture (owned) and the labels keeping it alive.
    class TextureInfo {
    public:
        explicit TextureInfo(std::unique_ptr<CustomisableTexture> in_texture) : Tex(std::move(in_texture)) {}
        bool AddOwner(const std::string& in_owner) { return Owner.insert(in_owner).second; }
        bool RemoveOwner(const std::string& in_owner) { return Owner.erase(in_owner) > 0; }
        int GetReferenceCount() const { return static_cast<int>(Owner.size()); }
        std::string GetReferencesAsString() const;

        std::unique_ptr<CustomisableTexture> Tex;
        std::set<std::string> Owner;
    };

    // Maps an atlas region name to the name the region gets.
    using RegionNamer = std::function<std::string(const std::string&)>;

    CustomisableTextureService() = default;

    // An owner label unique in this run: in_className followed by the class's next serial.
    static std::string NextOwnerLabel(std::string_view in_className);

    // ---- Create or load (the cached texture with in_owner added, else a new one) ----------
    // Blank, no persistence.
    CustomisableTexture* CreateOrLoadCustomisableTexture(const std::string& in_owner, const std::string& in_cacheId,
                                                         int in_w, int in_h, std::optional<Colour32> in_colour);
    // Blank, loading and saving in_persistencePath.
    CustomisableTexture* CreateOrLoadCustomisableTexture(const std::string& in_owner, int in_w, int in_h,
                                                         const std::string& in_cacheId,
                                                         const std::string& in_persistencePath,
                                                         std::optional<Colour32> in_colour);
    // From the saved PNG when present, else the packaged source.
    CustomisableTexture* CreateOrLoadCustomisableTexture(const std::string& in_owner, const std::string& in_cacheId,
                                                         const std::string& in_sourcePath,
                                                         const std::string& in_persistencePath,
                                                         CustomisableTexture::AccessType in_access);
    // One texture per page of the rig atlas text in_path (".txt", the engine's atlas format), in
    // file order; regions keep the atlas convention (y from the top, rig false). Empty, logged,
    // when the atlas is missing or malformed.
    std::vector<CustomisableTexture*> CreateOrLoadRigAtlasBasedCustomisableTextures(
        const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
        const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
        CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer = {});

    // ---- Cache and owners -----------------------------------------------------------------
    // The cached texture, or null; owners unchanged.
    CustomisableTexture* TryGetTexture(const std::string& in_uniqueId) const;
    bool AddTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner);
    bool AddFirstTextureReference(std::unique_ptr<CustomisableTexture> in_texture, const std::string& in_owner);
    // Removes the label, then destroys every texture left without owners.
    bool RemoveTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner);
    // The label off every texture, then the unload pass; answers the number of entries visited.
    int RemoveAllTextureReferencesForOwner(const std::string& in_owner);
    void UnloadUnusedTextures();
    // The labels on a cached texture (empty when not cached).
    const std::set<std::string>* GetOwners(const std::string& in_cacheId) const;
    int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
    void DebugPrint() const {}

    // Uploads every modified texture once; called by the director after every frame.
    void ServiceLateUpdate() override;

protected:
    void OnCompleteInitialisation() override {}

private:
    CustomisableTexture* Adopt(std::unique_ptr<CustomisableTexture> in_texture, const std::string& in_owner);
    TextureInfo* Find(const std::string& in_cacheId);
    const TextureInfo* Find(const std::string& in_cacheId) const;
    std::vector<CustomisableTexture*> CreateCustomisableTexturesFromRigAtlas(
        const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
        const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
        CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer);

    // Insertion order; few entries, so a linear search serves.
    std::vector<std::pair<std::string, TextureInfo>> m_textures;
};

} // namespace game
