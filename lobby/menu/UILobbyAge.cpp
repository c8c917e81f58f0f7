/*
 * Shows a row of number labels that the pointer slides sideways until one rests in the centre.
 * Pointer positions are turned into world x and handed to the AgeCarousel, which holds the motion
 * and the slots; ApplyLabels then copies its positions onto the text objects. BuildLabels must
 * succeed once before anything is placed, and m_built keeps the frame update idle until it has.
 * The confirm button is refreshed apart from this, in the active state's update.
 */
#include "lobby/menu/UILobbyAge.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/UIInteractionController.h"
#include "framework/core/Time.h"
#include "lobby/actions/ShellActions.h"

#include <fmt/format.h>

namespace game {

void UILobbyAge::DescribeFields(engine::FieldList<UILobbyAge>& out_fields) {
    out_fields.Add("m_UIContainer", &UILobbyAge::m_UIContainer)
        .Add("m_activeAfterInitialization", &UILobbyAge::m_activeAfterInitialization)
        .Add("m_numberPrefab", &UILobbyAge::m_numberPrefab)
        .Add("m_confirmButton", &UILobbyAge::m_confirmButton)
        .Add("m_viewport", &UILobbyAge::m_viewport);
}

void UILobbyAge::StartInitializationState() {
    UIBase::StartInitializationState();
    BuildLabels();
}

// Gives null for an index outside the label range, which lets ApplyLabels pass -1 for "no label"
// without a test of its own.
engine::Text* UILobbyAge::GetLabel(int in_index) const {
    return in_index >= 0 && in_index < AgeCarousel::k_labelCount ? m_numbers[static_cast<std::size_t>(in_index)].Get() : nullptr;
}

void UILobbyAge::BuildLabels() {
    // The labels are made once. A later initialization only resets the carousel, reusing the
    // distance measured the first time.
    if (m_built) {
        m_carousel.Setup(m_carousel.GetWorldOffsetBetweenNumbers());
        ApplyLabels();
        return;
    }
    engine::SceneObject* viewport = m_viewport.Get();
    if (viewport == nullptr) {
        engine::Log::Error("UILobbyAge::BuildLabels", "no viewport set; the age gate shows no numbers");
        return;
    }
    engine::World& world = GetObject().GetWorld();
    for (int n = 0; n < AgeCarousel::k_labelCount; ++n) {
        engine::SceneObject* label = world.Instantiate(m_numberPrefab, viewport);
        engine::Text* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
        if (text == nullptr) {
            engine::Log::Error("UILobbyAge::BuildLabels", "template '{}' makes no text label; the age gate shows no numbers",
                               m_numberPrefab);
            return;
        }
        // Label 0 shows a dash instead of a number; the confirm button needs a selected age above
        // 0.
        text->SetText(n == 0 ? std::string("-") : fmt::format("{}", n));
        m_numbers[static_cast<std::size_t>(n)] = text;
    }
    m_built = true;
    // Read before the first ApplyLabels, which paints the centre label white; read later, label 0
    // could hand back white as the default.
    m_defaultColour = m_numbers[0]->GetColor();
    if (engine::SceneObject* cameraObject = world.FindObject(k_uiCameraName)) m_uiCamera = cameraObject->GetComponent<engine::Camera>();
    // The world distance between two neighbouring slots, measured on two placed labels.
    m_carousel.Setup(AgeCarousel::k_offsetBetweenNumbers);
    ApplyLabels();
    // Both labels must already be placed here. Labels at world x 2.0 and 3.5, for example, give a
    // distance of 1.5; a difference of zero or less falls back to the constant.
    const glm::vec3 a = m_numbers[0]->GetObject().GetTransform().GetPosition();
    const glm::vec3 b = m_numbers[1]->GetObject().GetTransform().GetPosition();
    m_carousel.Setup(b.x - a.x > 0.0f ? b.x - a.x : AgeCarousel::k_offsetBetweenNumbers);
}

void UILobbyAge::ApplyLabels() {
    if (!m_built) return;
    int centre = -1;
    for (int n = 0; n < AgeCarousel::k_labelCount; ++n) {
        engine::Text* text = m_numbers[static_cast<std::size_t>(n)].Get();
        if (text == nullptr) continue;
        const glm::vec3 position(m_carousel.GetLocalX(n), k_carouselYPos, 0.0f);
        // A UI label is placed by its anchored position, any other object by its local position
        // with z at 0.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&text->GetObject().GetTransform())) {
            rect->SetAnchoredPosition({position.x, position.y});
        } else {
            text->GetObject().GetTransform().SetLocalPosition(position);
        }
        if (centre < 0 && m_carousel.GetSlot(n) == 0) centre = n;
    }
    // Colours and sound are touched only when the centre label changes, though this method runs
    // every frame.
    if (centre == m_whiteLabel) return;
    // A number reaching the centre ticks (not the first placement).
    if (m_whiteLabel >= 0) PlayShellSound("UI_Carousel_Tick");
    if (engine::Text* old = GetLabel(m_whiteLabel)) old->SetColor(m_defaultColour);
    if (engine::Text* now = GetLabel(centre)) now->SetColor(glm::vec4(1.0f));
    m_whiteLabel = centre;
}

void UILobbyAge::MoveCarousel(float in_moveBy) {
    m_carousel.MoveCarousel(in_moveBy);
    ApplyLabels();
}

float UILobbyAge::ToWorldX(glm::vec2 in_screen) const {
    if (const engine::Camera* camera = m_uiCamera.Get()) return camera->ScreenToWorldPoint({in_screen, 0.0f}).x;
    return in_screen.x;
}

bool UILobbyAge::IsInViewport(glm::vec2 in_screen) const {
    // Compares in screen pixels, edges included. Corners 0 and 2 are opposite ones and serve as
    // the low and high bounds; without a camera they are taken as pixels already. A missing
    // viewport rejects the press.
    const engine::SceneObject* viewport = m_viewport.Get();
    const auto* rect = viewport != nullptr ? dynamic_cast<const engine::RectTransform*>(&viewport->GetTransform()) : nullptr;
    if (rect == nullptr) return false;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    glm::vec2 low(corners[0]);
    glm::vec2 high(corners[2]);
    if (const engine::Camera* camera = m_uiCamera.Get()) {
        low = glm::vec2(camera->WorldToScreenPoint(corners[0]));
        high = glm::vec2(camera->WorldToScreenPoint(corners[2]));
    }
    return in_screen.x >= low.x && in_screen.x <= high.x && in_screen.y >= low.y && in_screen.y <= high.y;
}

void UILobbyAge::OnInputDown(float in_x, float in_y) {
    // Only the press is tested against the viewport. Drags and releases are passed on wherever
    // they happen, so a drag may leave the area.
    if (!IsInViewport({in_x, in_y})) return;
    m_carousel.OnInputDown(ToWorldX({in_x, in_y}), Time::GetTime());
}

void UILobbyAge::OnInputDragged(float in_x, float in_y) {
    m_carousel.OnInputDragged(ToWorldX({in_x, in_y}), Time::GetTime());
    ApplyLabels();
}

void UILobbyAge::OnInputUp(float, float) { m_carousel.OnInputUp(); }

void UILobbyAge::UpdateUniversal() {
    if (!m_built) return;
    m_carousel.Update(Time::GetDeltaTime(TimeChannel::APP));
    ApplyLabels();
}

void UILobbyAge::UpdateActiveState() {
    UIBase::UpdateActiveState();
    if (UIInteractionController* confirm = m_confirmButton.Get()) {
        // Rewritten on each active update, so the button locks again as soon as the carousel
        // leaves IDLE.
        confirm->SetLocalInteractable(m_carousel.GetState() == State::IDLE && m_carousel.GetSelectedAge() > 0);
    }
}

} // namespace game
