/*
 * Slides the salon's layers sideways to bring a section into view, and turns drags into section
 * changes. ScrollTo captures the layers' present positions and lets ServiceUpdate ease them to the
 * target; ScrollImmediate places them at once; a drag moves them step by step through Scroll and
 * ends in ScrollTo on the section SnapTarget picks. These paths share m_sectionCurrentScrollPoint,
 * which counts in section index times m_uiSpacing. DraggableTable feeds the drag in and must
 * follow a successful BeginTouchScroll with FinishTouchScroll.
 */
#include "hair/salon/ParallaxService.h"

#include "hair/salon/FSHairSalon.h"
#include "hair/salon/NavigationHighlight.h"
#include "hair/salon/SalonBackground.h"
#include "hair/salon/SalonFlowActions.h"
#include "hair/tools/AccessoryTool.h"

#include "character/animation/CharacterAnimationService.h"
#include "flow/FlowService.h"
#include "flow/UIInteractionController.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/AudioService.h"
#include "framework/tween/EasingCurves.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {
namespace {

// Null means a world layer, and this test picks the branch wherever layers are moved: UI layers
// slide by anchors, the others by world position.
engine::RectTransform* Rect(ParallaxLayer& in_layer) { return dynamic_cast<engine::RectTransform*>(&in_layer.GetTransform()); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Layers

void ParallaxLayer::DescribeFields(engine::FieldList<ParallaxLayer>& out_fields) {
    out_fields.Add("ScrollMultiplier", &ParallaxLayer::ScrollMultiplier);
    out_fields.Add("scaleVertical", &ParallaxLayer::scaleVertical);
    out_fields.Add("CustomAnchors", &ParallaxLayer::CustomAnchors);
}

void ParallaxLayer::Refresh() {
    // A layer under the UI canvas (a rect transform) scrolls by its anchors.
    m_isUILayer = Rect(*this) != nullptr;
    const ParallaxService* service = ParallaxService::Find();
    ScrollScale = m_isUILayer ? (service != nullptr ? service->GetUISize() : 0.0f) : static_cast<float>(ParallaxService::SectionSize);
}

// ---------------------------------------------------------------------------------------------
// Service

ParallaxService* ParallaxService::Find() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<ParallaxService>() : nullptr;
}

void ParallaxService::OnCompleteInitialisation() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    m_flowService = GetOwnerDirector() != nullptr ? GetOwnerDirector()->GetService<FlowService>() : nullptr;
    const engine::Canvas* canvas = world->FindComponent<engine::Canvas>(true);
    m_uiSize = canvas != nullptr ? canvas->m_referenceResolution.x : 0.0f;
    m_isScrolling = false;
    m_camera = engine::Camera::GetMain();
    m_navigationHighlight = world->FindComponent<NavigationHighlight>(true);
    m_salonBackground = world->FindComponent<SalonBackground>(true);
    if (engine::SceneObject* table = world->FindObject(k_tableObject)) {
        m_interactionController = table->GetComponent<UIExternalInteractionController>();
        m_hairSalonChangeSection = table->GetComponent<FAHairSalonChangeSection>();
    }
    if (m_interactionController.Get() == nullptr || m_hairSalonChangeSection.Get() == nullptr) {
        engine::Log::Warning("ParallaxService::OnCompleteInitialisation",
                             "no '{}' with its interaction controller and change-section action; scrolling does not change the section",
                             k_tableObject);
    }
    RefreshLayers();
}

void ParallaxService::OnUnregister() {
    m_layers.clear();
    m_layerStartVals.clear();
    m_flowService = nullptr;
}

void ParallaxService::RefreshLayers() {
    m_layers.clear();
    if (engine::World* world = engine::World::Current()) {
        for (ParallaxLayer* layer : world->FindComponents<ParallaxLayer>(true)) {
            layer->Refresh();
            if (layer->IsUILayer()) layer->ScrollScale = m_uiSize;
            m_layers.emplace_back(layer);
        }
    }
    // One slot per layer in the same order; BeginLayers, ServiceUpdate and Scroll index both lists
    // with the same i, so any change of m_layers must resize this too.
    m_layerStartVals.assign(m_layers.size(), glm::vec2(0.0f));
}

// Places a UI layer by its minimum anchor and puts the maximum one parent width to the right. A
// base of (-2, 0) gives a maximum of (-1, 1) with scaleVertical and (-1, 0) without. CustomAnchors
// is tested first and wins: the layer keeps its own minimum y and ignores the one passed in.
void ParallaxService::SetUIAnchors(ParallaxLayer& io_layer, glm::vec2 in_baseAnchor) const {
    engine::RectTransform* rect = Rect(io_layer);
    if (rect == nullptr) return;
    if (io_layer.CustomAnchors) {
        const glm::vec2 min(in_baseAnchor.x, rect->GetAnchorMin().y);
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(min + glm::vec2(1.0f, 0.0f));
        return;
    }
    rect->SetAnchorMin(in_baseAnchor);
    rect->SetAnchorMax(in_baseAnchor + (io_layer.scaleVertical ? glm::vec2(1.0f, 1.0f) : glm::vec2(1.0f, 0.0f)));
}

// Records where each layer stands now, so a new scroll begins at its present place even if it
// interrupts another one half way.
void ParallaxService::BeginLayers() {
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        ParallaxLayer* layer = m_layers[i].Get();
        if (layer == nullptr) continue;
        if (engine::RectTransform* rect = Rect(*layer)) {
            m_layerStartVals[i] = rect->GetAnchorMin();
        } else {
            const glm::vec3 position = layer->GetTransform().GetPosition();
            m_layerStartVals[i] = glm::vec2(position.x, position.y);
        }
    }
}

// Higher sections lie further right, so layers move left by the section times their multiplier.
// With a spacing of 1, section 3 puts a UI layer of multiplier 0.5 at a minimum x of -1.5.
void ParallaxService::PlaceLayers(int in_section) {
    const float s = static_cast<float>(in_section);
    for (const engine::Ref<ParallaxLayer>& ref : m_layers) {
        ParallaxLayer* layer = ref.Get();
        if (layer == nullptr) continue;
        if (engine::RectTransform* rect = Rect(*layer)) {
            SetUIAnchors(*layer, glm::vec2(-s * m_uiSpacing * layer->ScrollMultiplier, rect->GetAnchorMin().y));
        } else {
            glm::vec3 position = layer->GetTransform().GetPosition();
            position.x = layer->ScrollScale * -s * layer->ScrollMultiplier;
            layer->GetTransform().SetPosition(position);
        }
    }
}

void ParallaxService::PressTable(int in_section, UISelectionType in_selectionType) {
    if (FAHairSalonChangeSection* action = m_hairSalonChangeSection.Get()) {
        action->m_section = static_cast<FSHairSalon::Section>(in_section);
        action->m_selectionType = in_selectionType;
        action->m_relativeChange = FAHairSalonChangeSection::RelativeChange::NONE;
    }
    if (UIExternalInteractionController* controller = m_interactionController.Get()) controller->Trigger();
}

void ParallaxService::ScrollTo(int in_section, UISelectionType in_selectionType) {
    if (in_section < k_minSectionIndex || in_section > k_maxSectionIndex) return;
    LocalDirector* director = GetOwnerDirector() != nullptr ? dynamic_cast<LocalDirector*>(GetOwnerDirector()) : nullptr;
    if (CharacterAnimationService* animations = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr) {
        // Compared before m_sectionIndex is overwritten below; afterwards the direction would be
        // lost. Scrolling back to the same section sends neither transition.
        if (in_section < m_sectionIndex) animations->HandleEvent(CharacterAnimationService::EventTrigger::TRANSITION_LEFT);
        if (in_section > m_sectionIndex) animations->HandleEvent(CharacterAnimationService::EventTrigger::TRANSITION_RIGHT);
    }
    if (FAHairSalonChangeSection* action = m_hairSalonChangeSection.Get()) {
        action->m_section = static_cast<FSHairSalon::Section>(in_section);
        action->m_selectionType = in_selectionType;
        action->m_relativeChange = FAHairSalonChangeSection::RelativeChange::NONE;
    }
    m_sectionScrollTarget = m_sectionIndex = in_section;
    m_elapsedTime = 0.0f;
    m_isScrolling = true;
    // Starts from the present point, which after a drag may lie between sections, so the table
    // glides on from there instead of jumping.
    m_scrollStartPoint = m_sectionCurrentScrollPoint;
    BeginLayers();
    // Every change of target whooshes but the scene's first pan, which the customer's entrance covers.
    if (in_section != m_prevSectionScrollTarget && m_prevSectionScrollTarget >= k_minSectionIndex) {
        if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(k_transitionSound);
    }
    m_prevSectionScrollTarget = in_section;
    if (UIExternalInteractionController* controller = m_interactionController.Get()) controller->Trigger();
}

// Jumps without transition events, sound or easing. The scroll point is set along with the layers,
// so a later ScrollTo or drag continues from this section.
void ParallaxService::ScrollImmediate(int in_section, UISelectionType in_selectionType) {
    if (in_section < k_minSectionIndex || in_section > k_maxSectionIndex) return;
    m_sectionScrollTarget = m_sectionIndex = in_section;
    m_sectionCurrentScrollPoint = static_cast<float>(in_section * m_uiSpacing);
    PlaceLayers(in_section);
    if (NavigationHighlight* highlight = m_navigationHighlight.Get()) highlight->UpdateHighlight(static_cast<float>(in_section));
    PressTable(in_section, in_selectionType);
}

void ParallaxService::ServiceUpdate() {
    if (!m_isScrolling) return;
    m_elapsedTime += Time::GetDeltaTime(TimeChannel::GAME_UNSCALED);
    // A TransitionTime of zero or less skips the division and finishes in this one update.
    const float t = TransitionTime > 0.0f ? m_elapsedTime / TransitionTime : 1.0f;
    const float e = EasingCurves::GetValue(EasingType::QUAD_EASE_INOUT, std::clamp(t, 0.0f, 1.0f));
    const float target = static_cast<float>(m_sectionScrollTarget);
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        ParallaxLayer* layer = m_layers[i].Get();
        if (layer == nullptr) continue;
        const glm::vec2 start = m_layerStartVals[i];
        if (Rect(*layer) != nullptr) {
            const glm::vec2 goal(-target * m_uiSpacing * layer->ScrollMultiplier, 0.0f);
            // Each update interpolates from the captured start, not from the last frame's place,
            // so rounding does not build up. From -2 to -3 with e at 0.5 the anchor is at -2.5.
            const glm::vec2 anchor = start + (goal - start) * e;
            SetUIAnchors(*layer, anchor);
        } else {
            glm::vec3 position = layer->GetTransform().GetPosition();
            position.x = start.x + (layer->ScrollScale * -target * layer->ScrollMultiplier - start.x) * e;
            layer->GetTransform().SetPosition(position);
        }
    }
    // The table's position follows the same curve as every layer.
    m_sectionCurrentScrollPoint = m_scrollStartPoint + (target * m_uiSpacing - m_scrollStartPoint) * e;
    if (m_elapsedTime >= TransitionTime) {
        m_elapsedTime = 0.0f;
        m_isScrolling = false;
    }
    UpdateFollowers();
}

void ParallaxService::UpdateFollowers() {
    // Dividing by the spacing gives sections: a point of 5 with a spacing of 2 is 2.5, halfway
    // from section 2 to 3.
    const float position = m_sectionCurrentScrollPoint / static_cast<float>(m_uiSpacing);
    if (NavigationHighlight* highlight = m_navigationHighlight.Get()) highlight->UpdateHighlight(position);
    if (SalonBackground* backdrop = m_salonBackground.Get()) backdrop->UpdateColor(position);
}

// True only while an active section state is on top, so another state above it or a section still
// opening blocks a drag.
bool ParallaxService::CanScroll() const {
    const FlowState* top = m_flowService != nullptr ? m_flowService->GetActiveStackState() : nullptr;
    return top != nullptr && top->GetCurrentState() == FlowStateFSM::State::ACTIVE && dynamic_cast<const FSHairSalonToolBase*>(top) != nullptr;
}

bool ParallaxService::BeginTouchScroll() {
    if (!CanScroll()) return false;
    // CanScroll has already shown that the service and the top state exist. Making the section
    // busy also makes the salon busy through StartBusyState, until FinishTouchScroll calls Ready.
    m_flowService->GetActiveStackState()->Busy();
    return true;
}

// Moves everything by one step of the finger, not by the whole drag, because the layers shift
// relative to where they stand. On a width of 1000, going from 800 to 700 gives dx = -0.1, so a
// scroll point of 2 becomes 2.1.
void ParallaxService::Scroll(glm::vec2 in_screenStart, glm::vec2 in_screenEnd) {
    m_isScrolling = false;
    const engine::Camera* camera = m_camera.Get();
    const int width = camera != nullptr ? camera->GetPixelWidth() : 0;
    if (width <= 0) return;
    const float dx = (in_screenEnd.x - in_screenStart.x) / static_cast<float>(width);
    const float p = m_sectionCurrentScrollPoint - dx;
    const float allowance = 0.3f * m_uiSpacing;
    // The table may be pulled 0.3 of a spacing past either end. A step that would go further is
    // dropped whole, not shortened, so layers and scroll point stay in agreement.
    if (p < -allowance || p > k_maxSectionIndex * m_uiSpacing + allowance) return;
    const float worldDx = camera->ScreenToWorldPoint(glm::vec3(in_screenEnd, 0.0f)).x - camera->ScreenToWorldPoint(glm::vec3(in_screenStart, 0.0f)).x;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        ParallaxLayer* layer = m_layers[i].Get();
        if (layer == nullptr) continue;
        if (engine::RectTransform* rect = Rect(*layer)) {
            SetUIAnchors(*layer, glm::vec2(rect->GetAnchorMin().x + dx * layer->ScrollMultiplier, 0.0f));
            m_layerStartVals[i] = rect->GetAnchorMin();
        } else {
            glm::vec3 position = layer->GetTransform().GetPosition();
            position.x += worldDx / static_cast<float>(m_uiSpacing) * layer->ScrollMultiplier;
            layer->GetTransform().SetPosition(position);
            m_layerStartVals[i] = glm::vec2(position.x, position.y);
        }
    }
    m_sectionCurrentScrollPoint = p;
    UpdateFollowers();
}

// Changes by one section at most, however far the drag went. With index 2 and spacing 1, a point
// at or above 2 + k_scrollAllowance gives 3, and one at or below 2 - k_scrollAllowance gives 1.
// The second half of each test keeps the result in range: from index 0, a point below 0 cannot
// lead to -1.
int ParallaxService::SnapTarget(int in_index, float in_point, int in_spacing) {
    const float here = static_cast<float>(in_index * in_spacing);
    if (in_point >= here + k_scrollAllowance && in_point < static_cast<float>(k_maxSectionIndex * in_spacing)) return in_index + 1;
    if (in_point <= here - k_scrollAllowance && in_point > 0.0f) return in_index - 1;
    return in_index;
}

void ParallaxService::FinishTouchScroll() {
    // Undoes the Busy of BeginTouchScroll before ScrollTo triggers the change, since a section
    // change waits until the flow is ready. ScrollTo runs even when the section stays the same, to
    // glide the table back.
    if (FlowState* top = m_flowService != nullptr ? m_flowService->GetActiveStackState() : nullptr) top->Ready();
    ScrollTo(SnapTarget(m_sectionIndex, m_sectionCurrentScrollPoint, m_uiSpacing), UISelectionType::MANUAL);
}

// ---------------------------------------------------------------------------------------------
// Table

ParallaxService* DraggableTable::Service() {
    if (m_parallaxService == nullptr) m_parallaxService = ParallaxService::Find();
    return m_parallaxService;
}

void DraggableTable::OnBeginDrag(engine::PointerEventData& io_event) {
    if (!m_isDraggingEnabled) return;
    ParallaxService* service = Service();
    if (service == nullptr) return;
    // A drag still marked as running is closed first, because its section is busy and CanScroll
    // would refuse the new one.
    if (m_isScrolling) service->FinishTouchScroll();
    m_lastTouch = io_event.m_position;
    m_isScrolling = service->BeginTouchScroll();
}

void DraggableTable::OnDrag(engine::PointerEventData& io_event) {
    if (!m_isDraggingEnabled) return;
    if (m_isScrolling) {
        if (ParallaxService* service = Service()) service->Scroll(m_lastTouch, io_event.m_position);
    }
    // Updated on every event, so Scroll gets only the newest step; keeping the first touch would
    // add the earlier movement again.
    m_lastTouch = io_event.m_position;
}

void DraggableTable::OnEndDrag(engine::PointerEventData&) {
    if (!m_isDraggingEnabled || !m_isScrolling) return;
    if (ParallaxService* service = Service()) service->FinishTouchScroll();
    m_isScrolling = false;
}

void DraggableTable::OnCreate() {
    engine::Ref<DraggableTable> self(this);
    // The hook holds a Ref instead of this pointer, so a call made after the table is destroyed
    // finds null and does nothing.
    GetWorld().GetContext().Get<SalonTableHooks>().m_setDraggingEnabled = [self](bool in_enabled) {
        if (DraggableTable* table = self.Get()) table->EnableDragging(in_enabled);
    };
}

void DraggableTable::OnDestroyed() { GetWorld().GetContext().Reset<SalonTableHooks>(); }

// Ends a drag that OnEndDrag did not close, for instance because dragging was turned off
// meanwhile; otherwise the section would stay busy. With no input object the finger counts as
// lifted.
void DraggableTable::OnFrame() {
    if (!m_isScrolling) return;
    const engine::Input* input = engine::Input::Current();
    const bool touching = input != nullptr && (input->GetTouchCount() > 0 || input->GetMouseButton(0));
    if (touching) return;
    if (ParallaxService* service = Service()) service->FinishTouchScroll();
    m_isScrolling = false;
}

} // namespace game
