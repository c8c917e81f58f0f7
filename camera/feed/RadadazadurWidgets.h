#pragma once
// The photo-frame widgets that the post screens and the feed share, the placed sticker, the
// sticker picker's button and the picker's and confirm button's flow actions. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "flow/IFlowAction.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
template <class T> class FieldList;
class RawImage;
class Text;
class Texture;
}

namespace game {

class UISpriteSetter;

// What the post screens answer to their confirm button.
class IFSRadadazadurCreatePost {
public:
    virtual ~IFSRadadazadurCreatePost() = default;
    virtual void ConfirmPost() = 0;
};

// A framed picture.
class UIPhotoFrame : public engine::Component {
public:
    engine::Ref<engine::RawImage> m_image;  // serialised

    static void DescribeFields(engine::FieldList<UIPhotoFrame>& out_fields);
    engine::RawImage* Image() const { return m_image.Get(); }
    // The picture shown, or null.
    std::shared_ptr<engine::Texture> GetTexture() const;
    void SetTexture(std::shared_ptr<engine::Texture> in_texture);
};

// A framed picture with the pictured customer's icon and name.
class UIRadadazadurFrame : public UIPhotoFrame {
public:
    static constexpr const char* k_iconAtlas = "Radadazadur";
    engine::Ref<UISpriteSetter> m_characterIcon;  // serialised
    engine::Ref<engine::Text> m_characterName;    // serialised

    static void DescribeFields(engine::FieldList<UIRadadazadurFrame>& out_fields);
    // -1 (nobody) hides the icon's parent; otherwise "Icon_<name>" and the display name.
    void SetCharacter(int in_character);
};

// Keeps a raw image's texture coordinates so that its texture fills (or fits) the element
// without stretching.
class UIRawImageUVAspectMode final : public engine::Component {
public:
    enum class Mode { Fill = 0, Fit = 1 };
    Mode m_mode = Mode::Fill;               // serialised
    glm::vec2 m_UVOrigin{0.5f, 0.5f};       // serialised: centre of the part shown

    static void DescribeFields(engine::FieldList<UIRawImageUVAspectMode>& out_fields);
    // The texture-coordinate rectangle (x, y, w, h) showing a texture in an element.
    static glm::vec4 ComputeUVRect(Mode in_mode, glm::vec2 in_origin, glm::vec2 in_element, glm::vec2 in_texture);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::RawImage> m_image;
    const engine::Texture* m_texture = nullptr;
    glm::vec2 m_elementSize{0.0f};
};

// A sticker placed on a picture being posted.
class RadadazadurSticker final : public engine::Component {
public:
    static constexpr const char* k_atlas = "Radadazadur";
    // A record of "Metadata/RadadazadurStickersBank".
    struct Data {
        std::string sprite;
        glm::vec2 scaleLimits{0.5f, 2.0f};
        static void DescribeFields(engine::FieldList<Data>& out_fields);
    };
    static constexpr const char* k_bankPath = "Metadata/RadadazadurStickersBank";

    glm::vec2 ScaleLimits{0.5f, 2.0f};

    static void DescribeFields(engine::FieldList<RadadazadurSticker>&) {}
    // The bank's records in order; empty (logged) when the bank is missing or damaged.
    static std::vector<Data> LoadBank();
    void SetSticker(const Data& in_data);
    const std::string& GetSprite() const { return m_sprite; }

private:
    std::string m_sprite;
};

// Adds its sticker to the open image post.
class FARadadazadurAddSticker final : public engine::Component, public IFlowActionMono {
public:
    RadadazadurSticker::Data Sticker;
    bool m_hasSticker = false;

    static void DescribeFields(engine::FieldList<FARadadazadurAddSticker>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

// A button of the sticker picker.
class UIRadadazadurSticker final : public engine::Component {
public:
    static constexpr const char* k_TutorialTrackerPrefix = "RadadazadurStickerButton_";
    static constexpr const char* k_itemCategory = "RadadazadurStickers";

    static void DescribeFields(engine::FieldList<UIRadadazadurSticker>&) {}
    void SetSticker(const RadadazadurSticker::Data& in_data);
};

// Confirms the post of the screen on top.
class FARadadazadurConfirmPost final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FARadadazadurConfirmPost>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UIRawImageUVAspectMode::Mode, Fill, Fit);
