#pragma once
// Sets a UI image's sprite (or, without one, a 2D sprite renderer's) from an atlas name and a
// sprite key, resolved through TaggedResourceLoadService for the active scene; screens switch
// pictures with SetSprite. An IConditionalOverride beside it may take over the atlas or the key.
// Retries every frame until a refresh succeeds. A scene component; main thread only.

#include "framework/data/SpriteSetter.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <string>
#include <string_view>

namespace engine {
class Image;
class SpriteRenderer;
} // namespace engine

namespace game {

class UISpriteSetter final : public engine::Component {
public:
    std::string m_atlas;               // serialised
    std::string m_key;                 // serialised
    bool m_allowEmptySettings = false;  // serialised: no refresh at creation
    bool m_makeAtlasGlobal = false;     // serialised: the atlas survives scene changes

    static void DescribeFields(engine::FieldList<UISpriteSetter>& out_fields);

    // Stores a new key, tells the override and refreshes; nothing when the key is the current one.
    void SetSprite(std::string_view in_key);
    // Sets the picture; false (the picture left as it is) until the global director is ready and
    // the service, the atlas and an image or renderer are there.
    bool Refresh();
    // Shows or hides the UI image, or else the sprite renderer.
    void ShowSprite(bool in_show);
    std::string_view GetEffectiveAtlas() const;
    std::string_view GetEffectiveKey() const;
    // Looks up the image, the sprite renderer and the override on the same object.
    void FindComponents();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    engine::Ref<SpriteSetter::IConditionalOverride> m_conditionalOverride;
    bool m_componentsFound = false;
    bool m_isInitialised = false;
    bool m_missingReported = false;  // a missing atlas is logged once
};

} // namespace game
