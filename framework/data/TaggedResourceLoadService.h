#pragma once
// Loads the first existing variant of a packaged asset (the suffixes of ResourceLevelSettings in
// order, the bare name last) and caches master texts, font sets and UI sprite atlases. Atlases
// are cached per scene and let go when their scene is left, unless moved to the "Global" entry.
// A name no variant exists for is remembered in its scene's entry, so a setter that retries
// every frame costs a lookup and never a disk probe. A global service, registered fourth by the
// global director; lives for the whole run. Main thread only.

#include "framework/core/Service.h"
#include "framework/data/AssetBundleService.h"
#include "framework/data/ResourceLevelSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct LocalisedFontResource;
struct LocalisedTextResource;
class UIAtlasResource;

class TaggedResourceLoadService final : public Service {
public:
    static constexpr std::string_view k_globalEntry = "Global";
    static constexpr std::string_view k_uiAtlasFolder = "UIAtlas/";
    using AtlasMap = std::map<std::string, std::shared_ptr<UIAtlasResource>, std::less<>>;

    TaggedResourceLoadService();
    ~TaggedResourceLoadService() override;

    // The master text at the path's first variant (or its ".English" form); null when none. Cached.
    std::shared_ptr<LocalisedTextResource> LoadLocalisedText(std::string_view in_filePath);
    // The same for font sets; a set found under a variant loads its fonts at once.
    std::shared_ptr<LocalisedFontResource> LoadLocalisedFont(std::string_view in_filePath);
    // The atlas "UIAtlas/<name>" (first variant; a split atlas gathers its parts ".0", ".1", ...),
    // from the scene's entry, else from any other entry, else loaded into the scene's entry.
    std::shared_ptr<UIAtlasResource> LoadUIAtlas(std::string_view in_filePath, std::string_view in_sceneName);
    // The atlas of that name in the entry, or null.
    static std::shared_ptr<UIAtlasResource> SearchUIAtlas(std::string_view in_filePath, const AtlasMap& in_atlases);
    // Moves the first scene entry's atlas of that name into "Global", so it survives scene changes.
    void MoveUIAtlasToGlobal(std::string_view in_filePath);
    // Lets every atlas of the scene go and forgets the scene's entry (also its remembered misses).
    void UnloadSceneAtlasResources(std::string_view in_sceneName);
    // The first variant of any resource; not cached.
    template <class T> std::shared_ptr<T> LoadUnmanagedResource(std::string_view in_filePath, std::string_view in_extension) {
        std::string path;
        for (const std::string& suffix : ResourceLevelSettings::GetInstance().Tags()) {
            path.assign(in_filePath).append(suffix);
            if (std::shared_ptr<T> found = AssetBundleService::LoadResource<T>(path, in_extension)) return found;
        }
        return nullptr;
    }
    // Drop the cached objects (holders keep theirs).
    void ClearLocalisedTextCache() { m_localisedTextCache.clear(); }
    void ClearLocalisedFontCache() { m_localisedFontCache.clear(); }

protected:
    void OnUnregister() override;

private:
    // The scene's entry, created when missing.
    AtlasMap& EntryFor(std::string_view in_sceneName);
    static std::vector<std::shared_ptr<engine::Sprite>> LoadAtlasSprites(std::string_view in_name);

    std::map<std::string, std::shared_ptr<LocalisedTextResource>, std::less<>> m_localisedTextCache;
    std::map<std::string, std::shared_ptr<LocalisedFontResource>, std::less<>> m_localisedFontCache;
    // Scene name (or "Global") -> atlas name -> atlas, in the order the entries were made; a null
    // atlas remembers that no variant exists.
    std::vector<std::pair<std::string, AtlasMap>> m_uiAtlasCache;
};

} // namespace game
