/*
 * Plays one movie at a time over the whole screen, in front of a background colour, with its sound
 * on a mixer voice. Play opens a MovieDecoder; OnFrame then picks the picture that is due by the
 * real-time clock, and the render stage handler uploads and draws it. While m_holdingFrame is set,
 * the oldest slot of the decoder's ring is the picture on screen, and both halves rely on that.
 * m_state tells the movie from the fallback, a timed spell of background alone, and from idle.
 */
#include "engine/video/MoviePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/WhiteTexture.h"
#include "engine/video/MovieDecoder.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

MoviePlayer::MoviePlayer() : m_drawList(std::make_unique<DrawList>()) {}
MoviePlayer::~MoviePlayer() = default;

// Looks for a persistent root with both the name and the component, and creates one otherwise, so
// later calls find the same player.
MoviePlayer& MoviePlayer::Get(World& in_world) {
    for (const std::unique_ptr<SceneObject>& root : in_world.GetPersistentRoots()) {
        if (root->GetName() != k_objectName) continue;
        if (MoviePlayer* player = root->GetComponent<MoviePlayer>()) return *player;
    }
    SceneObject& object = in_world.CreateObject(k_objectName);
    in_world.MakePersistent(object);
    return *object.AddComponent<MoviePlayer>();
}

void MoviePlayer::OnCreate() {
    m_material = Material::Create("Sprite");
    m_renderHandler = GetWorld().AddStageHandler(World::Stage::RENDER, [this] { Render(); });
}

// The stage handler captured this, so it has to be removed before the object goes. Deleting the
// texture needs a current GL context.
void MoviePlayer::OnDestroyed() {
    Stop();
    GetWorld().RemoveStageHandler(m_renderHandler);
    if (m_glTexture != 0 && SDL_GL_GetCurrentContext() != nullptr) glDeleteTextures(1, &m_glTexture);
    m_glTexture = 0;
}

double MoviePlayer::GetPlaySeconds() const {
    return IsPlaying() ? GetWorld().GetClock().GetRealtimeSinceStartupAsDouble() - m_startSeconds : 0.0;
}

bool MoviePlayer::Play(std::string_view in_path, const MovieSettings& in_settings) {
    Stop();
    m_settings = in_settings;
    m_path = std::string(in_path);
    m_startSeconds = GetWorld().GetClock().GetRealtimeSinceStartupAsDouble();
    m_shownCount = 0;
    m_shownIndex = -1;
    // Picture indices restart at 0 with each movie; without this reset a new picture could pass
    // for one already uploaded.
    m_uploadedIndex = -1;
    m_holdingFrame = false;
    if (!Files::IsSafeRelativePath(in_path)) {
        Log::Error("MoviePlayer::Play", "'{}' is not a path inside the data tree; the background shows for {} s",
                   m_path, m_settings.m_fallbackSeconds);
    } else {
        std::string error;
        m_decoder = MovieDecoder::Open(GetWorld().GetRoots().m_data / m_path, error);
        if (m_decoder == nullptr) {
            Log::Warning("MoviePlayer::Play", "'{}' does not play ({}); the background shows for {} s", m_path, error,
                         m_settings.m_fallbackSeconds);
        }
    }
    // A fallback time of 0 goes straight to idle. Play returns false even while the fallback
    // shows.
    m_state = m_decoder != nullptr ? State::MOVIE : (m_settings.m_fallbackSeconds > 0.0f ? State::FALLBACK : State::IDLE);
    return m_decoder != nullptr;
}

// The voice is released before the clip whose samples it was given. Resetting the decoder joins
// its thread, so this returns only once decoding has stopped.
void MoviePlayer::Stop() {
    if (m_voice != AudioMixer::k_noVoice) GetWorld().GetAudio().ReleaseVoice(m_voice);
    m_voice = AudioMixer::k_noVoice;
    m_soundClip.reset();
    m_decoder.reset();
    m_holdingFrame = false;
    m_state = State::IDLE;
}

// ---------------------------------------------------------------------------------------------
// The frame

void MoviePlayer::OnFrame() {
    if (m_state == State::IDLE) return;
    if (IsCancelled()) {
        Stop();
        return;
    }
    if (m_state == State::FALLBACK) {
        if (GetPlaySeconds() >= m_settings.m_fallbackSeconds) Stop();
        return;
    }
    // Asked again each frame until a track is taken. It runs before AdvancePictures, which may end
    // the movie and destroy the decoder StartSound uses.
    if (m_soundClip == nullptr) StartSound();
    AdvancePictures();
}

bool MoviePlayer::IsCancelled() const {
    const Input* input = Input::Current();
    if (input == nullptr || m_settings.m_controlMode == MovieControlMode::NO_CONTROLS) return false;
    if (input->IsBackPressed()) return true;
    if (m_settings.m_controlMode != MovieControlMode::CANCEL_ON_TOUCH) return false;
    for (const Touch& touch : input->GetTouches()) {
        if (touch.m_phase == TouchPhase::BEGAN) return true;
    }
    return false;
}

void MoviePlayer::StartSound() {
    std::unique_ptr<MovieSound> sound = m_decoder->TakeSound();
    if (sound == nullptr) return;
    m_soundClip = AudioClip::FromSamples(sound->m_interleaved, sound->m_channels, sound->m_rate, m_path);
    if (m_soundClip == nullptr) return;
    AudioMixer& mixer = GetWorld().GetAudio();
    m_voice = mixer.AcquireVoice();
    // Without a voice the movie plays silent; m_soundClip stays set, so OnFrame does not try
    // again.
    if (m_voice == AudioMixer::k_noVoice) return;
    mixer.SetSamples(m_voice, m_soundClip->GetSamples());
    mixer.Play(m_voice);
    // The sound joins where the pictures are (it is ready before the first of them).
    mixer.SetPosition(m_voice, static_cast<int64_t>(GetPlaySeconds() * AudioMixer::k_sampleRate));
}

// Shows the newest picture that is due; the pictures before it are dropped unseen. A picture
// that is due but not decoded yet is waited for (briefly), so that no clock runs ahead of the
// decoder unnoticed.
void MoviePlayer::AdvancePictures() {
    const double position = GetPlaySeconds();
    const int64_t before = m_shownIndex;
    // At position 0.10 with pictures at 0, 0.04, 0.08 and 0.12 s, the loop steps on to the one at
    // 0.08 and stops, as 0.12 is not due.
    while (true) {
        const MovieFrame* next = m_holdingFrame ? m_decoder->PeekNextFrame() : m_decoder->PeekFrame();
        if (next == nullptr) {
            const MovieFrame* shown = m_holdingFrame ? m_decoder->PeekFrame() : nullptr;
            // The shown picture lasts one frame time: shown at 0.08 with 0.04 s a frame, the next
            // is missed only from 0.12 on. With nothing shown yet, the wait starts at once.
            const double due = shown != nullptr ? shown->m_seconds + m_decoder->GetFrameSeconds() : 0.0;
            if (position < due) break;
            if (m_decoder->WaitForFrame(m_holdingFrame ? 2 : 1, k_maxWaitSeconds)) continue;
            // Reached once the last picture has had its full time. EndMovie destroys the decoder,
            // so the loop must be left right after it.
            if (m_decoder->IsFinished()) EndMovie();
            break;
        }
        if (next->m_seconds > position) break;
        // Makes next the oldest slot. The pointer stays valid, since that slot is still counted as
        // ready.
        if (m_holdingFrame) m_decoder->PopFrame();
        m_holdingFrame = true;
        m_shownIndex = next->m_index;
    }
    // Adds one per call, however many pictures were skipped on the way.
    if (m_shownIndex != before && m_state == State::MOVIE) ++m_shownCount;
}

void MoviePlayer::EndMovie() {
    // Read before Stop, which destroys the decoder.
    const bool failed = m_decoder->HasFailed();
    Stop();
    // A movie that broke off keeps the caller's background time, as one that never started.
    if (failed && m_startSeconds + m_settings.m_fallbackSeconds > GetWorld().GetClock().GetRealtimeSinceStartupAsDouble()) {
        // With a fallback of 5 s, a movie that breaks off after 2 s leaves the background up for 3
        // more.
        m_state = State::FALLBACK;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void MoviePlayer::Render() {
    if (m_state == State::IDLE || SDL_GL_GetCurrentContext() == nullptr) return;
    RenderPipeline* pipeline = RenderPipeline::Current();
    if (pipeline == nullptr) return;
    const auto width = static_cast<float>(Screen::GetWidth());
    const auto height = static_cast<float>(Screen::GetHeight());
    m_drawList->Clear();
    AddQuad(*m_drawList, {0.0f, 0.0f}, {width, height}, m_settings.m_background, false);
    if (m_holdingFrame) {
        // Has to come first: it sets m_glWidth and m_glHeight, which the scale divides by.
        Upload();
        // Fit inside the screen, aspect kept, centred.
        const float scale = std::min(width / static_cast<float>(m_glWidth), height / static_cast<float>(m_glHeight));
        // A 640x480 movie on a 1920x1080 screen gets scale min(3, 2.25) = 2.25, so 1440x1080 with
        // bars 240 wide at the sides.
        const glm::vec2 size{m_glWidth * scale, m_glHeight * scale};
        const glm::vec2 min = (glm::vec2{width, height} - size) * 0.5f;
        AddQuad(*m_drawList, min, min + size, glm::vec4(1.0f), true);
    }
    RenderTexture::BindScreen();
    glViewport(0, 0, Screen::GetWidth(), Screen::GetHeight());
    pipeline->Draw(*m_drawList, glm::ortho(0.0f, width, 0.0f, height, -1.0f, 1.0f));
}

// Sends the picture on screen to the GPU once: the only per-picture work of the main thread.
void MoviePlayer::Upload() {
    const MovieFrame* frame = m_decoder->PeekFrame();
    if (frame == nullptr || frame->m_index == m_uploadedIndex) return;
    const int width = m_decoder->GetWidth();
    const int height = m_decoder->GetHeight();
    if (m_glTexture == 0) glGenTextures(1, &m_glTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_glTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The storage is kept from movie to movie and made anew only when the size changes.
    if (width != m_glWidth || height != m_glHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, and GL's default minifying filter would need mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_glWidth = width;
        m_glHeight = height;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame->m_pixels.data());
    m_uploadedIndex = frame->m_index;
}

void MoviePlayer::AddQuad(DrawList& io_list, const glm::vec2& in_min, const glm::vec2& in_max, const glm::vec4& in_colour,
                          bool in_movie) {
    Vertex* vertices = nullptr;
    DrawItem& item = io_list.AddQuads(1, vertices);
    item.m_material = m_material.get();
    if (in_movie) {
        item.m_glTexture = m_glTexture;
    } else {
        item.m_texture = &GetWhiteTexture();
    }
    // The picture's first row is its top: v = 0 at the top edge.
    const glm::vec2 corners[4] = {{in_min.x, in_min.y}, {in_max.x, in_min.y}, {in_max.x, in_max.y}, {in_min.x, in_max.y}};
    // The corners start with the two at the bottom, so these get v = 1, the picture's last row.
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].m_position = glm::vec3(corners[i], 0.0f);
        vertices[i].m_uv0 = uvs[i];
        vertices[i].m_colour = in_colour;
    }
}

} // namespace engine
