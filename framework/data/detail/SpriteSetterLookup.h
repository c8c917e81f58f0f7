#pragma once
// What both sprite setters share: the effective atlas or key under an override, and the atlas
// of a name for the active scene. Included only inside framework/data.

#include "framework/data/SpriteSetter.h"

#include <memory>
#include <string_view>

namespace game {
class UIAtlasResource;
}

namespace game::detail {

inline std::string_view EffectiveAtlas(const SpriteSetter::IConditionalOverride* in_override, std::string_view in_atlas) {
    return in_override != nullptr && in_override->ShouldOverrideAtlas() ? in_override->GetAtlas() : in_atlas;
}
inline std::string_view EffectiveKey(const SpriteSetter::IConditionalOverride* in_override, std::string_view in_key) {
    return in_override != nullptr && in_override->ShouldOverrideKey() ? in_override->GetKey() : in_key;
}

// The atlas for the active scene (moved to "Global" with in_makeGlobal); null before the global
// director is ready, without TaggedResourceLoadService or when no variant of the atlas exists.
// A missing atlas is logged once per setter (io_reported).
std::shared_ptr<UIAtlasResource> LoadSetterAtlas(std::string_view in_atlas, bool in_makeGlobal, std::string_view in_where,
                                                 bool& io_reported);

} // namespace game::detail
