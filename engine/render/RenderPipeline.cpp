/*
 * Draws the world once per RENDER stage: it gathers active renderers and cameras from the object
 * tree, draws the cameras in depth order, then lays screen overlays on top. Each pass refills the
 * shared m_list, which Draw sorts, merges into batches and sends to GL. The gathered raw pointers
 * and m_list are shared by RenderFrame and RenderCamera, so neither may run while the other is
 * under way. Screenshots read the screen framebuffer back.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/WhiteTexture.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {
namespace {

// Walks depth first, parents before children, which gives the tree order used to break ties. An
// inactive object cuts off its whole subtree, while a disabled component is skipped alone.
void VisitRenderers(const SceneObject& in_object, std::vector<Renderer*>& out_renderers,
                    std::vector<Camera*>& out_cameras) {
    if (!in_object.IsActiveInHierarchy()) return;
    for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
            out_renderers.push_back(renderer);
        } else if (auto* camera = dynamic_cast<Camera*>(component.get())) {
            out_cameras.push_back(camera);
        }
    }
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) {
        VisitRenderers(in_object.GetChild(i), out_renderers, out_cameras);
    }
}

// Tells whether two items can share one draw call. Meshes and retained buffers bring their own
// geometry, so they never merge; the clip rectangles are compared only when both items are
// clipped.
bool SameBatch(const DrawItem& in_a, const DrawItem& in_b) {
    return in_a.m_mesh == nullptr && in_b.m_mesh == nullptr && in_a.m_buffer == nullptr && in_b.m_buffer == nullptr &&
           in_a.m_material == in_b.m_material &&
           in_a.m_texture == in_b.m_texture && in_a.m_glTexture == in_b.m_glTexture && in_a.m_block == in_b.m_block &&
           in_a.m_clipped == in_b.m_clipped && (!in_a.m_clipped || in_a.m_clipRect == in_b.m_clipRect);
}

} // namespace

RenderPipeline::RenderPipeline(World& in_world) : m_world(in_world) {
    m_world.GetContext().Attach(*this);
    // The handler captures this, so the destructor has to remove it before the pipeline goes away.
    m_stageHandler = m_world.AddStageHandler(World::Stage::RENDER, [this] { RenderFrame(); });
}

RenderPipeline::~RenderPipeline() {
    m_world.RemoveStageHandler(m_stageHandler);
    m_world.GetContext().Detach(*this);
    // Without a current context the GL names cannot be deleted and are left alone.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
    if (m_vertexBuffer != 0) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer != 0) glDeleteBuffers(1, &m_indexBuffer);
}

RenderPipeline* RenderPipeline::Current() { return World::FindCurrent<RenderPipeline>(); }

// Rebuilt for each use, since the raw pointers are good only until the tree changes. Persistent
// roots come before scene roots in tree order.
void RenderPipeline::CollectRenderers() {
    m_renderers.clear();
    m_cameras.clear();
    for (const std::unique_ptr<SceneObject>& root : m_world.GetPersistentRoots()) VisitRenderers(*root, m_renderers, m_cameras);
    for (const std::unique_ptr<SceneObject>& root : m_world.GetSceneRoots()) VisitRenderers(*root, m_renderers, m_cameras);
}

void RenderPipeline::RenderFrame() {
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    m_drawCalls = 0;
    m_items = 0;
    RenderTexture::BindScreen();
    glViewport(0, 0, Screen::GetWidth(), Screen::GetHeight());
    // glClear obeys the scissor rectangle, so a leftover one would leave part of the screen
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(m_screenClear.r, m_screenClear.g, m_screenClear.b, m_screenClear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    CollectRenderers();
    // By depth, keeping tree order among equals (insertion sort: few cameras, no allocation).
    for (std::size_t i = 1; i < m_cameras.size(); ++i) {
        // The strict comparison is what keeps equal depths in place: depths 5, 0, 0 become 0, 0, 5
        // with the two zeros in their old order.
        for (std::size_t j = i; j > 0 && m_cameras[j - 1]->m_depth > m_cameras[j]->m_depth; --j) {
            std::swap(m_cameras[j - 1], m_cameras[j]);
        }
    }
    for (Camera* camera : m_cameras) DrawCamera(*camera);

    // Overlay canvases over everything, by sorting order then tree order.
    RenderTexture::BindScreen();
    glViewport(0, 0, Screen::GetWidth(), Screen::GetHeight());
    m_list.Clear();
    m_list.SetView(glm::mat4(1.0f));
    for (Renderer* renderer : m_renderers) {
        if (renderer->IsScreenOverlay()) renderer->CollectOverlay(m_list);
    }
    // One unit is one pixel, with the origin at the bottom left; z from -1000 to 1000 is kept.
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(Screen::GetWidth()), 0.0f,
                                        static_cast<float>(Screen::GetHeight()), -1000.0f, 1000.0f);
    Draw(m_list, screen);
}

// Draws one camera outside the frame's order, then restores the screen as target with a full
// viewport. Its draws add to m_drawCalls and m_items, which are zeroed by RenderFrame and not
// here.
void RenderPipeline::RenderCamera(Camera& in_camera) {
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    CollectRenderers();
    DrawCamera(in_camera);
    RenderTexture::BindScreen();
    glViewport(0, 0, Screen::GetWidth(), Screen::GetHeight());
}

void RenderPipeline::DrawCamera(Camera& in_camera) {
    const std::shared_ptr<RenderTexture>& target = in_camera.GetTargetTexture();
    if (target != nullptr) {
        // A target that cannot be bound drops this camera, so its picture does not land on
        // whatever was bound before.
        if (!target->Bind()) return;
    } else {
        RenderTexture::BindScreen();
    }
    const glm::ivec4 rect = in_camera.GetPixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    // The viewport does not limit glClear, so the scissor keeps the clear inside this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    if (in_camera.m_clearFlags == CameraClearFlags::SOLID_COLOR) {
        const glm::vec4& c = in_camera.m_backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (in_camera.m_clearFlags == CameraClearFlags::DEPTH_ONLY) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_list.Clear();
    m_list.SetView(in_camera.GetViewMatrix());
    for (Renderer* renderer : m_renderers) {
        if (renderer->IsScreenOverlay()) continue;
        const int layer = renderer->GetObject().GetLayer();
        // The range check comes first because a shift is defined only for 0 to 31. Layer 5 is
        // tested against bit value 32.
        if (layer < 0 || layer > 31 || (in_camera.m_cullingMask & (1 << layer)) == 0) continue;
        renderer->Collect(m_list, in_camera);
    }
    Draw(m_list, in_camera.GetViewProjection());
    glDisable(GL_SCISSOR_TEST);
}

// Creation waits for the first draw because it needs a current GL context.
void RenderPipeline::EnsureBuffers() {
    if (m_vao != 0) return;
    CreateVertexArray(m_vao, m_vertexBuffer, m_indexBuffer);
    glBindVertexArray(0);
}

// Merges sorted neighbours first and draws afterwards, so the indices of all batches go up in one
// upload. The commands point at items inside io_list, which must stay unchanged until the second
// pass ends.
void RenderPipeline::Draw(DrawList& io_list, const glm::mat4& in_viewProjection) {
    if (io_list.IsEmpty() || SDL_GL_GetCurrentContext() == nullptr) return;
    io_list.Sort();
    // Pass 1: batched items become runs of indices in draw order; meshes and retained buffers
    // stay single commands.
    m_sortedIndices.clear();
    m_commands.clear();
    std::span<const uint32_t> indices = io_list.GetIndices();
    for (const DrawItem* item : io_list.GetSorted()) {
        if (item->m_material == nullptr) continue;
        ++m_items;
        if (item->m_mesh != nullptr || item->m_buffer != nullptr) {
            m_commands.push_back({item, 0, 0});
            continue;
        }
        // Only the latest command is compared, so merging cannot change the draw order: items with
        // materials A, A, B, A make three commands. Two 6-index items in one batch give start 0
        // and count 12, and the next batch starts at 12.
        if (m_commands.empty() || !SameBatch(*m_commands.back().m_item, *item)) {
            m_commands.push_back({item, static_cast<uint32_t>(m_sortedIndices.size()), 0});
        }
        m_sortedIndices.insert(m_sortedIndices.end(), indices.begin() + item->m_indexStart,
                               indices.begin() + item->m_indexStart + item->m_indexCount);
        m_commands.back().m_indexCount += item->m_indexCount;
    }

    EnsureBuffers();
    // The index buffer binding lives in the vertex array, so m_vao must be bound before the index
    // upload or another array's buffer would be filled.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    std::span<const Vertex> vertices = io_list.GetVertices();
    FillGrowingBuffer(GL_ARRAY_BUFFER, m_vertexCapacity, vertices.data(), vertices.size() * sizeof(Vertex));
    FillGrowingBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexCapacity, m_sortedIndices.data(),
                      m_sortedIndices.size() * sizeof(uint32_t));

    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so that coverage builds up in the target: 0.5 over
    // 0.5 gives 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Nothing is hidden by depth; the sorted order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Pass 2: draw.
    for (const Command& command : m_commands) {
        const DrawItem& item = *command.m_item;
        if (item.m_mesh != nullptr) {
            // Mesh vertices are in model space, so the model matrix joins here. Batched items and
            // retained buffers are drawn with the view-projection alone.
            if (item.m_material->Bind(in_viewProjection * item.m_model, item.m_block) == 0) continue;
            item.m_mesh->Draw(item.m_subMesh);
            ++m_drawCalls;
            continue;
        }
        // The texture first: a pending upload binds it, which must not disturb the material's units.
        unsigned texture = item.m_glTexture;
        if (texture == 0 && item.m_texture != nullptr) texture = item.m_texture->GetGLTexture();
        const unsigned program = item.m_material->Bind(in_viewProjection, item.m_block);
        if (program == 0) continue;
        // An item that names a texture without a GL name yet gets white instead. An item with no
        // texture at all leaves unit 0 as the material set it.
        if (texture != 0 || item.m_texture != nullptr) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : GetWhiteTexture().GetGLTexture());
        }
        if (item.m_clipped) {
            const int location = item.m_material->GetShader()->GetUniform(program, "_ClipRect");
            // GL reports -1 for a uniform the program does not have. One value serves the whole
            // command, since SameBatch requires equal rectangles.
            if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(item.m_clipRect));
        }
        if (item.m_buffer != nullptr) {
            item.m_buffer->Draw(item.m_indexStart, item.m_indexCount);
        } else {
            // Needed for each batch, because Mesh::Draw leaves no vertex array bound.
            glBindVertexArray(m_vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.m_indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(command.m_indexStart) * sizeof(uint32_t)));
        }
        ++m_drawCalls;
    }
    glBindVertexArray(0);
}

std::shared_ptr<Texture> RenderPipeline::CaptureScreenshotAsTexture() const {
    if (SDL_GL_GetCurrentContext() == nullptr) return nullptr;
    auto texture = std::make_shared<Texture>(Screen::GetWidth(), Screen::GetHeight(), TextureFormat::RGB24);
    texture->SetName("Screenshot");
    // The pixels must come from the screen, not from a render texture that may still be bound.
    RenderTexture::BindScreen();
    if (!ReadFramebuffer(*texture, {0, 0, Screen::GetWidth(), Screen::GetHeight()}, 0, 0)) return nullptr;
    return texture;
}

bool RenderPipeline::CaptureScreenshot(const std::filesystem::path& in_file) const {
    std::shared_ptr<Texture> texture = CaptureScreenshotAsTexture();
    // No context, a failed read and a failed encode all end as an empty vector, so one check below
    // covers them along with the write.
    const std::vector<uint8_t> png = texture != nullptr ? texture->EncodeToPNG() : std::vector<uint8_t>();
    if (png.empty() || !Files::WriteAtomic(in_file, png)) {
        Log::Error("RenderPipeline::CaptureScreenshot", "cannot write '{}'; frame not captured", in_file.string());
        return false;
    }
    return true;
}

} // namespace engine
