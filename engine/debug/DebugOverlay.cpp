/*
 * Draws developer windows with Dear ImGui over the finished frame and keeps presses that land on
 * them away from the game. The constructor creates the ImGui context and the GL objects, then
 * hooks a draw handler into the World's RENDER stage and a hit test into Input. DrawFrame copies
 * screen size, time and pointer into ImGui, runs the window callbacks, records where the windows
 * ended up and sends the draw lists to GL. The hit test reads those recorded rectangles, so a
 * press is judged against the last drawn frame.
 */
#include "engine/debug/DebugOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Locations 0, 1 and 2 must match the glVertexAttribPointer calls in CreateDeviceObjects. The
// #version directive has to be the very first text of the source, so the raw string opens with it
// directly.
constexpr const char* k_vertexShader = R"(#version 300 es
uniform mat4 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* k_fragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_uv); }
)";

// Returns the shader even when compiling failed, so the caller links and deletes it the same way
// in both cases.
unsigned CompileStage(GLenum in_stage, const char* in_source) {
    const unsigned shader = glCreateShader(in_stage);
    glShaderSource(shader, 1, &in_source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        Log::Error("DebugOverlay::CreateDeviceObjects", "overlay shader does not compile ({}); the overlay draws nothing", message);
    }
    return shader;
}

} // namespace

// The context comes before CreateDeviceObjects, which takes the font atlas from it. The draw
// handler is added last of the drawing setup, when what it uses exists.
DebugOverlay::DebugOverlay(World& io_world) : m_world(io_world) {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file is written
    io.LogFilename = nullptr;
    io.BackendRendererName = "makeover-gles3";
    ImGui::StyleColorsDark();
    CreateDeviceObjects();
    m_world.GetContext().Attach(*this);
    m_stageHandler = m_world.AddStageHandler(World::Stage::RENDER, [this] { DrawFrame(); });
    if (Input* input = Input::Current()) {
        input->SetPointerCapture([this](glm::vec2 in_point) { return IsOnWindow(in_point); });
    }
}

// The capture callback and the stage handler both hold this, so they are unhooked before anything
// they use is destroyed.
DebugOverlay::~DebugOverlay() {
    if (Input* input = Input::Current()) input->SetPointerCapture(nullptr);
    m_world.RemoveStageHandler(m_stageHandler);
    m_world.GetContext().Detach(*this);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteTextures(1, &m_fontTexture);
    glDeleteProgram(m_program);
    ImGui::DestroyContext(m_context);
}

DebugOverlay* DebugOverlay::Current() { return World::FindCurrent<DebugOverlay>(); }

// Ids count up from 1 and are not reused, so an id whose window is already gone cannot remove a
// newer one.
int DebugOverlay::AddWindow(Window in_window) {
    const int id = m_nextId++;
    m_windows.emplace_back(id, std::move(in_window));
    return id;
}

void DebugOverlay::RemoveWindow(int in_id) {
    std::erase_if(m_windows, [in_id](const std::pair<int, Window>& in_entry) { return in_entry.first == in_id; });
}

// The left and bottom edges belong to a window, the right and top edges do not. Before the first
// DrawFrame there are no rectangles and the answer is false.
bool DebugOverlay::IsOnWindow(glm::vec2 in_point) const {
    for (std::size_t i = 0; i < m_rectCount; ++i) {
        const glm::vec4& rect = m_rects[i];
        if (in_point.x >= rect.x && in_point.x < rect.z && in_point.y >= rect.y && in_point.y < rect.w) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void DebugOverlay::DrawFrame() {
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(Screen::GetWidth());
    const float height = static_cast<float>(Screen::GetHeight());
    io.DisplaySize = ImVec2(width, height);
    const float delta = m_world.GetClock().GetUnscaledDeltaTime();
    // ImGui asserts on a time step that is not positive, so a frame with no elapsed time counts as
    // a sixtieth of a second.
    io.DeltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
    if (const Input* input = Input::Current()) {
        // ImGui counts y downwards from the top; the engine upwards from the bottom.
        const glm::vec2 pointer = input->GetMousePosition();
        // With a height of 720, a pointer at y 700 becomes 20 for ImGui.
        io.MousePos = ImVec2(pointer.x, height - pointer.y);
        // Follows the capture, not the real button: a press that went to the game does not click
        // anything in a window.
        io.MouseDown[0] = input->IsPointerCaptured();
    }
    ImGui::NewFrame();
    for (std::size_t i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].second) m_windows[i].second();
    }
    ImGui::Render();
    // Runs after the callbacks and Render, when this frame's window positions and sizes are
    // settled.
    CollectWindowRects();
    RenderDrawData(*ImGui::GetDrawData());
}

void DebugOverlay::CollectWindowRects() {
    m_rectCount = 0;
    const float height = static_cast<float>(Screen::GetHeight());
    for (ImGuiWindow* window : m_context->Windows) {
        // ImGui keeps windows in this list after they stop being drawn, hence the Active test.
        // Child windows lie within a parent that is recorded itself.
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow) != 0) continue;
        if (m_rectCount == k_maxRects) break;
        // Flips y, so the window's bottom edge becomes the lower bound. At height 720, a window at
        // (10, 20) of size 200 by 100 gives {10, 600, 210, 700}.
        m_rects[m_rectCount++] = {window->Pos.x, height - (window->Pos.y + window->Size.y), window->Pos.x + window->Size.x,
                                  height - window->Pos.y};
    }
}

// ---------------------------------------------------------------------------------------------
// Our renderer of ImGui's draw lists over GL ES 3

void DebugOverlay::CreateDeviceObjects() {
    const unsigned vertex = CompileStage(GL_VERTEX_SHADER, k_vertexShader);
    const unsigned fragment = CompileStage(GL_FRAGMENT_SHADER, k_fragmentShader);
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    m_projectionLocation = glGetUniformLocation(m_program, "u_projection");
    m_textureLocation = glGetUniformLocation(m_program, "u_texture");

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The atlas is built on this request and owns the pixels. Fonts added later would not be in
    // the texture uploaded below.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // ImGui hands this id back through GetTexID in each text command, where RenderDrawData casts
    // it to the GL name again.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(m_fontTexture)));

    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // Bound first, because the vertex array records the index buffer binding and, with each
    // attribute pointer, the array buffer bound at that moment. RenderDrawData can then refill the
    // buffers without describing the layout again.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

void DebugOverlay::RenderDrawData(const ImDrawData& in_data) {
    const int width = static_cast<int>(in_data.DisplaySize.x);
    const int height = static_cast<int>(in_data.DisplaySize.y);
    if (width <= 0 || height <= 0 || in_data.TotalVtxCount == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses a source factor of one so an opaque target stays opaque: half-transparent over
    // 1.0 gives 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(m_program);
    // Pixels with y down onto clip space.
    const float l = in_data.DisplayPos.x;
    const float r = l + in_data.DisplaySize.x;
    const float t = in_data.DisplayPos.y;
    const float b = t + in_data.DisplaySize.y;
    // Column-major, as GL expects. For a 1280 by 720 display at position 0, y 0 maps to 1 and y
    // 720 to -1, while x 0 maps to -1 and x 1280 to 1.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(m_projectionLocation, 1, GL_FALSE, projection);
    glUniform1i(m_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao);
    // The array buffer binding is not part of the vertex array, so glBufferData needs it bound
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    constexpr GLenum k_indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < in_data.CmdListsCount; ++n) {
        const ImDrawList* list = in_data.CmdLists[n];
        // Each list replaces the contents of both buffers, so its commands must be drawn before
        // the next upload; their index offsets count from the start of this list.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr) continue;  // none of our windows uses callbacks
            const ImVec4 clip = command.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // Scissor boxes start at the bottom left. With b at 720 and l at 0, a clip of (10, 20,
            // 210, 120) becomes x 10, y 600, width 200, height 100.
            glScissor(static_cast<int>(clip.x - l), static_cast<int>(b - clip.w), static_cast<int>(clip.z - clip.x),
                      static_cast<int>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(command.GetTexID())));
            // GL ES 3.0 has no base vertex: the backend does not claim vertex offsets, so they are 0.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), k_indexType,
                           reinterpret_cast<void*>(command.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // A scissor left on would also cut later clears and draws. The blend, cull and depth settings
    // stay as set above.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

} // namespace engine
