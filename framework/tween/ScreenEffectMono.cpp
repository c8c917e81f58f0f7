/*
 * Builds a child canvas with one tinted picture when the component is created, then shows or hides
 * that canvas as the component is enabled or disabled. The colour is kept here as well as on the
 * picture, so one set before creation is applied when the picture is built.
 */
#include "framework/tween/ScreenEffectMono.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScreenEffectMono::OnCreate() {
    m_newTexture = std::make_shared<engine::Texture>(1, 1);
    m_newTexture->SetName("ScreenEffectFade");
    m_newTexture->Fill({255, 255, 255, 255});
    m_rectangle = {0.0f, 0.0f, static_cast<float>(engine::Screen::GetWidth()), static_cast<float>(engine::Screen::GetHeight())};

    engine::SceneObject& overlay = GetWorld().CreateObject("ScreenEffectOverlay", &GetObject(), true);
    engine::Canvas* canvas = overlay.AddComponent<engine::Canvas>();
    canvas->m_sortingOrder = k_sortingOrder;
    engine::SceneObject& box = GetWorld().CreateObject("Box", &overlay, true);
    auto& rect = static_cast<engine::RectTransform&>(box.GetTransform());
    // Both anchors and the pivot sit on the same corner, so the size delta below is the full size
    // of the box and the position is its corner.
    rect.SetAnchorMin(glm::vec2(0.0f));
    rect.SetAnchorMax(glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.0f));
    rect.SetAnchoredPosition({m_rectangle.x, m_rectangle.y});
    rect.SetSizeDelta({m_rectangle.z, m_rectangle.w});
    engine::RawImage* image = box.AddComponent<engine::RawImage>();
    image->SetTexture(m_newTexture);
    image->SetColor(m_colour);
    image->m_raycastTarget = false;  // the fade only covers; input goes on as before
    m_box = image;
    m_overlay = &overlay;
    // Runs after m_overlay is set, because ShowBox does nothing without it. It brings the new
    // canvas in line with the current enabled state.
    ShowBox(IsEnabled());
}

void ScreenEffectMono::SetColour(const glm::vec4& in_color) {
    m_colour = in_color;
    if (engine::RawImage* box = m_box.Get()) box->SetColor(m_colour);
}

void ScreenEffectMono::OnEnabled() { ShowBox(true); }
void ScreenEffectMono::OnDisabled() { ShowBox(false); }

void ScreenEffectMono::OnDestroyed() {
    // The weak reference reads as none if the overlay is already gone, so it is not destroyed
    // twice.
    if (engine::SceneObject* overlay = m_overlay.Get()) GetWorld().Destroy(*overlay);
}

void ScreenEffectMono::ShowBox(bool in_visible) const {
    if (engine::SceneObject* overlay = m_overlay.Get()) overlay->SetActive(in_visible);
}

} // namespace game
