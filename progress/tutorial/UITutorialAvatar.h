#pragma once
// The tutorial's guide: the avatar object (the customer's face on a skeletal UI graphic) shown
// and hidden by the animations below it, with the point a speech bubble may hang from. A scene
// component placed by the scene; it switches its avatar off once a hide has played. Main thread
// only.

#include "flow/UIBMonoAnimated.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class UITutorialAvatar final : public engine::Component, public IMonoBasedUIAnimation {
public:
    engine::Ref<engine::SceneObject> m_avatar;         // serialised
    engine::Ref<engine::SceneObject> m_messageAnchor;  // serialised: a point of the avatar

    static void DescribeFields(engine::FieldList<UITutorialAvatar>& out_fields);

    // Showing also draws this object above its siblings.
    void ShowUI(bool in_show) override;
    void ShowUIInstant(bool in_show) override;
    bool IsTweening() const override;
    bool IsShown() const { return m_shown; }
    glm::vec2 GetMessageAnchorPosition() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool m_shown = false;
    std::vector<engine::Ref<IMonoBasedUIAnimation>> m_animations;
};

} // namespace game
