#pragma once
// Two companions of the slider on their object: one keeps its value in the stored preferences
// under a key, the other shows it in a text label. Scene components, configured in scene data.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
template <class T> class FieldList;
class Slider;
class Text;
}

namespace game {

// Shared by both: the slider on the object, listened to until either goes.
class UISliderCompanion : public engine::Component {
protected:
    // Finds the slider and listens to it; false (logged) when the object has none.
    bool Listen(const char* in_where);
    virtual void OnValueChanged(float in_value) = 0;
    void OnDestroyed() override;

    engine::Ref<engine::Slider> m_slider;

private:
    int m_listener = 0;
};

// Restores the slider from the preference float under m_preferencesKey, then stores every
// change there. An empty key stores nothing.
class UISliderValuePreferences final : public UISliderCompanion {
public:
    std::string m_preferencesKey;  // serialised

    static void DescribeFields(engine::FieldList<UISliderValuePreferences>& out_fields);

protected:
    void OnCreate() override;
    void OnValueChanged(float in_value) override;
};

// Shows the slider's value in m_text, formatted by m_format.
class UISliderValueText final : public UISliderCompanion {
public:
    std::string m_format = "{0:0.0}";  // serialised
    engine::Ref<engine::Text> m_text;  // serialised

    static void DescribeFields(engine::FieldList<UISliderValueText>& out_fields);
    // in_format with every "{0}" or "{0:pattern}" replaced by in_value: a pattern "0.00" (or "#.##")
    // or "F2"/"N2" gives that many decimals, none gives the shortest form.
    static std::string Format(std::string_view in_format, float in_value);

protected:
    void OnCreate() override;
    void OnValueChanged(float in_value) override;
};

} // namespace game
