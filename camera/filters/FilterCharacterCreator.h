#pragma once
// An authoring aid on a character filter template: measures a reference face picture with the
// landmark detector and places the template's parts from it. Create() stores the face size as
// the filter's reference size and each part's position as its offset; Apply() puts every part
// where its offset says on the measured face. Run by hand (the developer overlay's camera
// window) while templates are made. Main thread.

#include "camera/filters/FaceInfo.h"
#include "camera/worker/LandmarkDetector.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <optional>

namespace engine {
class SpriteRenderer;
}

namespace game {

class FilterCharacterCreator final : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> m_faceReference;  // serialised: the reference face picture

    static void DescribeFields(engine::FieldList<FilterCharacterCreator>& out_fields);

    void Create();
    void Apply();

private:
    struct Measure {
        FaceLandmarks points{};  // sprite units, y upward
        FaceInfo info;
    };
    // The first face of the reference picture, in sprite units; none without a picture or a face.
    std::optional<Measure> MeasureReference() const;
};

} // namespace game
