#pragma once
// A filter that dresses the face as one of the game's characters: its parts (ears, horns, a
// moon, a microphone ...) hang under two containers that turn with the head and scale with the
// face, its attachments follow their landmarks, eye and make-up sprites sit on the eyes, a
// looping sound may play, and the camera image is softened, its eyes enlarged and the skin
// tinted towards the character's colour. Subclasses add one animated gimmick through
// UpdateFilter, Initialize and Render. Main thread.

#include "camera/filters/FilterShaderController.h"
#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "progress/game/Characters.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class FilterAttachment;
struct FaceInfo;

class FilterCharacter : public IFilter {
public:
    // Serialised.
    Characters m_characterType = Characters::NONE;
    engine::Ref<engine::SceneObject> m_container;         // scaled by the face's width and height apart
    engine::Ref<engine::SceneObject> m_uniformContainer;  // scaled uniformly
    engine::Ref<FilterAttachment> m_eyeLeft;
    engine::Ref<FilterAttachment> m_eyeRight;
    bool m_showMakeup = true;
    engine::Ref<engine::SceneObject> m_makeupLeft;
    engine::Ref<engine::SceneObject> m_makeupRight;
    glm::vec2 m_makeupBaseSize{5.0f, 25.0f};
    std::string m_ambientSoundID;
    float m_ambientSoundVolume = 1.0f;
    float m_faceWidthReference = 11.3f;
    float m_faceHeightReference = 13.0f;
    glm::vec4 m_faceColor{1.0f};

    FilterCharacter();
    ~FilterCharacter() override;

    static void DescribeFields(engine::FieldList<FilterCharacter>& out_fields);

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    void Kill() override;
    // Each frame after the parts are placed; the gimmick of a subclass.
    virtual void UpdateFilter(const FaceInfo& in_info) { (void)in_info; }

    int GetAmbientInstance() const { return m_audioInstanceIDAmbient; }

protected:
    // Adds the character fields to a subclass's list.
    template <class T> static void DescribeCharacterFields(engine::FieldList<T>& out_fields);

    int m_audioInstanceIDAmbient = std::numeric_limits<int>::min();
    std::vector<engine::Ref<FilterAttachment>> m_attachments;
    std::unique_ptr<FilterShaderController> m_shaderController;
};

} // namespace game
