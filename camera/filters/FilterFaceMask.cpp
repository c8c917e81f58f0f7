/*
 * Builds a quad with two sets of texture coordinates: channel 0 maps the art once, and channel 1
 * is rewritten in Render to frame the face in the camera image. Initialize makes the quad and must
 * come before Render has anything to update; Activate binds the camera texture through Refresh and
 * starts the music, and Deactivate saves the music position for the next Activate. Per-face values
 * travel through the renderer's property block, not the material. The two-headed variant runs the
 * base steps and repeats them on a second quad with the same face coordinates.
 */
#include "camera/filters/FilterFaceMask.h"

#include "camera/filters/FaceInfo.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/native/FaceRecognitionNative.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

namespace game {

FilterFaceMask::FilterFaceMask() = default;
FilterFaceMask::~FilterFaceMask() = default;

// Templated on the concrete class so that FilterHydrelle can put the shared fields into its own
// list before adding those of the second head.
template <class T> void FilterFaceMask::DescribeMaskFields(engine::FieldList<T>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &T::m_analyticsTypeName)
        .Add("m_renderer", &T::m_renderer)
        .Add("m_art", &T::m_art)
        .Add("m_uvOffset", &T::m_uvOffset)
        .Add("m_uvScale", &T::m_uvScale)
        .Add("m_ambientSoundID", &T::m_ambientSoundID);
}

void FilterFaceMask::DescribeFields(engine::FieldList<FilterFaceMask>& out_fields) { DescribeMaskFields(out_fields); }

void FilterFaceMask::UpdateUVs(QuadUVs& out_uvs, const FaceInfo& in_info, glm::vec2 in_frameSize, glm::vec2 in_scale,
                               glm::vec2 in_offset) {
    // Both sizes are divisors below; without a frame size the region collapses to zero
    // coordinates.
    if (in_frameSize.x <= 0.0f || in_frameSize.y <= 0.0f) {
        out_uvs = {};
        return;
    }
    // Half the region as a fraction of the frame. A 160 x 240 face in a 640 x 480 frame at scale 1
    // gives (0.125, 0.25).
    const glm::vec2 half = in_scale * glm::vec2(in_info.width, in_info.height) / (2.0f * in_frameSize);
    // in_info.centre is measured from the middle of the frame, so half a frame is added to reach
    // coordinates that start at a corner. A centre of (0, 0) gives (0.5, 0.5), and with the half
    // size above the region runs from (0.375, 0.25) to (0.625, 0.75). An offset of 1 moves it by
    // half its own size.
    const glm::vec2 centre = (in_info.centre + in_frameSize * 0.5f) / in_frameSize + in_offset * half;
    out_uvs = {centre - half, glm::vec2(centre.x + half.x, centre.y - half.y), glm::vec2(centre.x - half.x, centre.y + half.y),
               centre + half};
}

std::shared_ptr<engine::Mesh> FilterFaceMask::MakeQuad(engine::MeshRenderer* io_renderer,
                                                       const std::shared_ptr<engine::Sprite>& in_art) {
    if (io_renderer == nullptr || in_art == nullptr) return nullptr;
    engine::MeshFilter* filter = io_renderer->GetObject().GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = io_renderer->GetObject().AddComponent<engine::MeshFilter>();
    auto mesh = std::make_shared<engine::Mesh>();
    // Render replaces the second coordinates on every call, so the mesh is marked for frequent
    // change.
    mesh->MarkDynamic();
    const glm::vec2 half = in_art->GetWorldSize() * 0.5f;
    const glm::vec3 corners[] = {{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}};
    std::array<glm::vec2, 4> art = in_art->GetUVs();  // bottom-left, bottom-right, top-right, top-left
    // A texel in from the edges, so the atlas's neighbouring padding never shows as a seam.
    if (in_art->m_texture != nullptr && in_art->m_texture->GetWidth() > 0 && in_art->m_texture->GetHeight() > 0) {
        const glm::vec2 texel(1.0f / static_cast<float>(in_art->m_texture->GetWidth()),
                              1.0f / static_cast<float>(in_art->m_texture->GetHeight()));
        const glm::vec2 middle = (art[0] + art[2]) * 0.5f;
        // The sign points from a corner to the middle on each axis, so the inset goes inward even
        // for art stored flipped. In a texture 512 wide it is 1.5 / 512, about 0.003.
        for (glm::vec2& corner : art) corner += glm::sign(middle - corner) * texel * 1.5f;
    }
    // The sprite lists its corners round the edge, while the quad goes row by row, so the last two
    // are swapped. UpdateUVs writes the quad's order; changing one without the other would twist
    // the face.
    const glm::vec2 uvs[] = {art[0], art[1], art[3], art[2]};
    const glm::vec2 face[4] = {};
    const uint32_t triangles[] = {0, 2, 3, 0, 3, 1};
    mesh->SetVertices(corners);
    mesh->SetUVs(0, uvs);
    mesh->SetUVs(1, face);
    mesh->SetTriangles(triangles);
    filter->SetMesh(mesh);
    std::shared_ptr<engine::Material> material = engine::Material::Create(k_maskShader);
    // Without the shader's material the quad is still returned, and the renderer keeps the
    // materials it had.
    if (material != nullptr) {
        material->SetMainTexture(in_art->m_texture);
        io_renderer->SetSharedMaterials({material});
    }
    return mesh;
}

void FilterFaceMask::Initialize() {
    m_mesh = MakeQuad(m_renderer.Get(), m_art);
    if (m_mesh == nullptr) {
        engine::Log::Warning("FilterFaceMask::Initialize", "'{}' lacks its mask renderer or art; the mask shows nothing",
                             GetObject().GetName());
    }
    Deactivate();
}

void FilterFaceMask::Activate() {
    // Refresh is virtual, so a derived mask binds the camera texture to its own renderers here
    // too.
    Refresh();
    GetObject().SetActive(true);
    AudioService* audio = GlobalDirector::Service<AudioService>();
    // A second Activate while the sound still plays neither restarts nor doubles it.
    if (audio != nullptr && !m_ambientSoundID.empty() && !audio->IsSoundPlaying(m_audioInstanceID)) {
        m_audioInstanceID = audio->Play2DSound(m_ambientSoundID, m_musicTimeSample);
    }
}

void FilterFaceMask::Refresh() {
    if (engine::MeshRenderer* renderer = m_renderer.Get()) {
        renderer->GetPropertyBlock().SetTexture("_Face", FaceRecognitionNative::SessionTexture());
    }
}

void FilterFaceMask::Deactivate() {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    // The position is read before the stop, while the instance is still playing. If the sound has
    // already ended, the earlier saved position is kept.
    if (audio != nullptr && audio->IsSoundPlaying(m_audioInstanceID)) {
        // The music resumes here next time.
        m_musicTimeSample = audio->GetSoundTimeSample(m_audioInstanceID);
        audio->StopSound(m_audioInstanceID);
    }
    m_audioInstanceID = AudioService::k_invalidAudioId;
    GetObject().SetActive(false);
}

void FilterFaceMask::ApplyBlock(engine::MeshRenderer& io_renderer, const FaceMesh& in_faceMesh) const {
    engine::MaterialPropertyBlock& block = io_renderer.GetPropertyBlock();
    block.SetFloat("_Min", in_faceMesh.minLuminance);
    block.SetFloat("_Max", in_faceMesh.maxLuminance);
    block.SetFloat("_Average", in_faceMesh.averageLuminace);
}

void FilterFaceMask::Render(const FaceMesh& in_faceMesh, const glm::mat4&) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
    // The coordinates are kept in m_uvs as well as in the mesh, because FilterHydrelle::Render
    // copies them for its second quad.
    UpdateUVs(m_uvs, info, {static_cast<float>(data.width), static_cast<float>(data.height)}, m_uvScale, m_uvOffset);
    if (m_mesh != nullptr) m_mesh->SetUVs(1, m_uvs);
    if (engine::MeshRenderer* renderer = m_renderer.Get()) ApplyBlock(*renderer, in_faceMesh);
}

void FilterFaceMask::OnDestroyed() {
    // The hook runs first, so a derived class drops its own mesh before the base one goes.
    OnFilterDestroy();
    m_mesh.reset();
}

// --- Two heads

void FilterHydrelle::DescribeFields(engine::FieldList<FilterHydrelle>& out_fields) {
    DescribeMaskFields(out_fields);
    out_fields.Add("m_rendererSecondHead", &FilterHydrelle::m_rendererSecondHead)
        .Add("m_artSecondHead", &FilterHydrelle::m_artSecondHead);
}

void FilterHydrelle::Initialize() {
    // The base call comes last because it ends by deactivating the filter.
    m_meshSecondHead = MakeQuad(m_rendererSecondHead.Get(), m_artSecondHead);
    FilterFaceMask::Initialize();
}

// The second head follows a new camera image too (Activate refreshes both).
void FilterHydrelle::Refresh() {
    FilterFaceMask::Refresh();
    if (engine::MeshRenderer* second = m_rendererSecondHead.Get()) {
        second->GetPropertyBlock().SetTexture("_Face", FaceRecognitionNative::SessionTexture());
    }
}

void FilterHydrelle::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    FilterFaceMask::Render(in_faceMesh, in_matrix);
    // The base Render above has just filled m_uvs. The same values fit this quad because MakeQuad
    // gives both the same corner order.
    m_uvsSecondHead = m_uvs;
    if (m_meshSecondHead != nullptr) m_meshSecondHead->SetUVs(1, m_uvsSecondHead);
    if (engine::MeshRenderer* second = m_rendererSecondHead.Get()) ApplyBlock(*second, in_faceMesh);
}

void FilterHydrelle::OnFilterDestroy() { m_meshSecondHead.reset(); }

} // namespace game
