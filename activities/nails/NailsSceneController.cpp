/*
 * Connects the nails activities to the scene: it holds the customer's hand avatar and the finger
 * and nail views, and answers the activities' requests for nails, coordinates, colours, sounds and
 * points. Init finds the views once, SetCustomer then builds the hand, and SetActiveNail points
 * the nail view at one nail. OnLateFrame applies the hand's textures and moves the stickers. Any
 * of these objects may be absent, so the methods check for null and fall back to doing nothing or
 * to a neutral value. OnUnload lets go of the hand and the finger texture.
 */
#include "activities/nails/NailsSceneController.h"

#include "activities/nails/FingerView.h"
#include "activities/nails/NailView.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatar.h"
#include "character/hand/CharacterHandAvatarService.h"
#include "character/model/Character.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/HandTextureSet.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"

namespace game {

void NailTouchArea::DescribeFields(engine::FieldList<NailTouchArea>& out_fields) { out_fields.Add("Region", &NailTouchArea::Region); }

void NailsSceneController::DescribeFields(engine::FieldList<NailsSceneController>&) {}

void NailsSceneController::Init() {
    // Later calls do nothing, so the views' components are not set up twice.
    if (m_initialized) return;
    m_initialized = true;
    engine::World& world = GetWorld();
    if (NailView* view = world.FindComponent<NailView>(true)) {
        view->InitComponents();
        m_nailView = view;
        m_fingerAndNail = view->GetObject().GetParent();
    } else {
        engine::Log::Error("NailsSceneController::Init", "the scene has no NailView; nails cannot be opened");
    }
    if (FingerView* finger = world.FindComponent<FingerView>(true)) {
        finger->InitComponents();
        m_fingerView = finger;
    }
    m_background = world.FindObject(k_backgroundObject);
    if (!m_background) engine::Log::Warning("NailsSceneController::Init", "no '{}' object; the background keeps its size", k_backgroundObject);
}

bool NailsSceneController::SetCustomer(std::shared_ptr<Character> in_character) {
    // Setting the same character again keeps the hand as it is; it also covers null when there was
    // no customer.
    if (in_character == m_character) return true;
    LocalDirector* director = LocalDirector::GetInstance();
    CharacterHandAvatarService* hands = director != nullptr ? director->GetService<CharacterHandAvatarService>() : nullptr;
    CharacterNails::Regions editing = CharacterNails::Regions::COUNT;
    if (m_handAvatar != nullptr) {
        // Read before the old avatar is destroyed, because the nails belong to it; the new hand
        // then opens on the same nail. Without an earlier hand the value stays COUNT, meaning no
        // nail.
        editing = m_handAvatar->GetNails().GetActiveEditingRegion();
        // The service finds the avatar by its character, so this must happen while m_character
        // still holds the old one.
        if (hands != nullptr && m_character != nullptr) hands->DestroyAvatar(*m_character);
        m_handAvatar = nullptr;
    }
    if (FingerView* finger = m_fingerView.Get()) finger->ReleaseFingerTexture();
    m_character = std::move(in_character);
    if (m_character == nullptr) return true;
    if (hands == nullptr) {
        engine::Log::Error("NailsSceneController::SetCustomer", "the scene has no CharacterHandAvatarService; '{}' shows no hand",
                           m_character->GetName());
        // True does not promise a hand; callers have to check the avatar for null, as
        // NailsDirector does.
        return true;
    }
    m_handAvatar = hands->CreateHandAvatar(m_character, AttachmentPolicy::ALLOW_ALL);
    if (m_handAvatar != nullptr) {
        m_handAvatar->SetSortingOrder(0);
        if (engine::Transform* transform = m_handAvatar->GetTrans()) transform->SetPosition(k_handViewLocation);
        // Needs m_handAvatar to be set, since MarkTouchAreas uses it without a check.
        MarkTouchAreas();
        ShowEditingNail(m_handAvatar->GetNails(), editing);
    }
    if (FingerView* finger = m_fingerView.Get()) finger->SetFingerTexture(*m_character);
    return true;
}

void NailsSceneController::MarkTouchAreas() {
    for (int nail = 0; nail < static_cast<int>(CharacterNails::k_nailCount); ++nail) {
        engine::SceneObject* area = m_handAvatar->GetHand().GetNailTouchArea(nail);
        NailTouchArea* marker = area != nullptr ? area->GetComponent<NailTouchArea>() : nullptr;
        // A marker already on the area is reused, so marking a hand again does not add a second
        // one.
        if (area != nullptr && marker == nullptr) marker = area->AddComponent<NailTouchArea>();
        // The loop index is used directly as the region, so touch area 0 must belong to region 0,
        // and so on in the order of CharacterNails::Regions.
        if (marker != nullptr) marker->Region = static_cast<CharacterNails::Regions>(nail);
        // The tutorials point at a nail by its target's name ("NailTouchArea_index").
        if (auto* tracker = area != nullptr ? area->GetComponent<TutorialTrackerMono>() : nullptr) tracker->RenameTracker(area->GetName());
    }
}

void NailsSceneController::SetActiveNail(CharacterNails::Regions in_nail) {
    if (m_handAvatar == nullptr) return;
    ShowEditingNail(m_handAvatar->GetNails(), in_nail);
}

void NailsSceneController::ShowEditingNail(CharacterNails& io_nails, CharacterNails::Regions in_nail) {
    // Comes first because the texture given to the view below is that of the active nail.
    io_nails.SetActiveEditingRegion(in_nail);
    NailView* view = m_nailView.Get();
    if (view == nullptr) return;
    view->SetNailTexture(io_nails.GetActiveEditingDisplayRegion());
    // With no nail there is no bone or data to look up; the view has its texture updated but keeps
    // its previous bone and attachments.
    if (in_nail == CharacterNails::Regions::COUNT) return;
    view->SetBoneReplacement(CharacterNails::GetBoneForRegion(in_nail));
    const CharacterNails::Data::Nail* nail = io_nails.GetDataForRegion(in_nail);
    // Passes a pointer into the nail's own data, not a copy, or null when the nail has no
    // attachments.
    view->SetAttachments(nail != nullptr && nail->Attachments ? &*nail->Attachments : nullptr);
}

void NailsSceneController::SetBackgroundForHand() {
    if (engine::SceneObject* background = m_background.Get()) background->GetTransform().SetLocalScale(k_backgroundScaleForHand);
}

void NailsSceneController::SetBackgroundForNails() {
    if (engine::SceneObject* background = m_background.Get()) background->GetTransform().SetLocalScale(k_backgroundScaleForNail);
}

void NailsSceneController::OnUnload() {
    if (FingerView* finger = m_fingerView.Get()) finger->ReleaseFingerTexture();
    m_handAvatar = nullptr;  // the hand-avatar service goes with the director
}

void NailsSceneController::OnLateFrame() {
    if (m_handAvatar != nullptr) m_handAvatar->GetTextureSet().ForceApply();
    NailView* view = m_nailView.Get();
    // A hidden nail view skips the sticker update.
    if (view != nullptr && view->GetObject().IsActiveInHierarchy()) view->UpdateAttachments();
}

// ---- What the activities use of the scene

CharacterNails* NailsSceneController::GetNails() { return m_handAvatar != nullptr ? &m_handAvatar->GetNails() : nullptr; }

bool NailsSceneController::ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) {
    const NailView* view = m_nailView.Get();
    // Zeroed first so the caller's variable is defined even without a view; the return value tells
    // whether the position can be used.
    out_uv = glm::vec2(0.0f);
    return view != nullptr && view->ConvertScreenPositionToUV(in_screen, out_uv);
}

glm::vec3 NailsSceneController::ScreenToWorld(glm::vec2 in_screen) {
    const engine::Camera* camera = engine::Camera::GetMain();
    // Without a main camera each screen position maps to the world origin.
    return camera != nullptr ? camera->ScreenToWorldPoint(glm::vec3(in_screen, 0.0f)) : glm::vec3(0.0f);
}

std::span<const Colour> NailsSceneController::GetGradientColours(const std::string& in_name) {
    const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_name);
    // An unknown gradient gives an empty span, so callers must check the size before indexing. The
    // span does not own its colours and must not be kept longer than the gradient.
    return gradient != nullptr ? std::span<const Colour>(gradient->Colors()) : std::span<const Colour>{};
}

void NailsSceneController::AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3& in_source) {
    LocalDirector* director = LocalDirector::GetInstance();
    // Points are dropped silently when the scene has no validation service.
    if (auto* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr) {
        validation->AddScoreToSubTask(in_score, in_subTask, in_source);
    }
}

void NailsSceneController::SendTutorialMessage(std::string_view in_message) { TutorialBank::GetInstance().ProcessMessage(in_message); }

int NailsSceneController::PlaySound(std::string_view in_sound) {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    const int instance = audio != nullptr ? audio->Play2DSound(in_sound) : AudioService::k_invalidAudioId;
    // Translates the audio service's invalid id into k_noSound, so activities have a single value
    // to test and need not know the service. IsSoundPlaying and StopSound accept that value and do
    // nothing with it.
    return instance == AudioService::k_invalidAudioId ? k_noSound : instance;
}

bool NailsSceneController::IsSoundPlaying(int in_instance) {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    return in_instance != k_noSound && audio != nullptr && audio->IsSoundPlaying(in_instance);
}

void NailsSceneController::StopSound(int in_instance) {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    if (in_instance != k_noSound && audio != nullptr) audio->StopSound(in_instance);
}

void NailsSceneController::LogToolUsage(bool in_completed, std::string_view in_lock, const std::string& in_tool) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks == nullptr || !hooks->m_logEventPair) return;
    // The event name starts with the active scene: in "Nails" a tool gives "Nails_Tool_Start" and
    // later "Nails_Tool_Completed". Renaming the scene therefore renames the events.
    hooks->m_logEventPair(GetWorld().GetActiveSceneName() + (in_completed ? "_Tool_Completed" : "_Tool_Start"), in_lock, in_tool);
}

} // namespace game
