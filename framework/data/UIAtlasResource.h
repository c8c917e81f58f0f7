#pragma once
// One loaded UI sprite atlas, possibly gathered from several parts: sprites by name, with the
// first sprite as the answer for a name the atlas lacks. Owned by TaggedResourceLoadService's
// per-scene cache; main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
struct Sprite;
}

namespace game {

class UIAtlasResource {
public:
    // in_sprites must not be empty; names are unique within an atlas, also across its parts.
    explicit UIAtlasResource(std::vector<std::shared_ptr<engine::Sprite>> in_sprites);

    // The sprite of that name, or the first sprite when the name is missing.
    const std::shared_ptr<engine::Sprite>& GetSprite(std::string_view in_key) const;
    std::vector<std::string> GetSpriteList() const;
    // Lets every sprite go and empties the atlas.
    void Destroy();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view in_name) const { return std::hash<std::string_view>{}(in_name); }
    };
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>, NameHash, std::equal_to<>> m_sprites;
    std::vector<std::string> m_order;  // file order, for GetSpriteList
    std::shared_ptr<engine::Sprite> m_fallback;
};

} // namespace game
