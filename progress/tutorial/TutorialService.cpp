/*
 * Puts the bank's visible tutorial on screen as a speech bubble, a pointing hand and an avatar.
 * Once per late frame it compares the visible tutorial with the one last shown and, on a change,
 * turns the presentation parameters into show and hide requests. These mostly set fields and
 * states; UpdateMessage and UpdatePointer then carry them out over the following frames, each as a
 * small machine of Dismissed, Presenting, Presented and Dismissing. Trackers registered by name
 * supply the scene points that both follow. Positions are kept in world space and converted to the
 * canvas when they are applied.
 */
#include "progress/tutorial/TutorialService.h"

#include "progress/GameService.h"
#include "progress/tutorial/Tutorial.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "progress/tutorial/UITutorialAvatar.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "flow/UIBase.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace game {
namespace {

using Params = std::map<std::string, std::string>;

// Where a world point shows on the canvas of the object: on a screen-overlay canvas (whose world
// is screen pixels) it is taken through the main camera to the screen; on a world canvas (or with
// no camera) it is the point itself. out_pointerScale: the object's local scale that makes one of
// its units the pointer's unit, a fixed share of the screen's height (a world unit without a
// camera).
glm::vec3 PlaceOnCanvas(const engine::SceneObject& in_object, const glm::vec3& in_world, float* out_pointerScale) {
    glm::vec3 place = in_world;
    float canvasPerPointerUnit = 1.0f;
    engine::Canvas* canvas = in_object.GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::GetMain();
    // Without a camera, or with an orthographic size of zero, the point stays as it is and one
    // pointer unit is one canvas unit.
    if (camera != nullptr && camera->m_orthographicSize > 0.0f) {
        const bool overlay = canvas != nullptr && canvas->GetRootCanvas().IsScreenOverlay();
        if (overlay) place = glm::vec3(glm::vec2(camera->WorldToScreenPoint(in_world)), 0.0f);
        // The orthographic size is half the visible height, so a size of 5 means 10 world units
        // from bottom to top. An overlay canvas measures in pixels instead.
        const float screenHeight = overlay ? static_cast<float>(camera->GetPixelHeight()) : 2.0f * camera->m_orthographicSize;
        canvasPerPointerUnit = screenHeight / TutorialService::k_pointerUnitsPerScreenHeight;
    }
    if (out_pointerScale != nullptr) {
        const engine::Transform* parent = in_object.GetTransform().GetParent();
        // The caller sets a local scale, so the parent's scale is divided out: under a parent
        // scaled by 2 the result is halved. The absolute value keeps a mirrored parent from
        // flipping the pointer, and a parent scale of zero falls back to 1 to avoid dividing by
        // it.
        const float parentScale = parent != nullptr ? std::abs(parent->GetLossyScale().x) : 1.0f;
        *out_pointerScale = parentScale > 0.0f ? canvasPerPointerUnit / parentScale : 1.0f;
    }
    return place;
}

// The result points into the map and is valid only as long as that entry is.
const std::string* FindParam(const Params& in_params, std::string_view in_key) {
    const auto found = in_params.find(std::string(in_key));
    return found != in_params.end() ? &found->second : nullptr;
}

// "true"/"false" in any case; anything else is the default.
bool ReadBool(const Params& in_params, std::string_view in_key, bool in_default) {
    const std::string* value = FindParam(in_params, in_key);
    if (value == nullptr) return in_default;
    const auto equalsIgnoringCase = [value](std::string_view in_word) {
        // Only the parameter's letters are lowered, so in_word has to be lower case already. The
        // cast is needed because tolower is undefined for negative char values.
        return std::ranges::equal(*value, in_word, [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return in_default;
}

// A full stop is the decimal separator on every device (from_chars ignores the locale); a text
// that is not wholly a number is the default.
float ReadFloat(const Params& in_params, std::string_view in_key, float in_default) {
    const std::string* value = FindParam(in_params, in_key);
    if (value == nullptr) return in_default;
    float result = 0.0f;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, result);
    // The whole text has to be used up: "1.5" is read, while "1,5" stops at the comma and gives
    // the default. from_chars also accepts "inf" and "nan", which isfinite turns away so they
    // can't reach positions or scales.
    return error == std::errc() && stop == end && std::isfinite(result) ? result : in_default;
}

float Clamp01(float in_value) { return std::clamp(in_value, 0.0f, 1.0f); }

float SmoothStep(float in_t) {
    const float u = Clamp01(in_t);
    // Eases in and out, with no speed at either end: 0.25 becomes 0.1875 - 0.03125 = 0.15625, and
    // 0.5 stays 0.5.
    return 3.0f * u * u - 2.0f * u * u * u;
}

float PingPong(float in_t, float in_length) {
    // Wraps the time into one there-and-back trip of twice the length, then folds the second half
    // back. With length 1, a time of 1.5 gives 0.5 and 2.25 gives 0.25. in_length must not be
    // zero.
    const float repeated = in_t - std::floor(in_t / (2.0f * in_length)) * 2.0f * in_length;
    return in_length - std::abs(repeated - in_length);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Late frame

TutorialService::~TutorialService() {
    // The bubble and the pointer were instantiated by this service, so it removes them if they
    // still exist. The avatar was found in the world and is left there.
    if (UITutorialMessage* message = m_message.Get()) message->GetWorld().Destroy(message->GetObject());
    if (engine::SceneObject* pointer = m_pointer.Get()) pointer->GetWorld().Destroy(*pointer);
}

void TutorialService::OnCompleteInitialisation() {
    m_messageState = ElementState::Dismissed;
    m_pointerState = ElementState::Dismissed;
    // With no current world the avatar stays null, and showing or hiding it does nothing.
    m_avatar = engine::World::Current() != nullptr ? engine::World::Current()->FindComponent<UITutorialAvatar>(true) : nullptr;
}

void TutorialService::ServiceLateUpdate() {
    // Comes first so that a tutorial that has just become visible can have its requests taken up
    // in the same frame.
    CheckVisibleTutorial();
    UpdateMessage();
    UpdatePointer(Time::GetDeltaTime(TimeChannel::APP));
}

void TutorialService::CheckVisibleTutorial() {
    const Tutorial* visible = TutorialBank::GetInstance().GetVisibleTutorial();
    // Compared by address, so the parameters are applied once per change and not every frame. A
    // tutorial that leaves and returns between two late updates counts as unchanged.
    if (visible == m_visibleTutorial) return;
    m_visibleTutorial = visible;
    if (visible != nullptr) {
        ShowTutorialWithPresentationParameters(visible->Presentation);
    } else {
        HideMessage();
        HidePointer();
        HideAvatar();
    }
}

void TutorialService::UpdateMessage() {
    UITutorialMessage* message = m_message.Get();
    if (message == nullptr) return;

    // The bubble follows its tracker by name every frame, even while it fades. When the tracker is
    // gone the last position stays in use, and because the name is kept, a tracker registered
    // later under it is followed again.
    if (!m_messageTrackerName.empty()) {
        if (const auto found = m_positionTrackers.find(m_messageTrackerName); found != m_positionTrackers.end()) {
            if (const TutorialTrackerMono* tracker = found->second.Get()) {
                m_messagePosition = tracker->GetScenePoint();
            } else {
                m_positionTrackers.erase(found);  // its object is gone
            }
        }
    }

    switch (m_messageState) {
    case ElementState::Dismissed:
        // The "next" fields hold one waiting message, and a non-empty key marks it as present. A
        // second ShowMessage before this point simply replaces the first.
        if (m_messageNextKey.empty()) break;
        m_messageKey = m_messageNextKey;
        m_messageInjection = m_messageNextInjection;
        m_messagePivot = m_messageNextPivot;
        m_messagePosition = m_messageNextPosition;
        m_messageTrackerName = m_messageNextTrackerName;
        message->SetMessage(m_messageKey, m_messageInjection, m_messagePivot);
        message->SetPosition(PlaceOnCanvas(message->GetObject(), glm::vec3(m_messagePosition, 0.0f), nullptr));
        // Over every screen put on the canvas since the bubble was made.
        message->GetObject().GetTransform().SetAsLastSibling();
        message->Show(false);
        // Clearing the key marks the request as taken; otherwise the Presented case would see it
        // and dismiss the bubble again.
        m_messageNextKey.clear();
        m_messageNextInjection.clear();
        m_messageNextTrackerName.clear();
        m_messageState = ElementState::Presenting;
        break;
    case ElementState::Dismissing:
        message->SetPosition(PlaceOnCanvas(message->GetObject(), glm::vec3(m_messagePosition, 0.0f), nullptr));
        // A waiting message is picked up by the Dismissed case on the next update, not in this
        // one.
        if (!message->IsAnimating()) m_messageState = ElementState::Dismissed;
        break;
    case ElementState::Presenting:
        message->SetPosition(PlaceOnCanvas(message->GetObject(), glm::vec3(m_messagePosition, 0.0f), nullptr));
        if (!message->IsAnimating()) m_messageState = ElementState::Presented;
        break;
    case ElementState::Presented:
        message->SetPosition(PlaceOnCanvas(message->GetObject(), glm::vec3(m_messagePosition, 0.0f), nullptr));
        // The shown message leaves first; the waiting one comes in once it has gone.
        if (!m_messageNextKey.empty()) {
            m_messageState = ElementState::Dismissing;
            message->Hide(false);
        }
        break;
    }
}

void TutorialService::UpdatePointer(float in_dt) {
    engine::SceneObject* pointer = m_pointer.Get();
    if (pointer == nullptr) return;
    // Rebuilt every frame, because the trackers may have moved or disappeared since the last one.
    const bool ok = UpdatePointerPath();
    // Losing a tracker fades the hand out. It also protects the cases below, which read the front
    // of the path.
    if (!ok && (m_pointerState == ElementState::Presenting || m_pointerState == ElementState::Presented)) {
        m_pointerState = ElementState::Dismissing;
    }

    switch (m_pointerState) {
    case ElementState::Presented: {
        m_pointerPosition += in_dt * m_pointerSpeed;
        // Position counts passes along the path, so a speed of 1 takes one second per pass.
        // Reversed, it runs there and back over two passes. Otherwise it wraps at
        // k_pointerLoopLength, and any part of the loop beyond 1 is spent resting at the end,
        // since SmoothStep clamps.
        const float t = m_pointerLoopReversed ? PingPong(m_pointerPosition, 1.0f) : std::fmod(m_pointerPosition, k_pointerLoopLength);
        SetPointerPosition(glm::vec3(BezierPoint(m_pointerPath, SmoothStep(t), m_bezierScratch), 0.0f));
        break;
    }
    case ElementState::Presenting: {
        // Closes a share of the remaining gap each frame: at 0.02 seconds the share is 0.2, so an
        // alpha of 0.5 becomes 0.6. The clamp stops a frame longer than 0.1 seconds from
        // overshooting.
        float alpha = std::lerp(GetPointerAlpha(), 1.0f, Clamp01(in_dt * 10.0f));
        // The steps shrink as the gap does, so the last bit is snapped to reach full opacity.
        if (alpha > 0.999f) alpha = 1.0f;
        SetPointerAlpha(alpha);
        const glm::vec3 first(m_pointerPath.front(), 0.0f);  // the path is not empty while presenting
        const glm::vec3 position = glm::mix(m_pointerWorldPosition, first, Clamp01(in_dt * 10.0f));
        SetPointerPosition(position);
        // Movement along the path begins only when the hand is opaque and within half a world unit
        // of the start. Until then m_pointerPosition does not advance, so the first pass is run
        // from its beginning.
        if (alpha > 0.999f && glm::distance(position, first) < 0.5f) m_pointerState = ElementState::Presented;
        break;
    }
    case ElementState::Dismissing: {
        // Fades at half the rate of appearing: at 0.02 seconds an alpha of 1 becomes 0.9. The
        // position is not touched, so the hand fades where it stands.
        float alpha = std::lerp(GetPointerAlpha(), 0.0f, Clamp01(in_dt * 5.0f));
        if (alpha < 0.001f) {
            alpha = 0.0f;
            m_pointerState = ElementState::Dismissed;
            m_pointerPath.clear();
        }
        SetPointerAlpha(alpha);
        break;
    }
    case ElementState::Dismissed:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Presentation

void TutorialService::ShowTutorialWithPresentationParameters(const std::map<std::string, std::string>& in_params) {
    if (ReadBool(in_params, k_showAvatarKey, false)) {
        ShowAvatar();
    } else {
        HideAvatar();
    }

    if (const std::string* key = FindParam(in_params, k_messageKey)) {
        const std::string* trackerName = FindParam(in_params, k_messageTrackerKey);
        glm::vec2 anchor(0.0f);
        // A tracker that is not registered yet leaves the anchor at the origin. Its name is still
        // passed on, so UpdateMessage moves the bubble once the tracker appears.
        if (const TutorialTrackerMono* tracker = trackerName != nullptr ? FindPositionTracker(*trackerName) : nullptr) {
            anchor = tracker->GetScenePoint();
        }
        Pivot pivot = Pivot::TopLeft;
        if (const std::string* pivotName = FindParam(in_params, k_messagePivotKey)) {
            pivot = engine::EnumFromName<Pivot>(*pivotName).value_or(Pivot::TopLeft);
        }
        std::string injection;
        const std::string* injectionType = FindParam(in_params, k_messageInjectionTypeKey);
        const bool injectCharacter = injectionType != nullptr && *injectionType == "Character";
        if (injectCharacter) {
            GameService* games = GlobalDirector::Service<GameService>();
            // With no game running the customer is NONE. If no short-name function is set, the
            // enum's own name goes into the text.
            const Characters customer = games != nullptr && games->GetGame() != nullptr ? games->GetGame()->GetActiveCustomerType() : Characters::NONE;
            const auto* names = engine::World::FindCurrent<CustomerShortNameSlot>();
            injection = names != nullptr && names->m_shortName ? names->m_shortName(customer) : std::string(engine::EnumToName(customer));
        }
        // The span refers to the local string, which is enough because ShowMessage copies the
        // texts.
        ShowMessage(*key, injectCharacter ? std::span<const std::string>(&injection, 1) : std::span<const std::string>(), anchor,
                    trackerName != nullptr ? *trackerName : std::string(), pivot);
    } else {
        HideMessage();
    }

    const std::string* pointerTrackers = FindParam(in_params, k_pointerTrackerKey);
    if (pointerTrackers == nullptr) {
        HidePointer();
        return;
    }
    std::vector<std::string> names;  // not trimmed: a space is part of a name
    // Yields at least one name: "A,B" gives "A" and "B", and "A," gives "A" and an empty name. An
    // empty name makes UpdatePointerPath fail, so no pointer is presented for such a list.
    for (std::size_t start = 0;;) {
        const std::size_t comma = pointerTrackers->find(',', start);
        names.push_back(pointerTrackers->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const float scale = ReadFloat(in_params, k_pointerScaleKey, 1.0f);
    const float angle = ReadFloat(in_params, k_pointerAngleKey, 0.0f);
    const float speed = ReadFloat(in_params, k_pointerSpeedKey, 1.0f);
    bool reverse = ReadBool(in_params, k_pointerReverseKey, false);
    const float oscillation = ReadFloat(in_params, k_pointerOscillationKey, 0.0f);
    glm::vec2 oscillationVector(0.0f);
    // The angle sets both the hand's rotation and the direction of the swing: an oscillation of 2
    // at 90 degrees swings 2 units straight up. Zero or a negative value means no swing.
    if (oscillation > 0.0f) {
        const float radians = glm::radians(angle);
        oscillationVector = {oscillation * std::cos(radians), oscillation * std::sin(radians)};
        reverse = true;  // a swing always runs back and forth
    }
    ShowPointer(angle, names, oscillationVector, speed, reverse, scale, ReadBool(in_params, k_pointerMirrorXKey, false),
                ReadBool(in_params, k_pointerMirrorYKey, false));
}

void TutorialService::ShowAvatar() {
    if (UITutorialAvatar* avatar = m_avatar.Get()) avatar->ShowUI(true);
}

void TutorialService::HideAvatar() {
    if (UITutorialAvatar* avatar = m_avatar.Get()) avatar->ShowUI(false);
}

glm::vec2 TutorialService::GetAvatarMessageAnchor() const {
    const UITutorialAvatar* avatar = m_avatar.Get();
    return avatar != nullptr ? avatar->GetMessageAnchorPosition() : glm::vec2(0.0f);
}

// ---------------------------------------------------------------------------------------------
// Bubble

void TutorialService::ShowMessage(const std::string& in_localisationKey, std::span<const std::string> in_injection, glm::vec2 in_position,
                                  const std::string& in_trackerName, Pivot in_pivot) {
    // Made on first use, and again if the earlier bubble has been destroyed.
    if (m_message.Get() == nullptr) {
        m_messagePosition = glm::vec2(0.0f);
        engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_messageTemplatePath, true);
        UITutorialMessage* message = object != nullptr ? object->GetComponentInChildren<UITutorialMessage>(true) : nullptr;
        if (message == nullptr) {
            engine::Log::Error("TutorialService::ShowMessage", "'{}' gave no UITutorialMessage; the tutorial shows no bubble",
                               k_messageTemplatePath);
            if (object != nullptr) object->GetWorld().Destroy(*object);
            return;
        }
        if (UICanvasController* canvas = UICanvasController::GetMain()) {
            message->GetObject().GetTransform().SetParent(&canvas->GetObject().GetTransform(), false);
        }
        // Kept hidden until UpdateMessage has given it a text and a place.
        message->Hide(true);
        m_message = message;
    }
    // Only records the request. A bubble now on screen keeps its text until it has animated out.
    m_messageNextKey = in_localisationKey;
    m_messageNextInjection.assign(in_injection.begin(), in_injection.end());
    m_messageNextPosition = in_position;
    m_messageNextTrackerName = in_trackerName;
    m_messageNextPivot = in_pivot;
}

void TutorialService::HideMessage() {
    UITutorialMessage* message = m_message.Get();
    // Nothing to do when the bubble is already gone, which also avoids starting its leaving
    // animation again.
    if (message == nullptr || m_messageState == ElementState::Dismissed) return;
    m_messageState = ElementState::Dismissing;
    message->Hide(false);
}

// ---------------------------------------------------------------------------------------------
// Pointer

void TutorialService::ShowPointer(float in_orientation, std::span<const std::string> in_trackerNames, glm::vec2 in_oscillation,
                                  float in_speed, bool in_loopReversed, float in_scale, bool in_mirrorX, bool in_mirrorY) {
    engine::SceneObject* pointer = m_pointer.Get();
    if (pointer == nullptr) {
        pointer = SceneObjectUtils::InstantiateFromTemplatePath(k_pointerTemplatePath, true);
        engine::Image* hand = pointer != nullptr ? pointer->GetComponentInChildren<engine::Image>(true) : nullptr;
        // Both are required: the image carries the fade, and the first child carries the mirroring
        // and the offset.
        if (hand == nullptr || pointer->GetChildCount() == 0) {
            engine::Log::Error("TutorialService::ShowPointer", "'{}' gave no hand image below a child; the tutorial shows no pointer",
                               k_pointerTemplatePath);
            if (pointer != nullptr) pointer->GetWorld().Destroy(*pointer);
            return;
        }
        // Drawn on the canvas, over every screen, at the place of its world point.
        if (UICanvasController* canvas = UICanvasController::GetMain()) {
            pointer->GetTransform().SetParent(&canvas->GetObject().GetTransform(), false);
        }
        // Read once, before any mirroring. Reading it again on a later call could pick up an
        // already negated offset and mirror it back.
        const glm::vec3 offset = pointer->GetChild(0).GetTransform().GetLocalPosition();
        m_pointerXOffset = offset.x;
        m_pointerYOffset = offset.y;
        m_pointer = pointer;
        m_pointerImage = hand;
        // Starts transparent, so the first Presenting phase fades it in.
        SetPointerAlpha(0.0f);
    }

    m_pointerScale = in_scale;
    m_pointerMirrorX = in_mirrorX;
    m_pointerMirrorY = in_mirrorY;
    engine::Transform& hand = pointer->GetChild(0).GetTransform();
    // Mirroring goes on the child because SetPointerPosition overwrites the scale of the root.
    hand.SetLocalScale(glm::vec3(in_mirrorX ? -1.0f : 1.0f, in_mirrorY ? -1.0f : 1.0f, 1.0f));
    pointer->GetTransform().SetAsLastSibling();
    // The offset is negated along with the image: (30, -20) mirrored in x becomes (-30, -20), so
    // the hand flips about the root's origin and keeps pointing at the same place.
    hand.SetLocalPosition(
        glm::vec3(in_mirrorX ? -m_pointerXOffset : m_pointerXOffset, in_mirrorY ? -m_pointerYOffset : m_pointerYOffset, 0.0f));

    m_pointerPathTrackerNames.assign(in_trackerNames.begin(), in_trackerNames.end());
    m_pointerOscillation = in_oscillation;
    // The horizontal swing turns round with the hand.
    if (in_mirrorX) m_pointerOscillation.x = -m_pointerOscillation.x;

    const bool ok = UpdatePointerPath();
    m_pointerPosition = 0.0f;
    m_pointerSpeed = in_speed;
    m_pointerLoopReversed = in_loopReversed;
    pointer->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(in_orientation), glm::vec3(0.0f, 0.0f, 1.0f)));

    // A hidden hand jumps to the start of the path and only fades in; one still visible glides
    // there from its current place.
    if (m_pointerState == ElementState::Dismissed && ok) SetPointerPosition(glm::vec3(m_pointerPath.front(), 0.0f));
    // Set even when the path failed. If it still fails at the next UpdatePointer the hand is
    // dismissed, so a tracker registered in between is in time.
    m_pointerState = ElementState::Presenting;  // a pointer still leaving fades back in from where it is
}

void TutorialService::HidePointer() {
    if (m_pointer.Get() == nullptr || m_pointerState == ElementState::Dismissed) return;
    // Only the state changes here; UpdatePointer does the fading over the next frames.
    m_pointerState = ElementState::Dismissing;
}

// Collects the points of the named trackers in order, each followed by the trackers linked behind
// it. One missing tracker fails the whole path, and the return value must then be respected
// because points gathered so far may remain in it.
bool TutorialService::UpdatePointerPath() {
    m_pointerPath.clear();
    for (const std::string& name : m_pointerPathTrackerNames) {
        const TutorialTrackerMono* tracker = name.empty() ? nullptr : FindPositionTracker(name);
        if (tracker == nullptr) return false;
        // A chain of links that comes back to a point already on it stops there.
        m_visitedScratch.clear();
        for (; tracker != nullptr; tracker = tracker->NextLink.Get()) {
            if (std::ranges::find(m_visitedScratch, tracker) != m_visitedScratch.end()) break;
            m_visitedScratch.push_back(tracker);
            m_pointerPath.push_back(tracker->GetScenePoint());
        }
    }
    // A swing needs a second point to move to. Paths that already have two or more points ignore
    // the oscillation.
    if (m_pointerPath.size() == 1 && m_pointerOscillation != glm::vec2(0.0f)) {
        m_pointerPath.push_back(m_pointerPath.front() + m_pointerOscillation);
    }
    return !m_pointerPath.empty();
}

glm::vec2 TutorialService::BezierPoint(std::span<const glm::vec2> in_points, float in_t, std::vector<glm::vec2>& io_scratch) {
    if (in_points.empty()) return glm::vec2(0.0f);
    io_scratch.assign(in_points.begin(), in_points.end());
    // Repeatedly blends neighbouring points until one is left. For (0,0), (10,0), (10,10) at 0.5
    // the first round gives (5,0) and (10,5), the second (7.5,2.5). The curve touches the first
    // and last points and is only drawn towards those between. A single point is returned
    // unchanged.
    for (std::size_t count = io_scratch.size(); count > 1; --count) {
        // Going upwards makes working in place possible: entry i + 1 is still the old value when
        // entry i is computed.
        for (std::size_t i = 0; i + 1 < count; ++i) io_scratch[i] = glm::mix(io_scratch[i], io_scratch[i + 1], in_t);
    }
    return io_scratch.front();
}

void TutorialService::SetPointerAlpha(float in_alpha) {
    if (engine::Image* hand = m_pointerImage.Get()) {
        glm::vec4 colour = hand->GetColor();
        colour.a = in_alpha;
        hand->SetColor(colour);
    }
}

float TutorialService::GetPointerAlpha() const {
    const engine::Image* hand = m_pointerImage.Get();
    // A missing hand counts as fully transparent, so a fade-out can still come to its end.
    return hand != nullptr ? hand->GetColor().a : 0.0f;
}

// Shown where the canvas shows the world point, at the pointer's own size.
void TutorialService::SetPointerPosition(const glm::vec3& in_position) {
    // Kept separately because the transform holds the canvas place, while the glide in
    // UpdatePointer continues from the world point.
    m_pointerWorldPosition = in_position;
    engine::SceneObject* pointer = m_pointer.Get();
    if (pointer == nullptr) return;
    float pointerScale = 1.0f;
    engine::Transform& transform = pointer->GetTransform();
    transform.SetPosition(PlaceOnCanvas(*pointer, in_position, &pointerScale));
    // Worked out at each move, so the hand keeps its share of the screen when the screen height or
    // the parent's scale changes.
    const float scale = m_pointerScale * pointerScale;
    if (transform.GetLocalScale() != glm::vec3(scale, scale, 1.0f)) transform.SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

engine::SceneObject* TutorialService::GetPointerObject() const { return m_pointer.Get(); }

// ---------------------------------------------------------------------------------------------
// Trackers

void TutorialService::AddPositionTracker(TutorialTrackerMono& in_tracker, const std::string& in_name) {
    // A second tracker with the same name replaces the first.
    m_positionTrackers.insert_or_assign(in_name, engine::Ref<TutorialTrackerMono>(&in_tracker));
}

void TutorialService::RemovePositionTracker(const std::string& in_name) {
    if (const auto found = m_positionTrackers.find(in_name); found != m_positionTrackers.end()) m_positionTrackers.erase(found);
}

TutorialTrackerMono* TutorialService::FindPositionTracker(const std::string& in_name) const {
    const auto found = m_positionTrackers.find(in_name);
    // Null means either an unknown name or a tracker whose object is gone, so callers need just
    // one check.
    return found != m_positionTrackers.end() ? found->second.Get() : nullptr;
}

} // namespace game
