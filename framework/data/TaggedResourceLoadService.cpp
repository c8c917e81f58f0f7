/*
 * Finds tagged variants of texts, font sets and sprite atlases and keeps what it found. Texts and
 * fonts go through FindTagged into one map each, where only successes are stored. Atlases go
 * through LoadUIAtlas, which asks the scene's own entry, then the other entries, then the asset
 * bundles, and stores misses too. An atlas leaves the cache through UnloadSceneAtlasResources or
 * OnUnregister, which empty it first, while MoveUIAtlasToGlobal takes it out of a scene's reach.
 */
#include "framework/data/TaggedResourceLoadService.h"

#include "framework/data/JsonUtils.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/LocalisedTextResource.h"
#include "framework/data/UIAtlasResource.h"

#include "engine/render/Sprite.h"

#include <algorithm>

namespace game {
namespace {

// The first variant of a JSON resource, and whether it was a variant (not the English fallback).
template <class R> std::pair<std::shared_ptr<R>, bool> FindTagged(std::string_view in_filePath) {
    // One buffer is refilled for each candidate path, and the order of the tags decides which
    // variant wins.
    std::string path;
    for (const std::string& suffix : ResourceLevelSettings::GetInstance().Tags()) {
        path.assign(in_filePath).append(suffix);
        if (std::optional<R> found = JsonUtils::ParseJsonFileFromAsset<R>(path)) {
            return {std::make_shared<R>(std::move(*found)), true};
        }
    }
    // Reached only when no suffix gave a result; the false in the pair lets LoadLocalisedFont put
    // off loading the fallback's fonts.
    path.assign(in_filePath).append(".").append(ExtendedTaggedResources::k_defaultLanguageTag);
    if (std::optional<R> found = JsonUtils::ParseJsonFileFromAsset<R>(path)) return {std::make_shared<R>(std::move(*found)), false};
    return {nullptr, false};
}

} // namespace

TaggedResourceLoadService::TaggedResourceLoadService() = default;
TaggedResourceLoadService::~TaggedResourceLoadService() = default;

std::shared_ptr<LocalisedTextResource> TaggedResourceLoadService::LoadLocalisedText(std::string_view in_filePath) {
    if (auto cached = m_localisedTextCache.find(in_filePath); cached != m_localisedTextCache.end()) return cached->second;
    std::shared_ptr<LocalisedTextResource> found = FindTagged<LocalisedTextResource>(in_filePath).first;
    // A miss is not stored, so the next call for the same path searches all the variants again.
    if (found != nullptr) m_localisedTextCache.emplace(std::string(in_filePath), found);
    return found;
}

std::shared_ptr<LocalisedFontResource> TaggedResourceLoadService::LoadLocalisedFont(std::string_view in_filePath) {
    if (auto cached = m_localisedFontCache.find(in_filePath); cached != m_localisedFontCache.end()) return cached->second;
    auto [found, isVariant] = FindTagged<LocalisedFontResource>(in_filePath);
    if (found == nullptr) return nullptr;
    // A variant's fonts load at once; the English fallback's on first use.
    if (isVariant) found->CacheFonts();
    // Stored after CacheFonts, so a variant's set enters the cache with that call already made.
    m_localisedFontCache.emplace(std::string(in_filePath), found);
    return found;
}

// Searches linearly by name and appends an empty entry when there is none. The reference points
// into a vector: adding or erasing an entry can invalidate it, so don't hold it across another
// EntryFor call.
TaggedResourceLoadService::AtlasMap& TaggedResourceLoadService::EntryFor(std::string_view in_sceneName) {
    for (auto& [scene, atlases] : m_uiAtlasCache) {
        if (scene == in_sceneName) return atlases;
    }
    return m_uiAtlasCache.emplace_back(std::string(in_sceneName), AtlasMap{}).second;
}

std::shared_ptr<UIAtlasResource> TaggedResourceLoadService::SearchUIAtlas(std::string_view in_filePath, const AtlasMap& in_atlases) {
    const auto found = in_atlases.find(in_filePath);
    return found != in_atlases.end() ? found->second : nullptr;
}

std::shared_ptr<UIAtlasResource> TaggedResourceLoadService::LoadUIAtlas(std::string_view in_filePath, std::string_view in_sceneName) {
    AtlasMap& sceneEntry = EntryFor(in_sceneName);
    const auto own = sceneEntry.find(in_filePath);
    // A null atlas here is a remembered miss. It doesn't end the call yet, since another scene may
    // have loaded the atlas in the meantime.
    if (own != sceneEntry.end() && own->second != nullptr) return own->second;
    for (const auto& [scene, atlases] : m_uiAtlasCache) {
        if (scene == in_sceneName) continue;
        // The atlas stays in the entry that loaded it and is not copied into this scene's, so its
        // lifetime follows that other entry.
        if (std::shared_ptr<UIAtlasResource> found = SearchUIAtlas(in_filePath, atlases)) return found;
    }
    if (own != sceneEntry.end()) return nullptr;  // remembered: no variant exists

    std::vector<std::shared_ptr<engine::Sprite>> sprites = LoadAtlasSprites(in_filePath);
    std::shared_ptr<UIAtlasResource> atlas = sprites.empty() ? nullptr : std::make_shared<UIAtlasResource>(std::move(sprites));
    // Null is stored as well. A first request for a missing name probes the bundles and leaves a
    // null; the second finds it, scans the other entries and stops before loading.
    sceneEntry.emplace(std::string(in_filePath), atlas);
    return atlas;
}

// Returns the sprites of the first suffix that yields any, whole or split, so sprites of different
// variants never mix. If parts ".0" and ".1" have sprites and ".2" has none, the result is ".0"
// followed by ".1", and a later ".3" is not tried.
std::vector<std::shared_ptr<engine::Sprite>> TaggedResourceLoadService::LoadAtlasSprites(std::string_view in_name) {
    std::string base;
    std::string part;
    for (const std::string& suffix : ResourceLevelSettings::GetInstance().Tags()) {
        base.assign(k_uiAtlasFolder).append(in_name).append(suffix);
        std::vector<std::shared_ptr<engine::Sprite>> sprites = AssetBundleService::LoadAllResources<engine::Sprite>(base, ".png");
        if (sprites.empty()) {
            // A split atlas: parts ".0", ".1", ... up to the first part that yields nothing.
            for (int index = 0;; ++index) {
                part.assign(base).append(".").append(std::to_string(index));
                std::vector<std::shared_ptr<engine::Sprite>> partSprites =
                    AssetBundleService::LoadAllResources<engine::Sprite>(part, ".png");
                if (partSprites.empty()) break;
                sprites.insert(sprites.end(), partSprites.begin(), partSprites.end());
            }
        }
        if (!sprites.empty()) return sprites;
    }
    return {};
}

void TaggedResourceLoadService::MoveUIAtlasToGlobal(std::string_view in_filePath) {
    // Fetched before the loop because creating the entry may reallocate m_uiAtlasCache, which must
    // not happen while it is being iterated.
    AtlasMap& global = EntryFor(k_globalEntry);
    for (auto& [scene, atlases] : m_uiAtlasCache) {
        if (scene == k_globalEntry) continue;
        const auto found = atlases.find(in_filePath);
        if (found == atlases.end() || found->second == nullptr) continue;
        // Assignment through the index also replaces a remembered miss in the global entry, which
        // emplace would leave in place.
        global[std::string(in_filePath)] = std::move(found->second);
        atlases.erase(found);
        return;
    }
}

void TaggedResourceLoadService::UnloadSceneAtlasResources(std::string_view in_sceneName) {
    if (in_sceneName == k_globalEntry) return;  // "Global" lives until the service ends
    const auto entry = std::find_if(m_uiAtlasCache.begin(), m_uiAtlasCache.end(),
                                    [&](const auto& in_entry) { return in_entry.first == in_sceneName; });
    if (entry == m_uiAtlasCache.end()) return;
    // Dropping the pointers alone would keep the sprites alive for as long as someone holds the
    // atlas. Destroy empties the shared object itself, so those holders see an empty atlas.
    for (auto& [name, atlas] : entry->second) {
        if (atlas != nullptr) atlas->Destroy();
    }
    m_uiAtlasCache.erase(entry);
}

// Unlike a scene unload, this empties the global entry too. Texts and fonts are only released, so
// anyone still holding one keeps it intact.
void TaggedResourceLoadService::OnUnregister() {
    m_localisedTextCache.clear();
    m_localisedFontCache.clear();
    for (auto& [scene, atlases] : m_uiAtlasCache) {
        for (auto& [name, atlas] : atlases) {
            if (atlas != nullptr) atlas->Destroy();
        }
    }
    m_uiAtlasCache.clear();
}

} // namespace game
