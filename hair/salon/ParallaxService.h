#pragma once
// The salon's section scroller. The six sections stand side by side on a wide table; the camera
// stays and the table moves: every ParallaxLayer of the scene (UI panels by their anchors, world
// objects by their position, each at its own rate) is slid in an eased scroll to a section or
// directly under the finger, and a released finger snaps to the nearest section (at most one
// section away). Section k sits at scroll point k * m_uiSpacing. Starting a scroll presses the
// table's change-section action, so the salon switches section as the table starts to move.
// The indicator icons and the backdrop follow the table. A scene service of the salon (its
// director registers it); main thread only.

#include "hair/tools/HairTool.h"

#include "framework/core/Service.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine { class Camera; class World; }

namespace game {

class FAHairSalonChangeSection;
class FlowService;
class NavigationHighlight;
class ParallaxService;
class SalonBackground;
class UIExternalInteractionController;

class ParallaxLayer final : public engine::Component {
public:
    float ScrollMultiplier = 1.0f;  // serialised: the layer's rate
    bool scaleVertical = false;     // serialised
    bool CustomAnchors = false;     // serialised
    static void DescribeFields(engine::FieldList<ParallaxLayer>& out_fields);

    float ScrollScale = 0.0f;  // UISize on the "UI" layer, else SectionSize
    bool IsUILayer() const { return m_isUILayer; }
    void Refresh();

private:
    bool m_isUILayer = false;
};

class ParallaxService final : public Service {
public:
    static constexpr int SectionSize = 13;
    static constexpr int k_maxSectionIndex = 5;
    static constexpr int k_minSectionIndex = 0;
    static constexpr float k_scrollAllowance = 0.2f;
    static constexpr float k_defaultTransitionTime = 5.0f;
    static constexpr const char* k_tableObject = "TableUI";
    static constexpr const char* k_transitionSound = "UI_Transition";

    float TransitionTime = k_defaultTransitionTime;

    // The scroller of the current scene's director, or null.
    static ParallaxService* Find();

    void ScrollTo(int in_section, UISelectionType in_selectionType);
    void ScrollImmediate(int in_section, UISelectionType in_selectionType);
    // One drag step between two screen points (pixels).
    void Scroll(glm::vec2 in_screenStart, glm::vec2 in_screenEnd);
    bool BeginTouchScroll();
    void FinishTouchScroll();
    bool CanScroll() const;
    bool IsScrolling() const { return m_isScrolling; }
    void RefreshLayers();
    void SetUIAnchors(ParallaxLayer& io_layer, glm::vec2 in_baseAnchor) const;

    // The reference width of the scene's canvas (the scroll scale of UI layers).
    float GetUISize() const { return m_uiSize; }
    // The section the table is at or moving to.
    int GetSectionIndex() const { return m_sectionIndex; }
    int GetSectionScrollTarget() const { return m_sectionScrollTarget; }
    float GetScrollPoint() const { return m_sectionCurrentScrollPoint; }
    int GetUISpacing() const { return m_uiSpacing; }
    // The section a release at in_point snaps to from in_index.
    static int SnapTarget(int in_index, float in_point, int in_spacing);

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;

private:
    void BeginLayers();
    void PlaceLayers(int in_section);
    void PressTable(int in_section, UISelectionType in_selectionType);
    void UpdateFollowers();

    std::vector<engine::Ref<ParallaxLayer>> m_layers;
    std::vector<glm::vec2> m_layerStartVals;
    engine::Ref<NavigationHighlight> m_navigationHighlight;
    engine::Ref<SalonBackground> m_salonBackground;
    bool m_isScrolling = false;
    float m_uiSize = 0.0f;
    engine::Ref<engine::Camera> m_camera;
    int m_sectionIndex = 0;
    int m_sectionScrollTarget = 0;
    float m_sectionCurrentScrollPoint = 0.0f;
    float m_scrollStartPoint = 0.0f;  // where the eased scroll began
    int m_uiSpacing = 2;
    float m_elapsedTime = 0.0f;
    int m_prevSectionScrollTarget = -1;
    FlowService* m_flowService = nullptr;
    engine::Ref<UIExternalInteractionController> m_interactionController;
    engine::Ref<FAHairSalonChangeSection> m_hairSalonChangeSection;
};

// Feeds the drags made on the table to the scroller; a lost end of drag still snaps. It lends
// the accessory tool its drag switch (SalonTableHooks) while it lives, so a held accessory does
// not scroll the table.
class DraggableTable final : public engine::Component,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    static void DescribeFields(engine::FieldList<DraggableTable>&) {}
    void EnableDragging(bool in_enable) { m_isDraggingEnabled = in_enable; }
    bool IsTouchScrolling() const { return m_isScrolling; }

    void OnBeginDrag(engine::PointerEventData& io_event) override;
    void OnDrag(engine::PointerEventData& io_event) override;
    void OnEndDrag(engine::PointerEventData& io_event) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    ParallaxService* Service();

    ParallaxService* m_parallaxService = nullptr;  // the director's; looked up on first use
    glm::vec2 m_lastTouch{0.0f};
    bool m_isScrolling = false;
    bool m_isDraggingEnabled = true;
};

} // namespace game
