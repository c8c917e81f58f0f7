/*
 * Moves a scroll view's content so that one item comes to rest in the middle, and restyles labels
 * and an arrow on the way. OnFrame drives it: while the content moves it picks the closest item,
 * once the speed is under the threshold it pulls that item in, and on landing it sets m_onTarget,
 * which stops further snapping until a drag or an enable clears it. ItemX supplies the signed
 * distance behind the choice, the pull and the closeness used for highlighting.
 */
#include "flow/HorizontalItemScrollSnap.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/UIButtonAnimation.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// The same colour HighlightItem gives at closeness 0, so a label dropping out of the highlight
// there does not change colour abruptly.
const glm::vec4 k_regularColour(1.0f, 0.0f, 1.0f, 1.0f);
}

void HorizontalItemScrollSnap::DescribeFields(engine::FieldList<HorizontalItemScrollSnap>& out_fields) {
    out_fields.Add("m_arrowTransform", &HorizontalItemScrollSnap::m_arrowTransform)
        .Add("m_arrowInY", &HorizontalItemScrollSnap::m_arrowInY)
        .Add("m_arrowOutY", &HorizontalItemScrollSnap::m_arrowOutY)
        .Add("SnapVelocityThreshold", &HorizontalItemScrollSnap::SnapVelocityThreshold)
        .Add("SnappingMagnitude", &HorizontalItemScrollSnap::SnappingMagnitude)
        .Add("LargeFontSize", &HorizontalItemScrollSnap::LargeFontSize)
        .Add("RegularFontSize", &HorizontalItemScrollSnap::RegularFontSize)
        .Add("Button", &HorizontalItemScrollSnap::Button);
}

void HorizontalItemScrollSnap::OnCreate() {
    m_scrollRect = GetObject().GetComponent<engine::ScrollRect>();
    // Only reports the lack; OnFirstFrame, OnEnabled and OnFrame each test for it again and
    // return.
    if (m_scrollRect.Get() == nullptr || m_scrollRect->GetContent() == nullptr) {
        engine::Log::Error("HorizontalItemScrollSnap::OnCreate", "'{}' has no scroll view with content; the carousel stays still",
                           GetObject().GetName());
    }
}

void HorizontalItemScrollSnap::OnFirstFrame() {
    engine::ScrollRect* view = m_scrollRect.Get();
    engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
    if (content == nullptr) return;
    for (std::size_t i = 0; i < content->GetChildCount(); ++i) {
        // ItemX measures from an item's position, which a centred pivot puts at its middle.
        if (auto* item = dynamic_cast<engine::RectTransform*>(content->GetChild(i))) item->SetPivot({0.5f, 0.5f});
    }
    view->SetMovementType(engine::ScrollMovementType::UNRESTRICTED);
}

void HorizontalItemScrollSnap::OnEnabled() {
    engine::ScrollRect* view = m_scrollRect.Get();
    engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
    if (content == nullptr) return;
    content->SetAnchoredPosition({k_startingPosition, 0.0f});
    view->SetVelocity({k_startingVelocity, 0.0f});
    m_isDragging = false;
    // Clearing this re-arms the snap, so the carousel settles anew after each enable.
    m_onTarget = false;
    m_closestItem.Reset();
}

void HorizontalItemScrollSnap::OnBeginDrag(engine::PointerEventData&) {
    m_onTarget = false;
    m_isDragging = true;
    m_closestItem.Reset();
}

// The next OnFrame decides from the remaining speed whether to snap.
void HorizontalItemScrollSnap::OnEndDrag(engine::PointerEventData&) { m_isDragging = false; }

engine::Transform* HorizontalItemScrollSnap::GetCentreItem() const {
    engine::SceneObject* item = m_closestItem.Get();
    // On the landing frame m_snappingToItem is still set, so the item is reported from the
    // following OnFrame on.
    if (item == nullptr || m_isDragging || m_snappingToItem || !m_onTarget) return nullptr;
    return &item->GetTransform();
}

float HorizontalItemScrollSnap::ItemX(const engine::Transform& in_item) const {
    return GetTransform().InverseTransformPoint(in_item.GetPosition()).x;
}

float HorizontalItemScrollSnap::ItemWidth(const engine::Transform& in_item) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&in_item);
    // Zero stands for no usable width: Closeness then answers 0 and OnFrame keeps its full pull.
    return rect != nullptr ? rect->GetRect().m_size.x : 0.0f;
}

float HorizontalItemScrollSnap::Closeness(const engine::Transform& in_item) const {
    const float width = ItemWidth(in_item);
    if (width <= 0.0f) return 0.0f;
    // 1 at the centre, falling to 0 one item width away: with width 200, an item at x = -50 gives
    // 1 - 50/200 = 0.75.
    return std::clamp(1.0f - std::abs(ItemX(in_item)) / width, 0.0f, 1.0f);
}

engine::Transform* HorizontalItemScrollSnap::FindClosestItemToCentre() const {
    const engine::ScrollRect* view = m_scrollRect.Get();
    const engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
    if (content == nullptr) return nullptr;
    engine::Transform* closest = nullptr;
    float closestDistance = 0.0f;
    for (std::size_t i = 0; i < content->GetChildCount(); ++i) {
        engine::Transform* item = content->GetChild(i);
        const float distance = std::abs(ItemX(*item));
        if (closest == nullptr || distance < closestDistance) {
            closest = item;
            closestDistance = distance;
        }
    }
    return closest;
}

void HorizontalItemScrollSnap::OnFrame() {
    engine::ScrollRect* view = m_scrollRect.Get();
    engine::RectTransform* content = view != nullptr ? view->GetContent() : nullptr;
    if (content == nullptr) return;
    const float vx = view->GetVelocity().x;
    const float dt = GetWorld().GetClock().GetDeltaTime();
    const bool moving = vx != 0.0f || m_isDragging;

    m_snappingToItem = !m_isDragging && std::abs(vx) < SnapVelocityThreshold && !m_onTarget;
    // Distance of the closest item from the centre in item widths, which scales the snap's
    // acceleration. It stays 1, the full pull, when nothing moves or the item has no width; at x =
    // 50 and width 200 it is 0.25.
    float a = 1.0f;
    if (moving) {
        engine::Transform* closest = FindClosestItemToCentre();
        m_closestItem = closest != nullptr ? &closest->GetObject() : nullptr;
        const float width = closest != nullptr ? ItemWidth(*closest) : 0.0f;
        if (closest != nullptr && width > 0.0f) a = std::abs(ItemX(*closest)) / width;
        if (a > 1.0f) {
            // Too far for the snap's pull: stop the fling; the snap starts next frame.
            m_snappingToItem = true;
            view->SetVelocity({0.0f, 0.0f});
        }
    }

    // Read after the search above, so it is this frame's choice; with no movement it is the item
    // kept from earlier.
    engine::SceneObject* target = m_closestItem.Get();
    if (m_snappingToItem && a <= 1.0f && !m_onTarget && target != nullptr) {
        engine::Transform& item = target->GetTransform();
        const float b = ItemX(item);
        const float direction = b < 0.0f ? -1.0f : 1.0f;
        m_snapVelocity += a * SnappingMagnitude * dt;
        content->SetPosition(content->GetPosition() - glm::vec3(m_snapVelocity * direction * dt, 0.0f, 0.0f));
        const float after = ItemX(item);
        // A change of sign means the step carried the item past the centre, say from x = 5 to x =
        // -3. The content is then placed so that the item sits exactly in the middle, and the
        // built-up speed is cleared so the next snap starts from nothing.
        if ((after < 0.0f ? -1.0f : 1.0f) != direction) {
            m_onTarget = true;
            view->SetVelocity({0.0f, 0.0f});
            m_snapVelocity = 0.0f;
            content->SetAnchoredPosition({-item.GetLocalPosition().x, content->GetAnchoredPosition().y});
        }
    }

    if (moving || m_snappingToItem) {
        // Cleanup has to come first: HighlightItem adds its labels to the list that CleanupText
        // resets and empties. At rest neither runs, so the last highlight stays.
        CleanupText();
        HighlightClosestItem(target != nullptr ? &target->GetTransform() : nullptr);
        m_resting = false;
    } else {
        m_resting = true;
    }
    if (UIButtonAnimation* button = Button.Get()) button->SetAttract(m_resting);
}

bool HorizontalItemScrollSnap::HighlightItem(engine::Transform& in_item, float in_closeness) {
    engine::Text* label = in_item.GetObject().GetComponent<engine::Text>();
    if (label == nullptr) return false;
    label->SetColor({1.0f, in_closeness, 1.0f, 1.0f});
    // The cast drops the fraction: sizes 20 and 41 at closeness 0.5 give 20 + 10 = 30.
    label->m_fontSize = RegularFontSize + static_cast<int>(in_closeness * static_cast<float>(LargeFontSize - RegularFontSize));
    m_textToClean.emplace_back(label);
    return true;
}

void HorizontalItemScrollSnap::HighlightClosestItem(engine::Transform* in_item) {
    if (in_item == nullptr) return;
    const float closeness = Closeness(*in_item);
    // Without a label on the centre item, its neighbours and the arrow are left alone too.
    if (!HighlightItem(*in_item, closeness)) return;
    engine::Transform* parent = in_item->GetParent();
    const std::size_t index = in_item->GetSiblingIndex();
    if (parent != nullptr && index > 0) {
        engine::Transform* previous = parent->GetChild(index - 1);
        HighlightItem(*previous, Closeness(*previous));
    }
    if (parent != nullptr && index + 1 < parent->GetChildCount()) {
        engine::Transform* next = parent->GetChild(index + 1);
        HighlightItem(*next, Closeness(*next));
    }

    engine::SceneObject* arrowObject = m_arrowTransform.Get();
    auto* arrow = arrowObject != nullptr ? dynamic_cast<engine::RectTransform*>(&arrowObject->GetTransform()) : nullptr;
    if (arrow == nullptr) return;
    // Runs from m_arrowOutY at closeness 0 to m_arrowInY at 1: with -30 and 10, closeness 0.75
    // gives 0.
    const float y = m_arrowOutY + closeness * (m_arrowInY - m_arrowOutY);
    const glm::vec2 position = arrow->GetAnchoredPosition();
    // While a fast fling passes, the arrow only drops; it rises once the carousel slows.
    if (std::abs(m_scrollRect->GetVelocity().x) < SnapVelocityThreshold || y <= position.y) {
        arrow->SetAnchoredPosition({position.x, y});
    }
}

void HorizontalItemScrollSnap::CleanupText() {
    for (const engine::Ref<engine::Text>& ref : m_textToClean) {
        if (engine::Text* label = ref.Get()) {
            label->SetColor(k_regularColour);
            label->m_fontSize = RegularFontSize;
        }
    }
    m_textToClean.clear();
}

} // namespace game
