#pragma once
// A paged horizontal scroll view and the background switcher that follows its page. The view
// treats each direct child of its scroll rect's content as one page, settles on the nearest page
// after a drag and answers the page it shows. The switcher shows, on its overlay image, the
// sprite of that page when SetOverlay is called (from a scene's event). Scene components.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

#include <memory>
#include <vector>

namespace engine {
template <class T> class FieldList;
class Image;
class ScrollRect;
struct Sprite;
}

namespace game {

class HorizontalScrollSnap final : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    float m_snapSpeed = 10.0f;  // serialised; how fast it settles (per second)

    static void DescribeFields(engine::FieldList<HorizontalScrollSnap>& out_fields);

    // Pages: the content's direct children (0 without a scroll rect or content).
    int GetPageCount() const;
    // The page nearest the view's position, 0 .. count - 1 (0 with no pages).
    int GetCurrentPage() const;
    // Settles on in_page (clamped to the pages).
    void GoToScreen(int in_page);

    void OnBeginDrag(engine::PointerEventData& io_event) override;
    void OnEndDrag(engine::PointerEventData& io_event) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float PagePosition(int in_page) const;

    engine::Ref<engine::ScrollRect> m_scrollRect;
    int m_targetPage = 0;
    bool m_settling = false;
};

class UIOverlayBackgroundSwitcher final : public engine::Component {
public:
    engine::Ref<HorizontalScrollSnap> m_horizontalScrollSnap;        // serialised
    engine::Ref<engine::Image> m_overlayImage;                       // serialised
    std::vector<std::shared_ptr<engine::Sprite>> m_overlaySprites;   // serialised; one per page

    static void DescribeFields(engine::FieldList<UIOverlayBackgroundSwitcher>& out_fields);

    // The overlay takes the current page's sprite; nothing changes (logged) without a view,
    // an image or a sprite for that page.
    void SetOverlay();
};

} // namespace game
