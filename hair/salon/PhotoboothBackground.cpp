/*
 * Runs two images that take turns as the backdrop, each with a roll state that OnFrame eases
 * towards rolled down or rolled up. Show, Hide and Next only set states, pictures and stacking
 * order; the movement itself happens frame by frame in Roll. OnCreate must have made the second
 * image before Next can do anything. Once the incoming image is fully down, the following Next
 * swaps the two references, so the covered image is reused for the next picture.
 */
#include "hair/salon/PhotoboothBackground.h"

#include "framework/core/Time.h"
#include "framework/data/UISpriteSetter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {
namespace {

// Null when the object's transform is not a RectTransform; callers then skip the layout work.
engine::RectTransform* RectOf(engine::SceneObject& in_object) { return dynamic_cast<engine::RectTransform*>(&in_object.GetTransform()); }

engine::SceneObject* FindChild(const engine::SceneObject& in_object, std::string_view in_name) {
    const engine::Transform& transform = in_object.GetTransform();
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        engine::SceneObject& child = transform.GetChild(i)->GetObject();
        if (child.GetName() == in_name) return &child;
    }
    return nullptr;
}

// A copy of a UI image object: its rect, picture and colour, its sprite setter's atlas, and the
// same for its direct children (the overlay).
engine::SceneObject& CopyImage(engine::SceneObject& in_source, engine::Transform* in_parent) {
    // Only the rect, Image and UISpriteSetter are carried over; other components of the source are
    // not. The name is kept because ShowBackdrop finds the overlay by name, in the copy as well as
    // in the authored image.
    engine::World& world = in_source.GetWorld();
    engine::SceneObject& copy = world.CreateObject(in_source.GetName(), in_parent != nullptr ? &in_parent->GetObject() : nullptr, true);
    engine::RectTransform* from = RectOf(in_source);
    engine::RectTransform* to = RectOf(copy);
    if (from != nullptr && to != nullptr) {
        to->SetAnchorMin(from->GetAnchorMin());
        to->SetAnchorMax(from->GetAnchorMax());
        to->SetPivot(from->GetPivot());
        to->SetSizeDelta(from->GetSizeDelta());
        to->SetAnchoredPosition(from->GetAnchoredPosition());
    }
    if (const engine::Image* image = in_source.GetComponent<engine::Image>()) {
        auto* made = copy.AddComponent<engine::Image>();
        made->m_sprite = image->m_sprite;
        made->m_type = image->m_type;
        made->m_preserveAspect = image->m_preserveAspect;
        made->SetColor(image->GetColor());
    }
    if (const UISpriteSetter* setter = in_source.GetComponent<UISpriteSetter>()) {
        auto* made = copy.AddComponent<UISpriteSetter>();
        made->m_atlas = setter->m_atlas;
        made->m_allowEmptySettings = true;
        made->FindComponents();
    }
    const engine::Transform& children = in_source.GetTransform();
    // The recursion repeats this for children at every depth.
    for (std::size_t i = 0; i < children.GetChildCount(); ++i) CopyImage(children.GetChild(i)->GetObject(), &copy.GetTransform());
    return copy;
}

} // namespace

void PhotoboothBackground::DescribeFields(engine::FieldList<PhotoboothBackground>& out_fields) {
    out_fields.Add("m_background", &PhotoboothBackground::m_background)
        .Add("m_backgroundSprites", &PhotoboothBackground::m_backgroundSprites)
        .Add("m_overlayColours", &PhotoboothBackground::m_overlayColours)
        .Add("m_backgroundIndex", &PhotoboothBackground::m_backgroundIndex);
}

PhotoboothBackground* PhotoboothBackground::Find() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->FindComponent<PhotoboothBackground>(true) : nullptr;
}

// Both images start rolled up and in Hiding, so the first OnFrame settles them to Hidden and
// switches them off. Without an authored image both references stay null, and Next and Roll then
// return early.
void PhotoboothBackground::OnCreate() {
    engine::SceneObject* background = m_background.Get();
    if (background == nullptr) {
        engine::Log::Error("PhotoboothBackground::OnCreate", "no backdrop image is set on '{}'; the photobooth shows nothing",
                           GetObject().GetName());
        return;
    }
    m_current = background;
    SetRoll(*background, 1.0f);
    engine::SceneObject& next = CopyImage(*background, background->GetTransform().GetParent());
    SetRoll(next, 1.0f);
    m_next = &next;
    m_currentState = State::Hiding;
    m_nextState = State::Hiding;
    ShowBackdrop(*background, m_backgroundIndex);
}

// Each list wraps at its own length, so the two may differ: index 4 takes sprite 1 of three and
// colour 0 of two. An empty list leaves that part of the image as it was.
void PhotoboothBackground::ShowBackdrop(engine::SceneObject& io_image, int in_index) {
    if (!m_backgroundSprites.empty()) {
        const std::size_t slot = static_cast<std::size_t>(in_index) % m_backgroundSprites.size();
        if (UISpriteSetter* setter = io_image.GetComponent<UISpriteSetter>()) setter->SetSprite(m_backgroundSprites[slot]);
    }
    engine::SceneObject* overlay = FindChild(io_image, k_overlayName);
    engine::Image* image = overlay != nullptr ? overlay->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr && !m_overlayColours.empty()) {
        image->SetColor(m_overlayColours[static_cast<std::size_t>(in_index) % m_overlayColours.size()]);
    }
}

// Sends only the current image down; the second one waits for Next.
void PhotoboothBackground::Show() { m_currentState = State::Showing; }

void PhotoboothBackground::Hide() {
    m_currentState = State::Hiding;
    m_nextState = State::Hiding;
}

void PhotoboothBackground::Next() {
    engine::SceneObject* next = m_next.Get();
    if (next == nullptr) return;
    // The state on entry is kept because the swap below overwrites m_nextState, while the choice
    // of picture still depends on it.
    const State entry = m_nextState;
    if (entry == State::Shown) {
        // The picture that rolled in is the current one now; the old one goes on top, rolled up.
        std::swap(m_current, m_next);
        m_currentState = State::Shown;
        // Read again after the swap, otherwise the visible image would be rolled up and repainted.
        next = m_next.Get();
        SetRoll(*next, 1.0f);
        next->GetTransform().SetAsLastSibling();
        m_nextState = State::Hidden;
    }
    // The picture changes only while the image is out of view or has just been rolled up. In
    // mid-roll the index stays, so the visible picture does not jump. The index itself is never
    // wrapped: with three sprites, 2 becomes 3, which shows slot 0.
    if (entry == State::Hidden || entry == State::Shown) {
        m_backgroundIndex += 1;
        ShowBackdrop(*next, m_backgroundIndex);
    }
    m_nextState = State::Showing;
    // A copy: a handler may add or remove handlers.
    const std::vector<std::pair<int, std::function<void()>>> handlers = m_onBackgroundChanged;
    // Runs on every call that gets this far, even when the picture stayed the same. Because of the
    // copy, a handler added during the round waits for the next one, and one removed during it is
    // still called.
    for (const auto& entry2 : handlers) {
        if (entry2.second) entry2.second();
    }
}

// Wraps the running index as ShowBackdrop does; gives an empty string when there are no sprites.
std::string PhotoboothBackground::GetCurrentBackgroundSpriteName() const {
    if (m_backgroundSprites.empty()) return {};
    return m_backgroundSprites[static_cast<std::size_t>(m_backgroundIndex) % m_backgroundSprites.size()];
}

// Ids count up from 1 and are not handed out again after a removal.
int PhotoboothBackground::AddBackgroundChangedHandler(std::function<void()> in_handler) {
    m_onBackgroundChanged.emplace_back(m_nextHandlerId, std::move(in_handler));
    return m_nextHandlerId++;
}

// An unknown id removes nothing.
void PhotoboothBackground::RemoveBackgroundChangedHandler(int in_id) {
    std::erase_if(m_onBackgroundChanged, [in_id](const auto& in_entry) { return in_entry.first == in_id; });
}

void PhotoboothBackground::SetRoll(engine::SceneObject& io_image, float in_y) {
    if (engine::RectTransform* rect = RectOf(io_image)) rect->SetAnchorMin({rect->GetAnchorMin().x, in_y});
}

// Covers the fraction in_t of the remaining distance, so the roll starts fast and slows down. With
// in_t 0.25, y goes from 1 to 0.75 and then 0.5625. Hidden and Shown keep their y.
void PhotoboothBackground::Roll(engine::SceneObject* io_image, State& io_state, float in_t) {
    engine::RectTransform* rect = io_image != nullptr ? RectOf(*io_image) : nullptr;
    if (rect == nullptr) return;
    float y = rect->GetAnchorMin().y;
    if (io_state == State::Showing) {
        y += (0.0f - y) * in_t;
        // The easing alone would only creep towards the end, so the last 0.001 is snapped and the
        // state is settled there.
        if (y < k_rollEpsilon) {
            io_state = State::Shown;
            y = 0.0f;
        }
    } else if (io_state == State::Hiding) {
        y += (1.0f - y) * in_t;
        if (1.0f - y < k_rollEpsilon) {
            io_state = State::Hidden;
            y = 1.0f;
        }
    }
    rect->SetAnchorMin({rect->GetAnchorMin().x, y});
}

void PhotoboothBackground::OnFrame() {
    // The cap keeps a long frame from overshooting: at 0.05 s the fraction is 0.4, and from 0.125
    // s on the roll finishes in one frame.
    const float t = std::min(1.0f, k_rollRate * Time::GetDeltaTime(TimeChannel::GAME));
    engine::SceneObject* current = m_current.Get();
    engine::SceneObject* next = m_next.Get();
    Roll(current, m_currentState, t);
    Roll(next, m_nextState, t);
    // Done after rolling, so an image that settles this frame is switched at once. Roll also works
    // on inactive images, which lets a later Showing bring one back.
    if (next != nullptr) next->SetActive(m_nextState != State::Hidden);
    // The current image is also switched off once the next one is fully down over it.
    if (current != nullptr) current->SetActive(m_currentState != State::Hidden && m_nextState != State::Shown);
}

// EXECUTED means that a backdrop was found, not that a new picture was chosen.
FlowActionResult FAHairSalonPhotoboothBackground::ExecuteStatic() {
    PhotoboothBackground* background = PhotoboothBackground::Find();
    if (background == nullptr) return FlowActionResult::NOT_EXECUTED;
    background->Next();
    return FlowActionResult::EXECUTED;
}

FlowActionResult FAHairSalonPhotoboothBackground::Execute(FlowState&) { return ExecuteStatic(); }

} // namespace game
