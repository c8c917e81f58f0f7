/*
 * Measures a reference face picture with the landmark detector and converts between where a
 * template's parts stand and offsets relative to that face. Create and Apply both begin with
 * MeasureReference, which crops the sprite's pixels, runs detection and answers landmarks in
 * sprite units. Create then turns positions into offsets, and Apply turns offsets back into
 * positions, so the two are inverses in x and y while the picture, the parts' locations and the
 * detector stay the same. When nothing can be measured, both leave the template as it was.
 */
#include "camera/filters/FilterCharacterCreator.h"

#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterCharacter.h"
#include "camera/service/FaceRecognitionService.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"

#include <vector>

namespace game {

namespace {

// The base point of a part on a face given by its points (a point index, the centre, the head
// top or an eye).
glm::vec2 BasePoint(const FilterAttachment& in_part, const FaceLandmarks& in_points, const FaceInfo& in_info) {
    // An index outside 0 to 67 answers the origin instead of reading past the landmark array. The
    // return after the switch does the same for a location value outside the listed ones.
    switch (in_part.location) {
    case FilterAttachment::Location::POINT:
        return in_part.point >= 0 && in_part.point < 68 ? in_points[static_cast<std::size_t>(in_part.point)] : glm::vec2(0.0f);
    case FilterAttachment::Location::CENTRE: return in_info.centre;
    case FilterAttachment::Location::TOP: return in_info.headTop;
    case FilterAttachment::Location::LEFTEYE: return in_info.leftEye;
    case FilterAttachment::Location::RIGHTEYE: return in_info.rightEye;
    }
    return glm::vec2(0.0f);
}

} // namespace

void FilterCharacterCreator::DescribeFields(engine::FieldList<FilterCharacterCreator>& out_fields) {
    out_fields.Add("m_faceReference", &FilterCharacterCreator::m_faceReference);
}

// Each failure ends in nullopt, so callers need only one test. The points are not shifted by the
// reference's own transform, so they line up with the parts' world positions only while the
// picture is centred on the world origin at scale 1.
std::optional<FilterCharacterCreator::Measure> FilterCharacterCreator::MeasureReference() const {
    const engine::SpriteRenderer* reference = m_faceReference.Get();
    const engine::Sprite* sprite = reference != nullptr ? reference->GetSprite().get() : nullptr;
    if (sprite == nullptr || sprite->m_texture == nullptr) return std::nullopt;
    const glm::ivec4 rect = sprite->m_rect;
    std::vector<engine::Color32> pixels;
    if (!sprite->m_texture->EnsureReadable() || !sprite->m_texture->GetPixels32(rect.x, rect.y, rect.z, rect.w, pixels)) {
        engine::Log::Warning("FilterCharacterCreator::MeasureReference", "the reference picture of '{}' is not readable; nothing measured",
                             GetObject().GetName());
        return std::nullopt;
    }
    const auto* setting = GetWorld().GetContext().Find<FaceRecognitionDetectorSetting>();
    // A model file named in the setting wins over the resolved default path, and a factory in the
    // setting wins over the dlib detector; either may be given without the other.
    const std::filesystem::path model = setting != nullptr && !setting->m_modelFile.empty() ? setting->m_modelFile
                                                                                            : FaceRecognitionWorker::ResolveModelPath();
    std::unique_ptr<LandmarkDetector> detector =
        setting != nullptr && setting->m_factory ? setting->m_factory(model) : MakeDlibLandmarkDetector(model);
    if (detector == nullptr) return std::nullopt;
    // The pixel vector lives until the method returns, so the buffer handed to SetImage stays
    // valid through FindFaces and FitLandmarks.
    detector->Prepare();
    // Texture rows run bottom first.
    detector->SetImage(reinterpret_cast<const uint8_t*>(pixels.data()), rect.z, rect.w, 4, true);
    std::vector<FaceRectangle> faces;
    detector->FindFaces(0.0, faces);
    if (faces.empty()) {
        engine::Log::Info("FilterCharacterCreator::MeasureReference", "no face in the reference picture of '{}'", GetObject().GetName());
        return std::nullopt;
    }
    Measure measure;
    FaceLandmarks image{};
    detector->FitLandmarks(faces.front(), image);
    const float w = static_cast<float>(rect.z);
    const float h = static_cast<float>(rect.w);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Moves the origin from the top left corner to the middle of the picture and turns y
        // upward. In a 200 by 100 picture at 100 pixels per unit, pixel (150, 20) becomes (0.5,
        // 0.3).
        measure.points[i] = {(image[i].x - w / 2.0f) / sprite->m_pixelsPerUnit, (h - image[i].y - h / 2.0f) / sprite->m_pixelsPerUnit};
    }
    measure.info = FaceInfo::FromPoints(measure.points);
    return measure;
}

void FilterCharacterCreator::Create() {
    const std::optional<Measure> measure = MeasureReference();
    // The width and height divide the offsets below, so a face without extent must stop here.
    if (!measure || measure->info.width <= 0.0f || measure->info.height <= 0.0f) return;
    if (FilterCharacter* character = GetObject().GetComponent<FilterCharacter>()) {
        character->m_faceWidthReference = measure->info.width;
        character->m_faceHeightReference = measure->info.height;
    }
    const glm::vec2 size(measure->info.width, measure->info.height);
    for (FilterAttachment* part : GetObject().GetComponentsInChildren<FilterAttachment>(true)) {
        const glm::vec3 at = part->GetTransform().GetPosition();
        // Offsets are fractions of the face size, which lets them fit any face. A part at (3, 8)
        // with its base at (1, 2) on a face of 10 by 12 gets (0.2, 0.5).
        part->offset = (glm::vec2(at) - BasePoint(*part, measure->points, measure->info)) / size;
    }
}

// No size test is needed, since the size only multiplies here. Each part's world z becomes 0.
void FilterCharacterCreator::Apply() {
    const std::optional<Measure> measure = MeasureReference();
    if (!measure) return;
    const glm::vec2 size(measure->info.width, measure->info.height);
    for (FilterAttachment* part : GetObject().GetComponentsInChildren<FilterAttachment>(true)) {
        const glm::vec2 at = BasePoint(*part, measure->points, measure->info) + part->offset * size;
        part->GetTransform().SetPosition({at, 0.0f});
    }
}

} // namespace game
