/*
 * Keeps a text label showing the localised string and font for its key and font type. SetText and
 * SetFont do the work and return false while the service or label is missing; OnFrame repeats them
 * until each has succeeded once. The static generation counter starts this again for every label,
 * each noticing the change on its own next frame. The key and parameters last asked for are
 * stored, which is what makes the repeats possible.
 */
#include "framework/data/TextLocalisationMono.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/TextFormat.h"

namespace game {
namespace {

// The readiness test comes first, so the service is not requested from a director that isn't
// ready.
LocalisationService* ReadyLocalisation() {
    return GlobalDirector::IsGlobalDirectorReady() ? GlobalDirector::Service<LocalisationService>() : nullptr;
}

} // namespace

void TextLocalisationMono::DescribeFields(engine::FieldList<TextLocalisationMono>& out_fields) {
    out_fields.Add("m_key", &TextLocalisationMono::m_key).Add("m_font", &TextLocalisationMono::m_font);
}

engine::Text* TextLocalisationMono::FindLabel() {
    // The lookup is repeated for as long as no label is held, so a call made before OnCreate can
    // find it too.
    if (m_label.Get() == nullptr) m_label = GetComponent<engine::Text>();
    return m_label.Get();
}

void TextLocalisationMono::OnCreate() {
    m_textInitialised = false;
    // Taking the current generation here keeps the first frame from discarding a font that was
    // just set. The text itself waits for OnFrame.
    m_generation = m_currentGeneration;
    FindLabel();
    m_fontInitialised = SetFont(m_font);
}

void TextLocalisationMono::OnFrame() {
    // If MarkAllDirty raises the counter from 0 to 1, a label still at 0 clears both flags and
    // takes over 1. Several raises between two frames cost one renewal.
    if (m_generation != m_currentGeneration) {
        m_textInitialised = false;
        m_fontInitialised = false;
        m_generation = m_currentGeneration;
    }
    if (!m_fontInitialised) m_fontInitialised = SetFont(m_font);
    // With an empty key the frame leaves the label's text alone.
    if (!m_textInitialised && !m_key.empty()) {
        m_textInitialised = m_lastParams ? SetText(m_key, *m_lastParams) : SetText(m_key);
    }
}

void TextLocalisationMono::OnEnabled() {
    if (engine::Text* label = FindLabel()) label->SetEnabled(true);
}

void TextLocalisationMono::OnDisabled() {
    if (engine::Text* label = m_label.Get()) label->SetEnabled(false);
}

bool TextLocalisationMono::SetText(std::string_view in_key, std::span<const std::string> in_params) {
    engine::Text* label = FindLabel();
    // Kept even when nothing can be shown yet, so that the frame retries show it. The retries
    // pass m_key and m_lastParams themselves, which are then left as they are.
    if (in_key.data() != m_key.data()) m_key = std::string(in_key);
    // A call without parameters forgets the earlier ones, so later retries show the plain text.
    if (in_params.empty()) {
        m_lastParams.reset();
    } else if (!m_lastParams || in_params.data() != m_lastParams->data()) {
        // emplace destroys the old vector before building the new one, so a span over m_lastParams
        // itself must not get here; the pointer comparison above sees to that.
        m_lastParams.emplace(in_params.begin(), in_params.end());
    }
    LocalisationService* localisation = ReadyLocalisation();
    if (localisation == nullptr || label == nullptr) return false;
    const std::string& text = localisation->GetLocalisedText(m_key);
    if (m_lastParams) {
        TextFormat::Format(text, *m_lastParams, m_formatted);
        label->SetText(m_formatted);
    } else {
        // Text without parameters skips TextFormat, so doubled braces and placeholders appear as
        // written.
        label->SetText(text);
    }
    return true;
}

bool TextLocalisationMono::SetParams(std::span<const std::string> in_params) { return SetText(m_key, in_params); }

bool TextLocalisationMono::SetFont(std::string_view in_font) {
    engine::Text* label = FindLabel();
    LocalisationService* localisation = ReadyLocalisation();
    if (localisation == nullptr || label == nullptr) return false;
    const LocalisedFont* font = localisation->GetLocalisedFont(in_font);
    // Both checks precede any change, so a failure leaves the label's font and material as they
    // were.
    if (font == nullptr || font->GetTMPFontAsset() == nullptr) return false;
    label->m_font = font->GetTMPFontAsset();
    if (font->GetMaterial() != nullptr) label->SetMaterial(font->GetMaterial());
    return true;
}

void TextLocalisationMono::AddFontStyle(engine::FontStyle in_style) {
    if (engine::Text* label = FindLabel()) {
        // The flags are joined with a bitwise or, so adding a style twice changes nothing; the
        // casts are there because a scoped enum has no built-in operator for it.
        label->m_fontStyle = static_cast<engine::FontStyle>(static_cast<int>(label->m_fontStyle) | static_cast<int>(in_style));
    }
}

void TextLocalisationMono::ResetFontStyle() {
    if (engine::Text* label = FindLabel()) label->m_fontStyle = engine::FontStyle::NORMAL;
}

glm::vec4 TextLocalisationMono::GetTextColour() const {
    const engine::Text* label = m_label.Get();
    // Opaque white stands in when no label has been found; being const, this method can't call
    // FindLabel.
    return label != nullptr ? label->GetColor() : glm::vec4(1.0f);
}

void TextLocalisationMono::SetColour(const glm::vec4& in_colour) {
    if (engine::Text* label = FindLabel()) label->SetColor(in_colour);
}

engine::RectTransform* TextLocalisationMono::GetUIRect() const {
    // Null when the object's transform is not a RectTransform, so callers must check.
    return dynamic_cast<engine::RectTransform*>(&GetObject().GetTransform());
}

glm::vec2 TextLocalisationMono::GetTextAreaSize() const {
    engine::Text* label = m_label.Get();
    // Zero without a label, which makes GetTextExtentSize zero as well.
    return label != nullptr ? label->GetRenderedBounds().m_size : glm::vec2(0.0f);
}

} // namespace game
