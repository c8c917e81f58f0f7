#pragma once
// The age gate's view: 100 number labels made from a template under its viewport, moved by an AgeCarousel, the centre one drawn white, and the confirm button,
// interactable only while the carousel rests on an age. Pointer positions are screen pixels,
// turned into world x through the camera of "ForegroundUICamera" when the scene has one (else
// the overlay canvas's own pixel space). Lives in the lobby scene; main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBase.h"
#include "lobby/menu/AgeCarousel.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace engine {
class Camera;
class RectTransform;
class Text;
}

namespace game {

class UIInteractionController;

class UILobbyAge final : public UIBase {
public:
    using State = AgeCarousel::State;
    static constexpr int k_maxAge = AgeCarousel::k_maxAge;
    static constexpr float k_carouselYPos = 0.0f;
    static constexpr const char* k_uiCameraName = "ForegroundUICamera";

    std::string m_numberPrefab = "Prefabs/UI/AgeNumber";       // serialised: template of one label
    engine::Ref<UIInteractionController> m_confirmButton;      // serialised
    engine::Ref<engine::SceneObject> m_viewport;               // serialised: the labels' parent and touch area

    static void DescribeFields(engine::FieldList<UILobbyAge>& out_fields);

    void SpinCarousel() { m_carousel.SpinCarousel(); }
    void OnInputDown(float in_x, float in_y);
    void OnInputDragged(float in_x, float in_y);
    void OnInputUp(float in_x, float in_y);
    // Every frame in every life-cycle state: spin or snap, then place and colour the labels.
    void UpdateUniversal();
    int GetSelectedAge() const { return m_carousel.GetSelectedAge(); }
    State GetState() const { return m_carousel.GetState(); }
    void MoveCarousel(float in_moveBy);
    static int Wrap(int in_value, int in_min, int in_max) { return AgeCarousel::Wrap(in_value, in_min, in_max); }
    const AgeCarousel& GetCarousel() const { return m_carousel; }
    engine::Text* GetLabel(int in_index) const;

protected:
    void StartInitializationState() override;
    void UpdateActiveState() override;

private:
    void BuildLabels();
    void ApplyLabels();
    float ToWorldX(glm::vec2 in_screen) const;
    bool IsInViewport(glm::vec2 in_screen) const;

    AgeCarousel m_carousel;
    std::array<engine::Ref<engine::Text>, AgeCarousel::k_labelCount> m_numbers;
    engine::Ref<engine::Camera> m_uiCamera;
    glm::vec4 m_defaultColour{1.0f};
    int m_whiteLabel = -1;
    bool m_built = false;
};

} // namespace game
