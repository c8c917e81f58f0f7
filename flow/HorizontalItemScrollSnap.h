#pragma once
// A horizontal carousel over the scroll view on its object: a fling runs on until it is slow,
// then the item nearest the centre is pulled exactly into the centre with an accelerating snap.
// The centred item and its neighbours are highlighted by closeness (label colour and size), and
// an optional arrow rises as an item nears the centre. On every enable the carousel flies in from
// far out. A scene component; no code asks it for anything but its centred item. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

#include <vector>

namespace engine { class RectTransform; class ScrollRect; class SceneObject; class Text; class Transform; }

namespace game {

class UIButtonAnimation;

class HorizontalItemScrollSnap final : public engine::Component,
                                       public engine::IBeginDragHandler,
                                       public engine::IEndDragHandler {
public:
    static constexpr float k_startingPosition = 6200.0f;
    static constexpr float k_startingVelocity = 1500.0f;

    engine::Ref<engine::SceneObject> m_arrowTransform;  // serialised; optional
    float m_arrowInY = 0.0f;                            // serialised; arrow y with an item centred
    float m_arrowOutY = 0.0f;                           // serialised; arrow y with none near
    float SnapVelocityThreshold = 0.0f;                 // serialised
    float SnappingMagnitude = 0.0f;                     // serialised
    int LargeFontSize = 0;                              // serialised
    int RegularFontSize = 0;                            // serialised
    engine::Ref<UIButtonAnimation> Button;              // serialised; optional: attracts while resting

    static void DescribeFields(engine::FieldList<HorizontalItemScrollSnap>& out_fields);

    // The centred item while the carousel rests on it, else null.
    engine::Transform* GetCentreItem() const;
    // The content's direct child whose centre is nearest the view's centre (the earlier on ties).
    engine::Transform* FindClosestItemToCentre() const;
    // Highlights in_item and its two siblings by their closeness to the centre; moves the arrow.
    void HighlightClosestItem(engine::Transform* in_item);
    // Resets the labels highlighted last time to the regular look.
    void CleanupText();
    // Whether the carousel rests (nothing moves and the snap is done): the button's attract.
    bool IsResting() const { return m_resting; }

    void OnBeginDrag(engine::PointerEventData& io_event) override;
    void OnEndDrag(engine::PointerEventData& io_event) override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    // x of in_item's centre in the scroll view's local space.
    float ItemX(const engine::Transform& in_item) const;
    static float ItemWidth(const engine::Transform& in_item);
    // Colours and sizes in_item's label by closeness in_closeness; false when it has none.
    bool HighlightItem(engine::Transform& in_item, float in_closeness);
    float Closeness(const engine::Transform& in_item) const;

    engine::Ref<engine::ScrollRect> m_scrollRect;
    bool m_isDragging = false;
    bool m_snappingToItem = false;
    bool m_onTarget = false;
    bool m_resting = false;
    float m_snapVelocity = 0.0f;
    engine::Ref<engine::SceneObject> m_closestItem;
    std::vector<engine::Ref<engine::Text>> m_textToClean;  // reused frame to frame
};

} // namespace game
