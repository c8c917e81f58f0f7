#pragma once
// Sets a 2D sprite renderer's sprite from an atlas name and a sprite key, resolved through
// TaggedResourceLoadService for the active scene. Another component on the object may take
// over the atlas or the key under a condition (IConditionalOverride). Until a refresh succeeds
// (global director ready, service present, atlas and renderer found) it retries every frame;
// afterwards it changes its picture only on SetSprite or Refresh. A scene component; main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <string>
#include <string_view>

namespace engine {
class SpriteRenderer;
}

namespace game {

class SpriteSetter final : public engine::Component {
public:
    // A component beside a setter that may replace its atlas or its key.
    class IConditionalOverride {
    public:
        virtual ~IConditionalOverride() = default;
        virtual std::string_view GetAtlas() const = 0;
        virtual std::string_view GetKey() const = 0;
        virtual bool ShouldOverrideAtlas() const = 0;
        virtual bool ShouldOverrideKey() const = 0;
        // Told when the setter's own key changes.
        virtual void OnKeyChanged(std::string_view in_key) = 0;
        // Declared for atlas changes; the setters never call it.
        virtual void OnAtlasChanged(std::string_view in_atlas) = 0;
        // Hands the override its SpriteSetter at creation.
        virtual void SetSpriteSetter(SpriteSetter* in_spriteSetter) = 0;
    };

    std::string m_atlas;  // serialised
    std::string m_key;    // serialised

    static void DescribeFields(engine::FieldList<SpriteSetter>& out_fields);

    // Stores a new key, tells the override and refreshes; nothing when the key is the current one.
    void SetSprite(std::string_view in_key);
    // Sets the renderer's sprite; false (the picture left as it is) until the global director is
    // ready and the service, the atlas and the renderer are there.
    bool Refresh();
    void ShowSprite(bool in_show);
    std::string_view GetEffectiveAtlas() const;
    std::string_view GetEffectiveKey() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    engine::Ref<IConditionalOverride> m_conditionalOverride;
    bool m_isInitialised = false;
    bool m_missingReported = false;  // a missing atlas is logged once
};

} // namespace game
