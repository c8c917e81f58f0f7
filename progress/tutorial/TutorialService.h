#pragma once
// Shows the tutorial that TutorialBank wants visible: the guide avatar, a speech bubble with a
// localised message that may follow a tracked point, and a pointing hand that glides along a
// path of tracked points. A new bubble always waits for the old one to leave; the pointer fades
// in and out; it follows its path in the world and is drawn on the main canvas over every screen.
// Bubble and pointer are built on first use and stay for the scene. A scene service
// (lives with its director); all work happens after every component's frame. Main thread only.

#include "framework/core/Service.h"
#include "progress/game/Characters.h"
#include "progress/tutorial/UITutorialMessage.h"

#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class SceneObject;
}

namespace game {

class Tutorial;
class TutorialTrackerMono;
class UITutorialAvatar;

// What the bubble's "Character" injection needs of the character module: the customer's short
// display name. A World context entry the character module fills at start-up; while it is empty
// the injection passes the character's member name.
struct CustomerShortNameSlot {
    std::function<std::string(Characters)> m_shortName;
};

class TutorialService final : public Service {
public:
    enum class ElementState { Dismissed = 0, Dismissing = 1, Presenting = 2, Presented = 3 };
    using Pivot = UITutorialMessage::Pivot;

    static constexpr const char* k_messageTemplatePath = "Prefabs/Tutorial/TutorialMessage";
    static constexpr const char* k_pointerTemplatePath = "Prefabs/Tutorial/TutorialPointer";
    static constexpr std::string_view k_showAvatarKey = "ShowAvatar";
    static constexpr std::string_view k_messageKey = "Message";
    static constexpr std::string_view k_messageTrackerKey = "MessageTracker";
    static constexpr std::string_view k_messagePivotKey = "MessagePivot";
    static constexpr std::string_view k_messageInjectionTypeKey = "MessageInjectionType";
    static constexpr std::string_view k_pointerTrackerKey = "PointerTracker";
    static constexpr std::string_view k_pointerScaleKey = "PointerScale";
    static constexpr std::string_view k_pointerAngleKey = "PointerAngle";
    static constexpr std::string_view k_pointerSpeedKey = "PointerSpeed";
    static constexpr std::string_view k_pointerReverseKey = "PointerReverse";
    static constexpr std::string_view k_pointerOscillationKey = "PointerOscillation";
    static constexpr std::string_view k_pointerMirrorXKey = "PointerMirrorX";
    static constexpr std::string_view k_pointerMirrorYKey = "PointerMirrorY";
    // The hand rests at the end of a forward path for the cursor's last 0.2.
    static constexpr float k_pointerLoopLength = 1.2f;
    // The hand's unit is this share of the screen's height, whatever the scene's camera: the
    // hand keeps one size in every scene.
    static constexpr float k_pointerUnitsPerScreenHeight = 8.8f;

    void CheckVisibleTutorial();
    void ShowTutorialWithPresentationParameters(const std::map<std::string, std::string>& in_params);

    void ShowAvatar();
    void HideAvatar();
    glm::vec2 GetAvatarMessageAnchor() const;

    // Queues the bubble's next message; it comes in once the shown one has left.
    void ShowMessage(const std::string& in_localisationKey, std::span<const std::string> in_injection, glm::vec2 in_position,
                     const std::string& in_trackerName, Pivot in_pivot);
    void HideMessage();
    void ShowPointer(float in_orientation, std::span<const std::string> in_trackerNames, glm::vec2 in_oscillation, float in_speed,
                     bool in_loopReversed, float in_scale, bool in_mirrorX, bool in_mirrorY);
    void HidePointer();
    // Rebuilds the path from the trackers; false when it is empty or a name is not registered.
    bool UpdatePointerPath();

    // De Casteljau over the points as control points; none gives (0, 0). Scratch is reused.
    static glm::vec2 BezierPoint(std::span<const glm::vec2> in_points, float in_t, std::vector<glm::vec2>& io_scratch);

    void AddPositionTracker(TutorialTrackerMono& in_tracker, const std::string& in_name);
    void RemovePositionTracker(const std::string& in_name);
    TutorialTrackerMono* FindPositionTracker(const std::string& in_name) const;

    // --- What the scene shows (for its tests and tools).
    ElementState GetMessageState() const { return m_messageState; }
    ElementState GetPointerState() const { return m_pointerState; }
    const std::string& GetMessageKey() const { return m_messageKey; }
    glm::vec2 GetMessagePosition() const { return m_messagePosition; }
    Pivot GetMessagePivot() const { return m_messagePivot; }
    // The current path; valid until the next late frame.
    std::span<const glm::vec2> GetPointerPath() const { return m_pointerPath; }
    float GetPointerCursor() const { return m_pointerPosition; }
    void SetPointerCursor(float in_cursor) { m_pointerPosition = in_cursor; }
    glm::vec2 GetPointerOscillation() const { return m_pointerOscillation; }
    bool IsPointerLoopReversed() const { return m_pointerLoopReversed; }
    float GetPointerScale() const { return m_pointerScale; }
    engine::SceneObject* GetPointerObject() const;
    UITutorialMessage* GetMessage() const { return m_message.Get(); }

    // Bubble and pointer go with the scene, also from a canvas that outlives it.
    ~TutorialService() override;

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override {}
    void ServiceLateUpdate() override;

private:
    void UpdateMessage();
    void UpdatePointer(float in_dt);
    void SetPointerAlpha(float in_alpha);
    float GetPointerAlpha() const;
    void SetPointerPosition(const glm::vec3& in_position);

    engine::Ref<UITutorialAvatar> m_avatar;

    ElementState m_messageState = ElementState::Dismissed;
    engine::Ref<UITutorialMessage> m_message;
    std::string m_messageKey;
    std::vector<std::string> m_messageInjection;
    Pivot m_messagePivot = Pivot::TopLeft;
    glm::vec2 m_messagePosition{0.0f};  // a world point, shown where the canvas shows it
    std::string m_messageTrackerName;
    std::string m_messageNextKey;
    std::vector<std::string> m_messageNextInjection;
    std::string m_messageNextTrackerName;
    glm::vec2 m_messageNextPosition{0.0f};
    Pivot m_messageNextPivot = Pivot::TopLeft;

    ElementState m_pointerState = ElementState::Dismissed;
    engine::Ref<engine::SceneObject> m_pointer;
    engine::Ref<engine::Image> m_pointerImage;
    glm::vec3 m_pointerWorldPosition{0.0f};  // where the hand points in the world
    std::vector<glm::vec2> m_pointerPath;
    std::vector<std::string> m_pointerPathTrackerNames;
    std::vector<const TutorialTrackerMono*> m_visitedScratch;  // reused by UpdatePointerPath
    std::vector<glm::vec2> m_bezierScratch;                    // reused every frame
    float m_pointerPosition = 0.0f;
    float m_pointerSpeed = 1.0f;
    float m_pointerScale = 1.0f;
    bool m_pointerMirrorX = false;
    bool m_pointerMirrorY = false;
    glm::vec2 m_pointerOscillation{0.0f};
    bool m_pointerLoopReversed = false;
    float m_pointerXOffset = 0.0f;
    float m_pointerYOffset = 0.0f;

    std::map<std::string, engine::Ref<TutorialTrackerMono>, std::less<>> m_positionTrackers;
    const Tutorial* m_visibleTutorial = nullptr;  // compared only; the bank owns it for the run
};

} // namespace game

ENGINE_ENUM_NAMES(game::TutorialService::ElementState, Dismissed, Dismissing, Presenting, Presented);
