#pragma once
// Shows the camera texture on a quad sized in camera pixels (the face mesh's units) and scaled
// so that it fills the view of m_camera, cropped on the longer axis. While there is no image
// the help panel shows instead. Needs a MeshFilter and a MeshRenderer on its object. Lives
// with the Selfie scene; main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class Material;
class MeshFilter;
class SceneObject;
class Texture;
}

namespace game {

class FaceRecognitionImage final : public engine::Component {
public:
    // Serialised.
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::SceneObject> m_help;
    std::string m_lowQualityShader;
    std::string m_highQualityShader;

    static void DescribeFields(engine::FieldList<FaceRecognitionImage>& out_fields);

    void SetImage(const std::shared_ptr<engine::Texture>& in_texture);
    void ClearImage();
    // The image material (camera-image effects set their keywords and values on it).
    const std::shared_ptr<engine::Material>& GetMaterial() const { return m_material; }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::MeshFilter> m_meshFilter;
    std::shared_ptr<engine::Material> m_material;
};

} // namespace game
