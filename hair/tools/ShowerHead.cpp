/*
 * Moves the shower head over the canvas with a single tween and refits the pipe after each move.
 * MoveTo and the two swings replace that tween, starting from wherever the head is now; OnFrame
 * applies its value, fits the pipe and advances it, and drops it at the end. Since all moves share
 * one tween, a new request cuts off the one before, and m_isDisabled tells OnFrame whether the
 * finished move should also hide the object.
 */
#include "hair/tools/ShowerHead.h"

#include "framework/core/Time.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& in_object) {
    engine::SceneObject* object = in_object.Get();
    return object != nullptr ? dynamic_cast<engine::RectTransform*>(&object->GetTransform()) : nullptr;
}

} // namespace

void ShowerHead::DescribeFields(engine::FieldList<ShowerHead>& out_fields) {
    out_fields.Add("m_showerHead", &ShowerHead::m_showerHead)
        .Add("m_showerPipe", &ShowerHead::m_showerPipe)
        .Add("m_defaultPosition", &ShowerHead::m_defaultPosition)
        .Add("m_disabledPosition", &ShowerHead::m_disabledPosition);
}

engine::RectTransform* ShowerHead::Head() const { return RectOf(m_showerHead); }
engine::RectTransform* ShowerHead::Pipe() const { return RectOf(m_showerPipe); }

glm::vec2 ShowerHead::CanvasSize() const {
    engine::Canvas* canvas = m_canvas.Get();
    const auto* rect = canvas != nullptr ? dynamic_cast<engine::RectTransform*>(&canvas->GetTransform()) : nullptr;
    if (rect == nullptr) return glm::vec2(0.0f);
    const engine::Rect r = rect->GetRect();
    return r.m_size;
}

void ShowerHead::OnCreate() {
    m_canvas = GetObject().GetComponentInParent<engine::Canvas>();
    MoveToDisabledPosition();
}

void ShowerHead::Swing(glm::vec2 in_to, EasingType in_curve, bool in_disabled) {
    engine::RectTransform* head = Head();
    // Without a head nothing changes, not even m_isDisabled, so IsDisabled keeps its last answer.
    if (head == nullptr) return;
    m_tweenMovement.emplace(0.0f, k_swingTime, head->GetAnchoredPosition(), in_to, in_curve, EasingOption::NORMAL, 1);
    m_tweenMovement->UpdateWithAbsX(0.0f);
    m_isDisabled = in_disabled;
}

void ShowerHead::MoveToDisabledPosition() { Swing(m_disabledPosition, EasingType::BACK_EASE_IN, true); }

void ShowerHead::MoveToDefaultPosition() {
    Swing(m_defaultPosition, EasingType::ELASTIC_EASE_OUT, false);
    // A finished put-away has switched the object off, so it is switched on again here.
    GetObject().SetActive(true);
}

void ShowerHead::MoveTo(glm::vec2 in_worldPoint, float in_time) {
    engine::RectTransform* head = Head();
    const engine::Camera* camera = engine::Camera::GetMain();
    if (head == nullptr || camera == nullptr) return;
    const glm::vec3 v = camera->WorldToViewportPoint(glm::vec3(in_worldPoint, 0.0f));
    const glm::vec2 size = CanvasSize();
    // With a canvas 1000 high, a finger at viewport height 0.25 gives 250 - 1000 = -750.
    const glm::vec2 target(v.x * size.x, v.y * size.y - size.y);  // measured from the canvas's top edge
    m_tweenMovement.emplace(0.0f, in_time, head->GetAnchoredPosition(), target, EasingType::LINEAR, EasingOption::NORMAL, 1);
    // The shower calls this on each frame of a stroke and each call starts a new tween, so without
    // this first step OnFrame would keep applying the start value and the head would stay put.
    m_tweenMovement->UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::GAME));
    m_isDisabled = false;
    GetObject().SetActive(true);
}

void ShowerHead::OnFrame() {
    engine::RectTransform* head = Head();
    if (!m_tweenMovement || head == nullptr) return;
    if (m_tweenMovement->IsFinished()) {
        head->SetAnchoredPosition(m_tweenMovement->GetEndValue());
        UpdatePipeSizeAndPos();
        m_tweenMovement.reset();
        if (m_isDisabled) GetObject().SetActive(false);
        return;
    }
    head->SetAnchoredPosition(m_tweenMovement->GetValue());
    UpdatePipeSizeAndPos();
    m_tweenMovement->UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::GAME));
}

void ShowerHead::UpdatePipeSizeAndPos() {
    engine::RectTransform* head = Head();
    engine::RectTransform* pipe = Pipe();
    if (head == nullptr || pipe == nullptr) return;
    // With the canvas 1000 high and the head at -300, height is 1300 and the centre goes to -300 +
    // 650 = 350, so a pipe with a middle pivot spans -300 to 1000.
    const float height = CanvasSize().y - head->GetAnchoredPosition().y;
    pipe->SetSizeDelta({pipe->GetSizeDelta().x, height});
    pipe->SetAnchoredPosition(head->GetAnchoredPosition() + glm::vec2(0.0f, height * 0.5f));
}

} // namespace game
