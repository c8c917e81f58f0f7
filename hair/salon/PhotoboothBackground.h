#pragma once
// The photobooth backdrop behind the customer in the accessorise section: a picture that rolls
// down from the top when shown, and is replaced by the next picture of an authored list, rolling
// down over the old one, each time the player asks for another. Two images take turns: the one
// showing and the one rolling in (a copy of the authored image made at creation). A UI scene
// component on the salon's backdrop canvas; main thread only.
// FAHairSalonPhotoboothBackground is the salon's background button: the next backdrop.

#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine { class Image; class SceneObject; }

namespace game {

class PhotoboothBackground final : public engine::Component {
public:
    // Roll states of an image: its anchor minimum y is 1 rolled up, 0 rolled down.
    enum class State { Hidden = 0, Hiding = 1, Showing = 2, Shown = 3 };
    static constexpr float k_rollRate = 8.0f;
    static constexpr float k_rollEpsilon = 0.001f;
    static constexpr const char* k_overlayName = "OverlayBottom";

    engine::Ref<engine::SceneObject> m_background;    // serialised: the backdrop image (with a UISpriteSetter)
    std::vector<std::string> m_backgroundSprites;     // serialised: the backdrops' sprite keys, in order
    std::vector<glm::vec4> m_overlayColours;          // serialised: per backdrop, its "OverlayBottom" colour
    int m_backgroundIndex = 0;                        // serialised: the starting backdrop
    static void DescribeFields(engine::FieldList<PhotoboothBackground>& out_fields);

    // The scene's backdrop, or null.
    static PhotoboothBackground* Find();

    void Show();
    void Hide();
    // The next backdrop rolls in; while one is still rolling it only rolls down again.
    void Next();
    std::string GetCurrentBackgroundSpriteName() const;
    int GetBackgroundIndex() const { return m_backgroundIndex; }
    State GetCurrentState() const { return m_currentState; }
    State GetNextState() const { return m_nextState; }
    // Handlers of "the backdrop changed" (raised on every Next); the id removes one again.
    int AddBackgroundChangedHandler(std::function<void()> in_handler);
    void RemoveBackgroundChangedHandler(int in_id);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ShowBackdrop(engine::SceneObject& io_image, int in_index);
    static void Roll(engine::SceneObject* io_image, State& io_state, float in_t);
    static void SetRoll(engine::SceneObject& io_image, float in_y);

    engine::Ref<engine::SceneObject> m_current;
    engine::Ref<engine::SceneObject> m_next;
    State m_currentState = State::Hiding;
    State m_nextState = State::Hiding;
    std::vector<std::pair<int, std::function<void()>>> m_onBackgroundChanged;
    int m_nextHandlerId = 1;
};

class FAHairSalonPhotoboothBackground final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAHairSalonPhotoboothBackground>&) {}
    // NOT_EXECUTED without a backdrop in the scene, else the next backdrop and EXECUTED.
    FlowActionResult Execute(FlowState& in_state) override;
    static FlowActionResult ExecuteStatic();
};

} // namespace game
