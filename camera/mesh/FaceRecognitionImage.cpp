/*
 * Puts the camera picture on the object's own mesh filter as a textured quad. OnCreate finds the
 * filter and builds the one material, and SetImage and ClearImage both work on these two. SetImage
 * rebuilds the quad, hides the help panel and sets the scale; ClearImage undoes all three. If
 * OnCreate misses a filter, a renderer or a shader name, m_material stays null, so SetImage
 * returns at once and the help panel stays up.
 */
#include "camera/mesh/FaceRecognitionImage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "platform/Device.h"

#include <algorithm>
#include <thread>

namespace game {

void FaceRecognitionImage::DescribeFields(engine::FieldList<FaceRecognitionImage>& out_fields) {
    out_fields.Add("m_camera", &FaceRecognitionImage::m_camera)
        .Add("m_help", &FaceRecognitionImage::m_help)
        .Add("m_lowQualityShader", &FaceRecognitionImage::m_lowQualityShader)
        .Add("m_highQualityShader", &FaceRecognitionImage::m_highQualityShader);
}

void FaceRecognitionImage::OnCreate() {
    m_meshFilter = GetObject().GetComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    // A small device (one processor, or less than 1025 MB) gets the cheaper shader.
    const bool small = std::thread::hardware_concurrency() <= 1 || platform::Device::GetSystemMemoryMegabytes() < 1025;
    // hardware_concurrency may return 0 when the count is unknown, and that picks the low shader
    // too.
    const std::string& shader = small ? m_lowQualityShader : m_highQualityShader;
    if (m_meshFilter.Get() == nullptr || renderer == nullptr || shader.empty()) {
        engine::Log::Warning("FaceRecognitionImage::OnCreate", "'{}' lacks a mesh filter, a renderer or a shader name; no image",
                             GetObject().GetName());
    } else {
        m_material = engine::Material::Create(shader);
        renderer->SetSharedMaterials({m_material});
    }
    ClearImage();
}

void FaceRecognitionImage::SetImage(const std::shared_ptr<engine::Texture>& in_texture) {
    engine::MeshFilter* filter = m_meshFilter.Get();
    if (in_texture == nullptr || filter == nullptr || m_material == nullptr) return;
    const float w = static_cast<float>(in_texture->GetWidth());
    const float h = static_cast<float>(in_texture->GetHeight());
    m_material->SetMainTexture(in_texture);
    // The shader steps by the first two values to move in whole pixels: an image 640 wide gives
    // 1/640 of the texture per pixel.
    m_material->SetVector("_MainTex_TexelSize", {1.0f / w, 1.0f / h, w, h});
    if (engine::SceneObject* help = m_help.Get()) help->SetActive(false);
    if (filter->GetMesh() == nullptr) filter->SetMesh(std::make_shared<engine::Mesh>());
    engine::Mesh& mesh = *filter->GetMesh();
    mesh.Clear();
    // Corners and texture coordinates run in the same order, so an entry of one belongs to the
    // same entry of the other. The two triangles share the diagonal 0-2 and wind the same way.
    const glm::vec3 corners[] = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
    const glm::vec2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(corners);
    mesh.SetUVs(0, uvs);
    mesh.SetTriangles(triangles);
    float scale = 1.0f;
    if (const engine::Camera* camera = m_camera.Get()) {
        const float size = camera->m_orthographicSize;
        // The larger ratio wins, so neither axis leaves a gap. With size 5 and aspect 0.5 the view
        // is 5 x 10 units; a 480 x 640 image gives max(0.0104, 0.0156), so the height fits exactly
        // and the width of 7.5 units loses 2.5.
        scale = std::max(2.0f * size * camera->GetEffectiveAspect() / w, 2.0f * size / h);
    }
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void FaceRecognitionImage::ClearImage() {
    // The material itself is kept, so a later SetImage needs only a new texture and mesh.
    if (m_material != nullptr) m_material->SetMainTexture(nullptr);
    if (engine::MeshFilter* filter = m_meshFilter.Get()) filter->SetMesh(nullptr);
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::SceneObject* help = m_help.Get()) help->SetActive(true);
}

} // namespace game
