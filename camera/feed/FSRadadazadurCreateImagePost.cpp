/*
 * Runs the screen on which a new picture is decorated with stickers and then posted. The flow
 * state builds the screen in its constructor and hands it the picture, and the screen's active
 * update then drives tweens, dragging and the pending composite. A confirmed picture without
 * stickers is written at once. One with stickers is first rebuilt off screen, then rendered and
 * written in a later active update. Both routes end in WritePost, which picks the next step. The
 * sticker list, the current selection and the pending composite objects are the state these steps
 * share, so confirming and dragging exclude each other through them.
 */
#include "camera/feed/FSRadadazadurCreateImagePost.h"

#include "camera/event/EventPostActions.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/RadadazadurHooks.h"
#include "camera/feed/RadadazadurPosting.h"
#include "camera/feed/RadadazadurShare.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "flow/Interleaver.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/UISpriteSetter.h"
#include "framework/media/AudioService.h"
#include "progress/GameService.h"
#include "progress/StatService.h"
#include "progress/banks/LockBank.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialBank.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

namespace game {

namespace {

constexpr const char* k_uploadEvent = RadadazadurPosting::k_uploadEvent;
constexpr std::array<int, 3> k_iconSortPattern{-7, 0, 5};
// World x shared by the composite canvas and its camera; the two must stay equal or the camera
// renders empty space.
constexpr float k_compositeOffset = -10000.0f;

void PlaySound(const char* in_sound) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(in_sound);
}

// Null when the object's transform is a plain Transform and not a RectTransform.
engine::RectTransform* RectOf(engine::SceneObject& in_object) { return dynamic_cast<engine::RectTransform*>(&in_object.GetTransform()); }

} // namespace

// --- Gesture

StickerGestureSample StickerGestureSample::Create(glm::vec2 in_position, std::span<const glm::vec2> in_touches) {
    // With fewer than two touches rotation and scale stay zero, and DragSelected reads a zero
    // scale as a one-finger sample. With two or more, the first touch replaces the pointer
    // position and touches after the second are ignored. Touches at (3,4) and (0,0) give gesture
    // (3,4), length 5, scale 0.05 and a rotation of about 106.3, twice 53.13 degrees.
    StickerGestureSample sample;
    sample.position = in_position;
    if (in_touches.size() < 2) return sample;
    sample.position = in_touches[0];
    sample.gesture = in_touches[0] - in_touches[1];
    // Doubling turns the sticker two degrees for each degree the fingers turn. It also hides a
    // swap of the two touches: the angle shifts by 180, which doubles to a full turn.
    sample.rotation = 2.0f * glm::degrees(std::atan2(sample.gesture.y, sample.gesture.x));
    sample.scale = 0.01f * glm::length(sample.gesture);
    return sample;
}

// --- Screen

void UIRadadazadurCreateImagePost::DescribeFields(engine::FieldList<UIRadadazadurCreateImagePost>& out_fields) {
    // The first two entries are inherited members, listed here beside the class's own so that they
    // are described too.
    out_fields.Add("m_UIContainer", &UIRadadazadurCreateImagePost::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIRadadazadurCreateImagePost::m_activeAfterInitialization)
        .Add("m_frame", &UIRadadazadurCreateImagePost::m_frame)
        .Add("m_aspectRatioContainer", &UIRadadazadurCreateImagePost::m_aspectRatioContainer)
        .Add("m_stickersContent", &UIRadadazadurCreateImagePost::m_stickersContent)
        .Add("m_stickersPanel", &UIRadadazadurCreateImagePost::m_stickersPanel)
        .Add("m_confirmButton", &UIRadadazadurCreateImagePost::m_confirmButton)
        .Add("m_sharePanel", &UIRadadazadurCreateImagePost::m_sharePanel)
        .Add("m_shareActions", &UIRadadazadurCreateImagePost::m_shareActions)
        .Add("m_shareIcon", &UIRadadazadurCreateImagePost::m_shareIcon)
        .Add("m_eventLaunchRadadazadur", &UIRadadazadurCreateImagePost::m_eventLaunchRadadazadur);
}

void UIRadadazadurCreateImagePost::OnFirstFrame() {
    UIBMonoAnimated::OnFirstFrame();
    if (UISpriteSetter* icon = m_shareIcon.Get()) icon->SetSprite(RadadazadurShare::k_shareIcon);
    if (engine::World* world = engine::World::Current(); world != nullptr && world->GetActiveSceneName() == "Selfie") {
        TutorialBank::GetInstance().ProcessMessage("FlowServiceReady_EventCreateImagePostSelfie");
    }
}

// The container is looked up by child name. A found child always becomes m_UIContainer, but fills
// m_aspectRatioContainer only when no object was serialised there.
void UIRadadazadurCreateImagePost::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    if (engine::Transform* container = GetObject().GetTransform().Find("AspectRatioContainer")) {
        m_UIContainer = &container->GetObject();
        if (m_aspectRatioContainer.Get() == nullptr) m_aspectRatioContainer = &container->GetObject();
    }
    BuildPicker();
    RadadazadurShare::SetPanel(m_sharePanel.Get(), 0.0f, false);
}

// Makes one button per sticker in the bank, tags each with its sort data, and orders them in a
// single pass at the end. Without a RectTransform to hold them there is no picker, and the rest of
// the screen still works.
void UIRadadazadurCreateImagePost::BuildPicker() {
    engine::SceneObject* contentObject = m_stickersContent.Get();
    engine::RectTransform* content = contentObject != nullptr ? RectOf(*contentObject) : nullptr;
    if (content == nullptr) return;
    const LockBank& locks = LockBank::GetInstance();
    for (const RadadazadurSticker::Data& data : RadadazadurSticker::LoadBank()) {
        // Being locked does not hide a sticker by itself: only the GENERIC lock type is skipped,
        // so a locked REWARDVIDEO sticker still gets its button.
        const bool locked = locks.IsLocked(data.sprite);
        const LockBank::LockType type = locks.GetLockType(data.sprite);
        if (locked && type == LockBank::LockType::GENERIC) continue;  // an event's prize, not yet won
        engine::SceneObject* button = GetWorld().Instantiate(k_pickerPrefabPath, &content->GetObject());
        if (button == nullptr) return;  // logged by the instantiation: no picker
        if (auto* picker = button->GetComponent<UIRadadazadurSticker>()) picker->SetSticker(data);
        // The prefab may already carry the sort component; adding one only when it is absent keeps
        // a single set of sort data per button.
        auto* sort = button->GetComponent<InterleaverSortType>();
        if (sort == nullptr) sort = button->AddComponent<InterleaverSortType>();
        sort->Type = static_cast<int>(type);
        sort->Identifier = data.sprite;
        // Depends on the lock type alone, so an unlocked REWARDVIDEO sticker is given the category
        // as well.
        if (type == LockBank::LockType::REWARDVIDEO) LockBank::GetInstance().SetTempCategory(data.sprite, UIRadadazadurSticker::k_itemCategory);
        button->SetActive(true);
    }
    Interleaver::SortElementsInContainer(*content, k_iconSortPattern, k_name);
}

// Takes over the picture, which is later destroyed on dismissal or when a composite replaces it. A
// null picture is accepted here, but ConfirmPost then refuses to post. The type decides which
// events are logged later.
void UIRadadazadurCreateImagePost::SetImage(std::shared_ptr<engine::Texture> in_picture, ImageType in_type) {
    m_imageType = in_type;
    m_picture = std::move(in_picture);
    if (UIRadadazadurFrame* frame = m_frame.Get()) {
        frame->SetTexture(m_picture);
        frame->SetCharacter(RadadazadurPosting::ActiveCustomer());
    }
}

// The sticker is instantiated as a child of the frame's picture element, so its anchors and
// position are relative to the picture; StartComposite relies on that when it copies them. Nothing
// is added once the post is confirmed.
void UIRadadazadurCreateImagePost::AddSticker(const RadadazadurSticker::Data& in_data) {
    UIRadadazadurFrame* frame = m_frame.Get();
    engine::RawImage* image = frame != nullptr ? frame->Image() : nullptr;
    if (image == nullptr || m_confirmed) return;
    // Two-finger turning and scaling need multi-touch, which is switched on with the first sticker
    // and off again in StartDismissedState.
    if (engine::Input* input = engine::Input::Current(); input != nullptr && !input->IsMultiTouchEnabled()) {
        input->SetMultiTouchEnabled(true);
    }
    engine::SceneObject* object = GetWorld().Instantiate(k_stickerPrefabPath, &image->GetObject());
    auto* sticker = object != nullptr ? object->GetComponent<RadadazadurSticker>() : nullptr;
    if (sticker == nullptr) {
        engine::Log::Warning("UIRadadazadurCreateImagePost::AddSticker", "no sticker from '{}'; '{}' is not placed", k_stickerPrefabPath,
                             in_data.sprite);
        // The prefab can instantiate and still lack the sticker component; the useless object is
        // removed so that it does not stay on the picture.
        if (object != nullptr) GetWorld().Destroy(*object);
        return;
    }
    sticker->SetSticker(in_data);
    object->SetActive(true);
    // Appending keeps the list in placing order, which HitSticker walks backwards and
    // StartComposite walks forwards.
    m_stickers.emplace_back(sticker);
    RadadazadurHooks::LogEvent(m_eventLaunchRadadazadur.Get() != nullptr ? "MainEvent_Stickers" : "Selfie_Stickers", "Stickers_Used", in_data.sprite);
}

// Climbs from this object through its parents to the nearest canvas, then takes that canvas's
// root. Null when no ancestor has one, in which case UpdatePointer does nothing.
engine::Canvas* UIRadadazadurCreateImagePost::FindCanvas() const {
    for (const engine::Transform* t = &GetObject().GetTransform(); t != nullptr; t = t->GetParent()) {
        if (auto* canvas = t->GetObject().GetComponent<engine::Canvas>()) return &canvas->GetRootCanvas();
    }
    return nullptr;
}

RadadazadurSticker* UIRadadazadurCreateImagePost::HitSticker(glm::vec3 in_point) const {
    for (auto it = m_stickers.rbegin(); it != m_stickers.rend(); ++it) {
        RadadazadurSticker* sticker = it->Get();
        engine::RectTransform* rect = sticker != nullptr ? RectOf(sticker->GetObject()) : nullptr;
        if (rect == nullptr) continue;
        // Testing in the sticker's own space makes the hit area turn and scale with it. The centre
        // comes from the rectangle, so an off-centre pivot is handled too. For a 200 by 100
        // rectangle centred on zero, local (100, 50) still hits and (101, 0) misses.
        const glm::vec3 local = rect->InverseTransformPoint(in_point);
        const engine::Rect area = rect->GetRect();
        const glm::vec2 centre = area.GetCenter();
        if (std::abs(local.x - centre.x) <= area.m_size.x * 0.5f && std::abs(local.y - centre.y) <= area.m_size.y * 0.5f) return sticker;
    }
    return nullptr;
}

// The reading becomes the baseline for the first drag step. Clearing m_editing makes the pointer
// pass the movement threshold again before the sticker follows it.
void UIRadadazadurCreateImagePost::Select(RadadazadurSticker* in_sticker, const StickerGestureSample& in_reading) {
    m_selected = in_sticker;
    m_editing = false;
    m_previousInput = in_reading;
}

void UIRadadazadurCreateImagePost::DragSelected(const StickerGestureSample& in_reading, float in_dt) {
    RadadazadurSticker* sticker = m_selected.Get();
    if (sticker == nullptr) return;
    const glm::vec2 moved = in_reading.position - m_previousInput.position;
    // The threshold is a squared distance, so 0.01 means 0.1 units. Until it is passed the
    // baseline stays at the reading given to Select, and slow movement adds up: at 0.04 per frame
    // the third frame reaches 0.12, squared 0.0144, and the drag starts. A second finger starts it
    // at once.
    if (in_reading.scale != 0.0f || glm::dot(moved, moved) >= k_sqrPositionThreshhold) m_editing = true;
    if (!m_editing) return;
    engine::Transform& transform = sticker->GetObject().GetTransform();
    const glm::vec3 current = transform.GetPosition();
    // The sticker's position settles 1.5 units above the pointer, not directly under it.
    const glm::vec2 target = in_reading.position + k_positionOffset;
    // Each frame covers a share of the remaining distance, about a sixth at 60 frames per second.
    // The clamp makes a frame of 0.1 seconds or longer land on the target instead of overshooting
    // it.
    const float t = std::clamp(in_dt * 10.0f, 0.0f, 1.0f);
    transform.SetPosition(glm::vec3(glm::vec2(current) + (target - glm::vec2(current)) * t, current.z));
    // Both samples need two fingers. On the frame a second finger lands, the previous rotation and
    // scale are zero, and using them would turn the sticker by the whole finger angle at once.
    if (in_reading.scale > 0.0f && m_previousInput.scale > 0.0f) {
        const float turn = in_reading.rotation - m_previousInput.rotation;
        transform.SetLocalRotation(transform.GetLocalRotation() * glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 0.0f, 1.0f)));
        // The change in finger distance is added to the scale, not multiplied: fingers going from
        // 3 to 5 units apart add 0.02. The x scale drives both axes, so the sticker stays uniform.
        // ScaleLimits must hold the minimum in x and the maximum in y, as std::clamp requires.
        const float scale = std::clamp(transform.GetLocalScale().x + (in_reading.scale - m_previousInput.scale), sticker->ScaleLimits.x,
                                       sticker->ScaleLimits.y);
        transform.SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
    // From here on the changes are measured frame to frame; skipping this would apply the same
    // turn and scaling again on each frame.
    m_previousInput = in_reading;
}

void UIRadadazadurCreateImagePost::ReleaseSelected() {
    RadadazadurSticker* sticker = m_selected.Get();
    UIRadadazadurFrame* frame = m_frame.Get();
    engine::RawImage* image = frame != nullptr ? frame->Image() : nullptr;
    engine::RectTransform* rect = sticker != nullptr ? RectOf(sticker->GetObject()) : nullptr;
    engine::RectTransform* imageRect = image != nullptr ? RectOf(image->GetObject()) : nullptr;
    if (rect != nullptr && imageRect != nullptr) {
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Rect area = imageRect->GetRect();
        bool onPicture = false;
        // The corners are taken in world space and brought into the picture's space, so the
        // sticker's rotation and scale count. One corner inside is enough to keep it.
        for (const glm::vec3& corner : corners) onPicture = onPicture || area.Contains(glm::vec2(imageRect->InverseTransformPoint(corner)));
        if (!onPicture) {
            // The entry leaves the list before the object is destroyed. ConfirmPost tests whether
            // the list is empty, so a removed sticker must not linger in it.
            std::erase_if(m_stickers, [sticker](const engine::Ref<RadadazadurSticker>& in_ref) { return in_ref.Get() == sticker; });
            GetWorld().Destroy(sticker->GetObject());
            PlaySound("SFX_Tool_Use_STICKERS_Remove");
        } else {
            PlaySound("SFX_Tool_Use_STICKERS");
        }
        TutorialBank::GetInstance().ProcessMessage("RadadazadurStickerPlaced");
    }
    // The selection ends even when a rectangle was missing and nothing could be tested.
    m_editing = false;
    m_selected.Reset();
}

// Turns input into one selection, drag or release step per active update. The primary mouse button
// stands for the finger being down, and the touches matter only when there are at least two.
void UIRadadazadurCreateImagePost::UpdatePointer(float in_dt) {
    engine::Input* input = engine::Input::Current();
    engine::Canvas* canvas = FindCanvas();
    if (input == nullptr || canvas == nullptr || m_confirmed) return;
    // The release is handled before the pointer is projected, so letting go where no canvas point
    // can be found still ends the drag.
    if (!input->GetMouseButton(0)) {
        if (m_selected.Get() != nullptr) ReleaseSelected();
        return;
    }
    glm::vec3 point(0.0f);
    if (!canvas->ScreenToCanvasPoint(input->GetMousePosition(), point)) return;
    m_touches.clear();
    // A touch that cannot be projected is left out. If fewer than two remain, the sample falls
    // back to one finger and only moves the sticker.
    if (input->GetTouchCount() >= 2) {
        for (const engine::Touch& touch : input->GetTouches()) {
            glm::vec3 world(0.0f);
            if (canvas->ScreenToCanvasPoint(touch.m_position, world)) m_touches.push_back(glm::vec2(world));
        }
    }
    const StickerGestureSample reading = StickerGestureSample::Create(glm::vec2(point), m_touches);
    // The hit test runs on each frame while the button is held with nothing selected, so a press
    // that starts beside a sticker picks it up on sliding over it. The selecting frame only stores
    // the baseline; dragging begins on the next.
    if (m_selected.Get() == nullptr) {
        if (RadadazadurSticker* hit = HitSticker(point)) Select(hit, reading);
        return;
    }
    DragSelected(reading, in_dt);
}

void UIRadadazadurCreateImagePost::UpdateActiveState() {
    UIBMonoAnimated::UpdateActiveState();
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    // Runs the slide that ShowSharePanel sets up. Both anchors get the same y and keep their x, so
    // the panel moves vertically only.
    if (m_stickerPanelTweening) {
        const float y = m_stickerPanelTween.UpdateWithDeltaX(dt);
        if (engine::RectTransform* panel = m_stickersPanel.Get() != nullptr ? RectOf(*m_stickersPanel.Get()) : nullptr) {
            panel->SetAnchorMin({panel->GetAnchorMin().x, y});
            panel->SetAnchorMax({panel->GetAnchorMax().x, y});
        }
        m_stickerPanelTweening = !m_stickerPanelTween.IsFinished();
    }
    if (m_sharePanelFade.Step(dt, m_sharePanel.Get(), m_confirmButton.Get())) {
        TutorialBank::GetInstance().ProcessMessage("RadadazadurSharePanelPresented");
    }
    // A pending composite takes the whole step. Pointer handling is skipped, so no sticker moves
    // between being copied and being rendered.
    if (m_compositeCopy.Get() != nullptr) {
        FinishComposite();
        return;
    }
    UpdatePointer(dt);
}

// --- Confirmation

void UIRadadazadurCreateImagePost::SetConfirmInput(bool in_enabled) {
    if (engine::CanvasGroup* confirm = m_confirmButton.Get()) {
        confirm->m_interactable = in_enabled;
        confirm->m_blocksRaycasts = in_enabled;
    }
}

// Either writes the post directly or starts the composite that a later update finishes.
// m_confirmed is set only after a successful write, so a failed attempt can be repeated.
void UIRadadazadurCreateImagePost::ConfirmPost() {
    if (m_confirmed || m_compositeCopy.Get() != nullptr) return;  // a second tap posts nothing more
    if (m_picture == nullptr) {
        engine::Log::Warning("UIRadadazadurCreateImagePost::ConfirmPost", "no picture; nothing is posted and the screen stays");
        FailConfirm();
        return;
    }
    SetConfirmInput(false);
    // This must come before the list is checked, because releasing may remove the sticker. If the
    // only sticker is held off the picture, the list becomes empty and the picture is written
    // directly.
    if (m_selected.Get() != nullptr) ReleaseSelected();
    if (m_stickers.empty()) {
        WritePost(*m_picture);
    } else {
        StartComposite();
    }
}

void UIRadadazadurCreateImagePost::StartComposite() {
    engine::RawImage* image = m_frame.Get() != nullptr ? m_frame.Get()->Image() : nullptr;
    engine::RectTransform* imageRect = image != nullptr ? RectOf(image->GetObject()) : nullptr;
    if (imageRect == nullptr) {
        engine::Log::Warning("UIRadadazadurCreateImagePost::ConfirmPost", "the frame has no picture element; nothing is posted");
        FailConfirm();
        return;
    }
    engine::World& world = GetWorld();
    // The copy gets the same size as the picture on screen, so the stickers' anchored positions
    // can be carried over unscaled.
    const glm::vec2 size = imageRect->GetRect().m_size;
    // The picture and its stickers again, on a canvas of their own far off the screen.
    engine::SceneObject& copy = world.CreateObject("StickerComposite", nullptr, true);
    engine::RectTransform* root = RectOf(copy);
    root->SetAnchorMin(glm::vec2(0.5f));
    root->SetAnchorMax(glm::vec2(0.5f));
    root->SetPivot(glm::vec2(0.5f));
    root->SetSizeDelta(size);
    root->SetPosition({k_compositeOffset, 0.0f, 0.0f});
    auto* canvas = copy.AddComponent<engine::Canvas>();
    canvas->m_renderMode = engine::CanvasRenderMode::WORLD_SPACE;
    auto* picture = copy.AddComponent<engine::RawImage>();
    picture->SetTexture(m_picture);
    // Keeps the crop shown in the frame; without it the stickers would sit over different parts of
    // the picture.
    picture->m_uvRect = image->m_uvRect;
    // Pieces are created in placing order, the order in which the originals were added under the
    // picture. A sticker that is gone or has no image is left out and the rest are still drawn.
    for (const engine::Ref<RadadazadurSticker>& ref : m_stickers) {
        RadadazadurSticker* sticker = ref.Get();
        engine::RectTransform* from = sticker != nullptr ? RectOf(sticker->GetObject()) : nullptr;
        const auto* art = sticker != nullptr ? sticker->GetObject().GetComponentInChildren<engine::Image>(true) : nullptr;
        if (from == nullptr || art == nullptr) continue;
        engine::SceneObject& piece = world.CreateObject(sticker->GetObject().GetName(), &copy, true);
        engine::RectTransform* to = RectOf(piece);
        to->SetAnchorMin(from->GetAnchorMin());
        to->SetAnchorMax(from->GetAnchorMax());
        to->SetPivot(from->GetPivot());
        // The size comes from the art's own rectangle, while position, turn and scale come from
        // the sticker object that the player moved.
        to->SetSizeDelta(RectOf(art->GetObject())->GetRect().m_size);
        to->SetAnchoredPosition(from->GetAnchoredPosition());
        to->SetLocalRotation(from->GetLocalRotation());
        to->SetLocalScale(from->GetLocalScale());
        auto* drawn = piece.AddComponent<engine::Image>();
        drawn->SetSprite(art->GetSprite());
        drawn->m_color = art->m_color;
    }
    engine::SceneObject& cameraObject = world.CreateObject("TemporaryCamera");
    cameraObject.GetTransform().SetPosition({k_compositeOffset, 0.0f, -10.0f});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    // Disabled so that it does not draw with the regular cameras; FinishComposite renders it once
    // by hand.
    camera->SetEnabled(false);
    camera->m_clearFlags = engine::CameraClearFlags::SOLID_COLOR;
    // Opaque white, so transparent parts of the picture come out white in the RGB24 result, which
    // has no alpha.
    camera->m_backgroundColor = glm::vec4(1.0f);
    // The orthographic size is half the visible height. A picture of 800 by 600 gives 300 with an
    // aspect of 1.333, so the view covers the picture exactly with no border.
    camera->m_orthographicSize = size.y * 0.5f;
    camera->m_aspect = size.x / size.y;
    // The camera stands at z -10 and the canvas at z 0, so the drawing lies 10 units away, inside
    // the range of 0 to 32.
    camera->m_nearClipPlane = 0.0f;
    camera->m_farClipPlane = 32.0f;
    // Setting these references last marks the composite as pending: UpdateActiveState finishes it,
    // and ConfirmPost refuses a second start until they are reset.
    m_compositeCopy = &copy;
    m_compositeCamera = &cameraObject;
}

// Renders the copy into a new texture, removes the temporary objects, then swaps the result in as
// the picture and posts it. If the camera is gone or the pixels cannot be read, the old picture
// and the stickers are left untouched.
void UIRadadazadurCreateImagePost::FinishComposite() {
    engine::SceneObject* copy = m_compositeCopy.Get();
    engine::SceneObject* cameraObject = m_compositeCamera.Get();
    engine::Camera* camera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    const float aspect = camera != nullptr ? camera->m_aspect : 1.0f;
    // The height is fixed and the width follows the aspect, rounded up: 0.75 gives 768 and 0.7
    // gives 717. The lower bound of 1 avoids a texture without width.
    const int width = std::max(1, static_cast<int>(std::ceil(aspect * static_cast<float>(k_compositeHeight))));
    auto composite = std::make_shared<engine::Texture>(width, k_compositeHeight, engine::TextureFormat::RGB24);
    bool drawn = false;
    if (camera != nullptr) {
        // The manual render does not wait for a regular layout pass, so the new pieces are laid
        // out first.
        if (auto* canvas = copy->GetComponent<engine::Canvas>()) canvas->RefreshLayout();
        auto target = std::make_shared<engine::RenderTexture>(width, k_compositeHeight, false, k_compositeSamples);
        std::shared_ptr<engine::RenderTexture> previous = camera->GetTargetTexture();
        camera->SetTargetTexture(target);
        camera->Render();
        camera->SetTargetTexture(std::move(previous));
        drawn = target->ReadPixels(*composite, {0, 0, width, k_compositeHeight});
        engine::RenderTexture::BindScreen();
    }
    // Both objects go before the result is checked, so success and failure clean up alike, and the
    // reset references let ConfirmPost run again.
    GetWorld().Destroy(*copy);
    if (cameraObject != nullptr) GetWorld().Destroy(*cameraObject);
    m_compositeCopy.Reset();
    m_compositeCamera.Reset();
    if (!drawn) {
        // Without a drawing the stickers stay on the screen and the player may try again.
        composite->Destroy();
        engine::Log::Warning("UIRadadazadurCreateImagePost::ConfirmPost", "the stickers could not be drawn into the picture; nothing is posted and the screen stays");
        FailConfirm();
        return;
    }
    composite->Apply();
    // The old picture is given up only now that its replacement has been drawn.
    if (m_picture != nullptr) m_picture->Destroy();
    m_picture = composite;
    // The stickers are part of the picture from here on. If WritePost fails, the next confirmation
    // finds an empty list and writes this picture directly, instead of drawing the stickers a
    // second time.
    ClearStickers();
    if (UIRadadazadurFrame* frame = m_frame.Get()) frame->SetTexture(m_picture);
    WritePost(*m_picture);
}

void UIRadadazadurCreateImagePost::WritePost(engine::Texture& in_picture) {
    const std::optional<Radadazadur::PostData> post =
        RadadazadurPosting::StorePicturePost(in_picture, std::nullopt, "UIRadadazadurCreateImagePost::ConfirmPost");
    if (!post) {
        FailConfirm();
        return;
    }
    RadadazadurHooks::SavePhotoToAlbum(post->imagePath);
    if (m_imageType == ImageType::Selfie) RadadazadurHooks::LogEvent(k_uploadEvent, k_uploadEvent, "UploadingPhoto");
    // Not set back to false anywhere in the class, so a screen that has posted takes no more
    // stickers, drags or confirmations.
    m_confirmed = true;
    // The share panel takes precedence over the event's launch action, which is used only for
    // players not over the limit and only while a flow state is linked. The feed is the fallback
    // for everyone else.
    if (RadadazadurHooks::IsUserOverAgeLimit()) {
        ShowSharePanel(*post);
    } else if (FAEventLaunchRadadazadur* launch = m_eventLaunchRadadazadur.Get(); launch != nullptr && GetFlowState() != nullptr) {
        launch->Execute(*GetFlowState());
    } else {
        RadadazadurPosting::ReplaceByFeed(GetFlowState());
    }
}

// Shared exit for failures from ConfirmPost, both composite steps and WritePost. It undoes the
// input lock taken at the start of ConfirmPost, without which the player could not retry.
void UIRadadazadurCreateImagePost::FailConfirm() {
    SetConfirmInput(true);
    RadadazadurPosting::ShowFailure(GetFlowState());
}

void UIRadadazadurCreateImagePost::ShowSharePanel(const Radadazadur::PostData& in_post) {
    // Only the lower anchor's y is read, and the tween later writes one y to both anchors, so the
    // panel must be anchored at a single height or it would lose its stretch. From 0.25 the slide
    // ends at 0.
    const engine::RectTransform* panel = m_stickersPanel.Get() != nullptr ? RectOf(*m_stickersPanel.Get()) : nullptr;
    const float panelY = panel != nullptr ? panel->GetAnchorMin().y : 0.0f;
    m_stickerPanelTween.Initialise(0.0f, 0.6f, panelY, panelY - 0.25f, EasingType::QUAD_EASE_INOUT, EasingOption::NORMAL, 1);
    m_stickerPanelTweening = true;
    m_sharePanelFade.Start();
    SetConfirmInput(false);
    RadadazadurShare::SetPanel(m_sharePanel.Get(), 0.0f, true);
    RadadazadurShare::PrepareActions(m_shareActions, in_post);
}

// Entries whose object is already gone are skipped. The selection is dropped as well, since it
// could only refer to one of the destroyed stickers.
void UIRadadazadurCreateImagePost::ClearStickers() {
    for (const engine::Ref<RadadazadurSticker>& sticker : m_stickers) {
        if (sticker.Get() != nullptr) GetWorld().Destroy(sticker.Get()->GetObject());
    }
    m_stickers.clear();
    m_selected.Reset();
}

void UIRadadazadurCreateImagePost::StartDismissedState() {
    if (engine::Input* input = engine::Input::Current()) input->SetMultiTouchEnabled(false);
    ShowContainer(false);
    // The first run leaves the picture alone, because SetImage may have delivered it already
    // during the state's construction. Later runs destroy it and detach it from the frame.
    if (!m_initialDismiss) {
        if (m_picture != nullptr) m_picture->Destroy();
        m_picture.reset();
        if (UIRadadazadurFrame* frame = m_frame.Get()) frame->SetTexture(nullptr);
        // A selfie dismissed without a post is logged with an empty value, where WritePost logs a
        // successful one with its own text.
        if (!m_confirmed && m_imageType == ImageType::Selfie) RadadazadurHooks::LogEvent(k_uploadEvent, k_uploadEvent, "");
    }
    m_selected.Reset();
    m_editing = false;
    m_initialDismiss = false;
    ClearStickers();
    UIBMonoAnimated::StartDismissedState();
}

// --- State

FSRadadazadurCreateImagePost::FSRadadazadurCreateImagePost(ImageType in_type, std::shared_ptr<engine::Texture> in_picture)
    : FSRadadazadurCreateImagePost(in_type) {
    // The delegated constructor has already made the screen, so the picture has somewhere to go.
    CreateImagePost(std::move(in_picture));
}

FSRadadazadurCreateImagePost::FSRadadazadurCreateImagePost(ImageType in_type)
    : FSRadadazadurCreateImagePost(in_type, "RadadazadurCreateImagePost", k_templatePath) {}

FSRadadazadurCreateImagePost::FSRadadazadurCreateImagePost(ImageType in_type, std::string in_name, std::string in_templatePath)
    : FlowState(std::move(in_name), UIAcquisitionMethod::INSTANTIATE), m_imageType(in_type), m_templatePath(std::move(in_templatePath)) {
    // The template path is set in the initialiser list, before this call needs it. During
    // construction a further derived class's override would not be reached, and the qualified name
    // makes that explicit.
    FSRadadazadurCreateImagePost::InstantiateUI();
}

bool FSRadadazadurCreateImagePost::InstantiateUI() {
    if (!FlowState::InstantiateUI()) return false;
    // The result is cached on the first success. A template whose UI is of another class gives
    // null, and the method then reports failure.
    if (m_createUI.Get() == nullptr) m_createUI = dynamic_cast<UIRadadazadurCreateImagePost*>(GetUI());
    return m_createUI.Get() != nullptr;
}

// Ownership is settled on both paths: the screen takes the picture, or it is destroyed here so
// that its texture does not leak.
void FSRadadazadurCreateImagePost::CreateImagePost(std::shared_ptr<engine::Texture> in_picture) {
    if (UIRadadazadurCreateImagePost* ui = m_createUI.Get()) {
        ui->SetImage(std::move(in_picture), m_imageType);
    } else if (in_picture != nullptr) {
        engine::Log::Warning("FSRadadazadurCreateImagePost::CreateImagePost", "no post screen; the picture is dropped");
        in_picture->Destroy();
    }
}

void FSRadadazadurCreateImagePost::AddSticker(const RadadazadurSticker::Data& in_data) {
    if (UIRadadazadurCreateImagePost* ui = m_createUI.Get()) ui->AddSticker(in_data);
}

void FSRadadazadurCreateImagePost::ConfirmPost() {
    if (UIRadadazadurCreateImagePost* ui = m_createUI.Get()) ui->ConfirmPost();
}

// The link must exist before confirming, because WritePost and FailConfirm pass the screen's flow
// state on to the feed, the event launch and the failure alert.
void FSRadadazadurCreateImagePost::StartPresentingState() {
    // Made in the constructor, the screen could not hold the state yet.
    if (UIRadadazadurCreateImagePost* ui = m_createUI.Get()) ui->LinkToFlowState(this);
    FlowState::StartPresentingState();
}

void FSRadadazadurCreateImagePost::StartActiveState() {
    FlowState::StartActiveState();
    // Counted when the state becomes active, not when a post is stored, so a picture that is later
    // abandoned counts too.
    if (StatService* stats = GlobalDirector::Service<StatService>()) stats->HandleEvent(m_imageType == ImageType::Selfie ? "selfies" : "characterSelfies");
}

} // namespace game
