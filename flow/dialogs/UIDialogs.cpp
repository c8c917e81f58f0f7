/*
 * Fills, aims and shows the generic modal views. Each view looks up its container child by name
 * during initialisation and keeps it in m_UIContainer, which the show and hide steps work on. The
 * alert box can be given its message and screen point before that, so its entry points run the
 * lookup themselves. The debug menu ties an overlay window to its presentation and gives it up on
 * dismissal or destruction. Missing children and labels are logged and then tolerated.
 */
#include "flow/dialogs/UIDialogs.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/UIAppear.h"
#include "framework/data/TextLocalisationMono.h"

#include <imgui.h>

#include <vector>

namespace game {
namespace {

// The direct child of that name, or null with a log line (the UI then shows and hides nothing).
engine::SceneObject* FindContainer(engine::SceneObject& in_ui, std::string_view in_name, const char* in_where) {
    // Grandchildren are not searched, and the first match in sibling order wins when two children
    // share the name.
    for (std::size_t i = 0; i < in_ui.GetChildCount(); ++i) {
        if (in_ui.GetChild(i).GetName() == in_name) return &in_ui.GetChild(i);
    }
    engine::Log::Error(in_where, "'{}' has no child '{}'; nothing will be shown", in_ui.GetName(), in_name);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text dialogs

void UITextDialog::DescribeFields(engine::FieldList<UITextDialog>& out_fields) {
    out_fields.Inherit<UIBMonoAnimated>().Add("m_titleText", &UITextDialog::m_titleText).Add("m_bodyText", &UITextDialog::m_bodyText);
}

// The two labels are independent: if one is missing, a warning is logged for it and the other
// still gets its text.
void UITextDialog::Setup(const std::string& in_titleTextKey, const std::string& in_bodyTextKey,
                         std::span<const std::string> in_titleInjectionText, std::span<const std::string> in_bodyInjectionText) {
    SetLabel(m_titleText.Get(), in_titleTextKey, in_titleInjectionText);
    SetLabel(m_bodyText.Get(), in_bodyTextKey, in_bodyInjectionText);
}

void UITextDialog::SetLabel(TextLocalisationMono* io_label, const std::string& in_key, std::span<const std::string> in_params) {
    if (io_label == nullptr) {
        engine::Log::Warning("UITextDialog::Setup", "'{}' lacks a label for '{}'; text not shown", GetObject().GetName(), in_key);
        return;
    }
    io_label->SetText(in_key, in_params);
}

void UITextDialog::StartInitializationState() {
    m_UIContainer = FindContainer(GetObject(), "Container", "UITextDialog::StartInitializationState");
}

void UITextDialog::StartDismissedState() { ShowContainer(false); }

void UIOkDialog::DescribeFields(engine::FieldList<UIOkDialog>& out_fields) {
    out_fields.Inherit<UITextDialog>();
}

void UIOkDialog::StartPresentingState() {
    // Canvas siblings draw in order, so the last one lies on top. The move comes before the base
    // class starts presenting, so the dialog is already in front when its show animation begins.
    GetObject().GetTransform().SetAsLastSibling();
    UITextDialog::StartPresentingState();
}

// ---------------------------------------------------------------------------------------------
// Alert box

void UIYesNoDialog::DescribeFields(engine::FieldList<UIYesNoDialog>& out_fields) {
    out_fields.Inherit<UITextDialog>();
}

void UIAlertBox::DescribeFields(engine::FieldList<UIAlertBox>& out_fields) {
    out_fields.Inherit<UIBMonoAnimated>();
}

void UIAlertBox::StartInitializationState() { FindParts(); }

void UIAlertBox::FindParts() {
    // The flag is set before the search, not after it succeeds. A template without the container
    // or label is therefore searched and logged once, not again at each call from UpdateMessage,
    // SetVanishingPoint or GetVanishingPoint.
    if (m_partsFound) return;
    m_partsFound = true;
    m_UIContainer = FindContainer(GetObject(), "UI", "UIAlertBox::FindParts");
    std::vector<engine::Text*> labels;
    // The false argument leaves inactive labels out. The first one found becomes the message
    // label, so the order of the labels in the template matters when there are several.
    GetObject().GetComponentsInChildren<engine::Text>(labels, false);
    if (labels.empty()) {
        engine::Log::Warning("UIAlertBox::FindParts", "'{}' has no active text label; messages not shown", GetObject().GetName());
        return;
    }
    m_tmpText = labels.front();
}

// The message is stored even when there is no label, so GetMessage still returns what was asked
// for.
void UIAlertBox::UpdateMessage(std::string_view in_message) {
    FindParts();
    m_message = std::string(in_message);
    if (engine::Text* label = m_tmpText.Get()) label->SetText(m_message);
}

void UIAlertBox::SetVanishingPoint(glm::vec2 in_screenPoint) {
    // The point has to be stored before GetVanishingPoint is called below, because that method
    // reads m_screenPoint and takes no argument.
    m_screenPoint = in_screenPoint;
    FindParts();
    // Just made, the box has not been laid out yet: the point needs its real rect.
    if (engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>()) canvas->RefreshLayout();
    engine::SceneObject* container = m_UIContainer.Get();
    // The true argument includes inactive objects, since the container's content may still be
    // hidden when the box is aimed.
    if (UIAppear* appear = container != nullptr ? container->GetComponentInChildren<UIAppear>(true) : nullptr) {
        appear->HiddenPostion = GetVanishingPoint();
    }
}

// Converts in two steps, from screen to a world point on the canvas and from there into the
// container's local space. Nothing is cached, so a later call follows a changed layout. A missing
// container or a failed conversion also yields the origin.
glm::vec3 UIAlertBox::GetVanishingPoint() {
    FindParts();
    engine::SceneObject* container = m_UIContainer.Get();
    engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
    glm::vec3 world;
    if (container == nullptr || canvas == nullptr || !canvas->ScreenToCanvasPoint(m_screenPoint, world)) return glm::vec3(0.0f);
    // The w of 1 makes the matrix apply its translation as well, so the result is relative to the
    // container's own origin. Depth is then dropped to keep the box in its plane.
    const glm::vec4 local = container->GetTransform().GetWorldToLocalMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(local.x, local.y, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Debug menu

void UIDebug::DescribeFields(engine::FieldList<UIDebug>& out_fields) {
    out_fields.Inherit<UIBMonoAnimated>();
}

void UIDebug::StartInitializationState() { m_UIContainer = FindContainer(GetObject(), "UI", "UIDebug::StartInitializationState"); }

void UIDebug::StartPresentingState() {
    UIBMonoAnimated::StartPresentingState();
    engine::DebugOverlay* overlay = engine::DebugOverlay::Current();
    // The zero test keeps a repeated presentation from adding a second window. The callback
    // captures this, so the window must be removed before the object is gone; OnDestroyed covers
    // the case where no dismissal came first.
    if (overlay != nullptr && m_commandsWindow == 0) m_commandsWindow = overlay->AddWindow([this] { DrawCommands(); });
}

void UIDebug::StartDismissingState() {
    RemoveCommands();
    UIBMonoAnimated::StartDismissingState();
}

void UIDebug::OnDestroyed() {
    RemoveCommands();
}

// May be called repeatedly: dismissal and destruction both come here, and the reset to 0 turns the
// second call into a no-op. The id is also cleared when the overlay itself no longer exists.
void UIDebug::RemoveCommands() {
    if (m_commandsWindow == 0) return;
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current()) overlay->RemoveWindow(m_commandsWindow);
    m_commandsWindow = 0;
}

void UIDebug::DrawCommands() {
    engine::World& world = GetWorld();
    ImGui::SetNextWindowPos(ImVec2(8.0f, 64.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug commands", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::Text("Scene: %s  frame %lld", world.GetActiveSceneName().c_str(),
                    static_cast<long long>(world.GetClock().GetFrameCount()));
        float scale = world.GetClock().GetTimeScale();
        // The clock is written only on frames where the slider was moved, so a time scale set
        // elsewhere is shown here and not overwritten.
        if (ImGui::SliderFloat("Time scale", &scale, 0.0f, 4.0f, "%.2f")) world.GetClock().SetTimeScale(scale);
        if (ImGui::Button("Normal speed")) world.GetClock().SetTimeScale(1.0f);
        ImGui::SameLine();
        if (ImGui::Button("Quit")) world.RequestQuit();
    }
    // ImGui requires End for every Begin, even when Begin returned false for a collapsed window,
    // so this call stands outside the if.
    ImGui::End();
}

} // namespace game
