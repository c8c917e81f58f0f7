#pragma once
// The views of the generic modal states: the OK and yes/no dialogs, the timed alert box and the
// debug menu. Each lives in an object template, is created by its flow state when the state is
// presented and destroyed when it is dismissed, and shows and hides through the animation
// components of its template. The buttons with their controllers and flow actions are template
// data. Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "flow/UIBMonoAnimated.h"
#include "framework/data/TextLocalisationMono.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <string_view>

namespace game {

// The two text dialogs: a localised title and body whose placeholders take injected strings.
class UITextDialog : public UIBMonoAnimated {
public:
    engine::Ref<TextLocalisationMono> m_titleText;  // serialised
    engine::Ref<TextLocalisationMono> m_bodyText;   // serialised

    static void DescribeFields(engine::FieldList<UITextDialog>& out_fields);

    // Fills both labels; called by the dialog state before the first presentation, or later.
    void Setup(const std::string& in_titleTextKey, const std::string& in_bodyTextKey,
               std::span<const std::string> in_titleInjectionText, std::span<const std::string> in_bodyInjectionText);

protected:
    void StartInitializationState() override;
    void StartDismissedState() override;

private:
    void SetLabel(TextLocalisationMono* io_label, const std::string& in_key, std::span<const std::string> in_params);
};

// Goes in front of the other UIs under its canvas each time it is presented.
class UIOkDialog final : public UITextDialog {
public:
    static constexpr const char* k_name = "UIOkDialog";
    static void DescribeFields(engine::FieldList<UIOkDialog>& out_fields);

protected:
    void StartPresentingState() override;
};

// Keeps the place among its siblings it was created at.
class UIYesNoDialog final : public UITextDialog {
public:
    static constexpr const char* k_name = "UIYesNoDialog";
    static void DescribeFields(engine::FieldList<UIYesNoDialog>& out_fields);
};

// A short message that grows out of a screen point and shrinks back into it.
class UIAlertBox final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIAlertBox";
    static void DescribeFields(engine::FieldList<UIAlertBox>& out_fields);

    // Shows the text as given (not a text key).
    void UpdateMessage(std::string_view in_message);
    const std::string& GetMessage() const { return m_message; }
    // Aims the grow-and-shrink at a screen point (the lower-left corner is (0, 0)): the point
    // becomes the hidden position of the first UIAppear below the container.
    void SetVanishingPoint(glm::vec2 in_screenPoint);
    // The aimed screen point as a point of the container's rect, as laid out now: the hidden
    // position of the box. The origin when the box is not on a canvas.
    glm::vec3 GetVanishingPoint();

protected:
    void StartInitializationState() override;

private:
    // Finds the container and the label once; the state may call in before initialisation.
    void FindParts();

    std::string m_message;
    engine::Ref<engine::Text> m_tmpText;
    glm::vec2 m_screenPoint{0.0f};
    bool m_partsFound = false;
};

// The developer's command menu. In runs with the developer overlay (--debug) its commands are
// an overlay window, shown from its presentation until its dismissal.
class UIDebug final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIDebugMenu";
    static void DescribeFields(engine::FieldList<UIDebug>& out_fields);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void StartDismissingState() override;
    void OnDestroyed() override;

private:
    void DrawCommands();
    void RemoveCommands();

    int m_commandsWindow = 0;  // the overlay window; 0 when none is shown
};

} // namespace game
