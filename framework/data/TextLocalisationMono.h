#pragma once
// The label component of UI texts: shows the localised text of a key, formatted with
// parameters, in the font of its font type, and keeps trying every frame until the global
// services exist. Sits beside an engine::Text label on a RectTransform object. A scene
// component; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
class Text;
enum class FontStyle;
} // namespace engine

namespace game {

class TextLocalisationMono final : public engine::Component {
public:
    // Raised by MarkAllDirty: every label applies its font and text again on its next frame.
    static inline int m_currentGeneration = 0;

    std::string m_key;   // serialised, or set by SetText
    std::string m_font;  // serialised: the font type

    static void DescribeFields(engine::FieldList<TextLocalisationMono>& out_fields);

    // Shows the key's text, formatted with the parameters when some are given; false until the
    // global director is ready and LocalisationService exists. The key and parameters asked for
    // before then are kept and shown by the frame retries.
    bool SetText(std::string_view in_key, std::span<const std::string> in_params = {});
    bool SetParams(std::span<const std::string> in_params);
    // Gives the label the font of the type; false (the current font kept) until the services and
    // a font of that type are there.
    bool SetFont(std::string_view in_font);
    // Adds the style flags (bold, italic) to the label's; ResetFontStyle makes it normal.
    void AddFontStyle(engine::FontStyle in_style);
    void ResetFontStyle();
    glm::vec4 GetTextColour() const;
    void SetColour(const glm::vec4& in_colour);
    engine::RectTransform* GetUIRect() const;
    // Width and height of the label's rendered text; GetTextExtentSize is half of it.
    glm::vec2 GetTextAreaSize() const;
    glm::vec2 GetTextExtentSize() const { return GetTextAreaSize() * 0.5f; }
    static void MarkAllDirty() { ++m_currentGeneration; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Text* FindLabel();

    engine::Ref<engine::Text> m_label;
    std::optional<std::vector<std::string>> m_lastParams;
    std::string m_formatted;  // reused for formatting
    bool m_textInitialised = false;
    bool m_fontInitialised = false;
    int m_generation = 0;
};

} // namespace game
