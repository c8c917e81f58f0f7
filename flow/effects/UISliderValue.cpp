/*
 * Connects a slider to two companions, one that keeps its value in the preferences and one that
 * shows it as text. Both call Listen when created, which finds the slider on their own object and
 * routes its changes to their OnValueChanged, then call that once themselves so that the starting
 * value is handled too. The text side has a small formatter for patterns such as {0:F2}, which it
 * translates into a number of decimals for fmt.
 */
#include "flow/effects/UISliderValue.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cctype>

namespace game {

// ---------------------------------------------------------------------------------------------
// UISliderCompanion

bool UISliderCompanion::Listen(const char* in_where) {
    m_slider = GetObject().GetComponent<engine::Slider>();
    engine::Slider* slider = m_slider.Get();
    if (slider == nullptr) {
        engine::Log::Warning(in_where, "'{}' has no slider; nothing is shown or stored", GetObject().GetName());
        return false;
    }
    // The listener holds a bare this, so it must not outlive the component; OnDestroyed removes it
    // through the handle kept here.
    m_listener = slider->GetOnValueChanged().AddListener([this](float in_value) { OnValueChanged(in_value); });
    return true;
}

void UISliderCompanion::OnDestroyed() {
    // The reference is empty if Listen was never reached or found no slider, and then there is
    // nothing to remove.
    if (engine::Slider* slider = m_slider.Get()) slider->GetOnValueChanged().RemoveListener(m_listener);
}

// ---------------------------------------------------------------------------------------------
// UISliderValuePreferences

void UISliderValuePreferences::DescribeFields(engine::FieldList<UISliderValuePreferences>& out_fields) {
    out_fields.Add("m_preferencesKey", &UISliderValuePreferences::m_preferencesKey);
}

void UISliderValuePreferences::OnCreate() {
    // The key is tested first, so a component without one does not listen and never writes under
    // an empty key.
    if (m_preferencesKey.empty() || !Listen("UISliderValuePreferences::OnCreate")) return;
    engine::Slider& slider = *m_slider.Get();
    // With nothing stored yet, the slider's own value is the fallback and so stays as it is.
    slider.SetValue(GetWorld().GetPreferences().GetFloat(m_preferencesKey, slider.GetValue()));
    // Stores the value as the slider now reports it, whether or not setting it notified the
    // listener.
    OnValueChanged(slider.GetValue());
}

void UISliderValuePreferences::OnValueChanged(float in_value) {
    GetWorld().GetPreferences().SetFloat(m_preferencesKey, in_value);
}

// ---------------------------------------------------------------------------------------------
// UISliderValueText

void UISliderValueText::DescribeFields(engine::FieldList<UISliderValueText>& out_fields) {
    out_fields.Add("m_format", &UISliderValueText::m_format).Add("m_text", &UISliderValueText::m_text);
}

namespace {

// Decimals asked by a numeric format pattern; -1 for the shortest form.
int DecimalsOf(std::string_view in_pattern) {
    if (in_pattern.empty()) return -1;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(in_pattern[0])));
    if (kind == 'F' || kind == 'N') {
        int decimals = 0;
        for (char c : in_pattern.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            decimals = decimals * 10 + (c - '0');
        }
        // A bare letter means 2 decimals, and a given number is capped at 9: F gives 2, F0 gives
        // 0, F12 gives 9.
        return in_pattern.size() > 1 ? std::min(decimals, 9) : 2;
    }
    const std::size_t point = in_pattern.find('.');
    if (point == std::string_view::npos) return 0;
    int decimals = 0;
    // Digit places are counted up to the first other character, so 0.0# gives 2 and 0.0 m gives 1.
    for (char c : in_pattern.substr(point + 1)) {
        if (c != '0' && c != '#') break;
        ++decimals;
    }
    return decimals;
}

} // namespace

std::string UISliderValueText::Format(std::string_view in_format, float in_value) {
    std::string text;
    std::size_t at = 0;
    while (at < in_format.size()) {
        const std::size_t open = in_format.find("{0", at);
        // Without an opening there is no search for a closing brace, so the one test below covers
        // both; an unclosed placeholder is copied as plain text.
        const std::size_t close = open == std::string_view::npos ? open : in_format.find('}', open);
        if (close == std::string_view::npos) {
            text.append(in_format.substr(at));
            break;
        }
        text.append(in_format.substr(at, open - at));
        // The 2 skips the brace and the zero. For {0:F2} s and 3.5 this leaves :F2, then F2
        // without the colon, so 2 decimals and the result 3.50 s.
        std::string_view pattern = in_format.substr(open + 2, close - open - 2);
        if (!pattern.empty() && pattern[0] == ':') pattern.remove_prefix(1);
        const int decimals = DecimalsOf(pattern);
        text += decimals < 0 ? fmt::format("{}", in_value) : fmt::format("{:.{}f}", in_value, decimals);
        at = close + 1;
    }
    return text;
}

void UISliderValueText::OnCreate() {
    if (!Listen("UISliderValueText::OnCreate")) return;
    OnValueChanged(m_slider.Get()->GetValue());
}

void UISliderValueText::OnValueChanged(float in_value) {
    if (engine::Text* label = m_text.Get()) label->SetText(Format(m_format, in_value));
}

} // namespace game
