/*
 * Runs the character select scene: the director registers the services and pushes the flow state,
 * which finds the view in the scene, sets it up and feeds it input. The view passes pointer input
 * to a CharacterCarousel and copies the resulting positions, scales and sorting orders onto the
 * character objects. A tap on the centre character travels back to the state as the message
 * "charSelected", which activates that customer and changes to the main menu. The opening spin has
 * to end before the state's presenting phase can go on, and input is connected only once the state
 * is active.
 */
#include "lobby/select/CharacterSelect.h"

#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Text.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/actions/FAChangeScene.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/InputService.h"
#include "framework/media/InputSubscribers.h"
#include "lobby/MusicService.h"
#include "lobby/actions/ShellActions.h"
#include "publisher/FAChangeSceneWithAd.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"
#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialService.h"
#include "progress/tutorial/TutorialTrackerMono.h"
#include "publisher/AnalyticsService.h"
#include "publisher/VantixService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

namespace game {

namespace {

// Null when the service is absent, and possibly when it holds no game; callers test the result
// before use.
Game* CurrentGame() {
    GameService* service = GlobalDirector::Service<GameService>();
    return service != nullptr ? service->GetGame() : nullptr;
}

// The tutorials point at a character's middle as "Character_" and her name in capitals.
void AddTutorialTracker(engine::SceneObject& io_character, Characters in_character) {
    std::string name = CharacterUtils::CharacterToName(in_character);
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char in_c) { return static_cast<char>(std::toupper(in_c)); });
    // Made a child of the character, so it follows the carousel and shrinks with her. At the
    // centre scale of 0.5 the local height of 3 becomes 1.5 world units.
    engine::SceneObject& point = io_character.GetWorld().CreateObject("TutorialPoint", &io_character);
    point.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    point.AddComponent<TutorialTrackerMono>()->TrackerName = "Character_" + name;
}

// Gives the rig in_character's own skin when it has one (else it keeps the default look).
void ApplyCharacterSkin(engine::SkeletonAnimation& io_skeleton, Characters in_character) {
    engine::Skeleton* rig = io_skeleton.GetSkeleton();
    if (rig == nullptr) return;
    std::string skin = CharacterUtils::CharacterToName(in_character);
    std::transform(skin.begin(), skin.end(), skin.begin(), [](unsigned char in_c) { return static_cast<char>(std::tolower(in_c)); });
    // The skin is looked up by the lower-case name first, so a character without one is left as
    // she is.
    if (rig->GetData().FindSkin(skin) != nullptr) rig->SetSkin(skin);
}

FSCharacterSelect::RandomSource DefaultRandom() {
    // The generator sits behind a shared pointer, so copies of the returned function draw from one
    // sequence instead of repeating each other's numbers. in_count must be at least 1; a count of
    // 8 gives 0 to 7.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](int in_count) { return std::uniform_int_distribution<int>(0, in_count - 1)(*engine); };
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Carousel view

void UICharacterSelect::DescribeFields(engine::FieldList<UICharacterSelect>& out_fields) {
    // The first two fields are inherited from the base view; the others are this view's own.
    out_fields.Add("m_UIContainer", &UICharacterSelect::m_UIContainer)
        .Add("m_activeAfterInitialization", &UICharacterSelect::m_activeAfterInitialization)
        .Add("m_characterPrefabs", &UICharacterSelect::m_characterPrefabs)
        .Add("m_nameText", &UICharacterSelect::m_nameText);
}

engine::SceneObject* UICharacterSelect::GetCharacterObject(Characters in_character) const {
    // A negative value turns into a huge index, so the single upper bound check rejects it too.
    const auto index = static_cast<std::size_t>(in_character);
    return index < m_characters.size() ? m_characters[index].Get() : nullptr;
}

void UICharacterSelect::Setup(Characters in_default) {
    // The objects are created once; a later call only resets the carousel around the new default
    // and places them again.
    if (!m_built) {
        engine::World& world = GetObject().GetWorld();
        for (int i = 0; i < CharacterCarousel::k_count; ++i) {
            // The template list is indexed by character number. A list that is too short is
            // treated like a template that fails to load.
            const std::string* path = static_cast<std::size_t>(i) < m_characterPrefabs.size() ? &m_characterPrefabs[static_cast<std::size_t>(i)] : nullptr;
            engine::SceneObject* character = path != nullptr ? world.Instantiate(*path) : nullptr;
            if (character == nullptr) {
                engine::Log::Error("UICharacterSelect::Setup", "no template for character {}; she is missing from the carousel", i);
                // The entry stays null and the carousel still keeps her slot, so the other
                // characters hold their places around a gap.
                continue;
            }
            m_characters[static_cast<std::size_t>(i)] = character;
            AddTutorialTracker(*character, static_cast<Characters>(i));
            // Fetched before an avatar is attached, so the search sees only the template's own
            // renderers.
            m_characterMeshes[static_cast<std::size_t>(i)] = character->GetComponentInChildren<engine::Renderer>();
            // The skin is needed only when the template's own skeleton stays on show.
            if (ShowAvatar(i, *character)) continue;
            if (auto* skeleton = character->GetComponentInChildren<engine::SkeletonAnimation>()) ApplyCharacterSkin(*skeleton, static_cast<Characters>(i));
        }
        m_built = true;
    }
    m_carousel.Setup(in_default);
    ApplyPlacement();
}

// Replaces the template's look with the customer's avatar. A false result means some link was
// missing, and Setup then falls back to the template with a skin.
bool UICharacterSelect::ShowAvatar(int in_index, engine::SceneObject& io_slot) {
    LocalDirector* director = LocalDirector::GetInstance();
    CharacterAvatarService* avatars = director != nullptr ? director->GetService<CharacterAvatarService>() : nullptr;
    if (avatars == nullptr) return false;
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(static_cast<Characters>(in_index));
    CharacterAvatar* avatar = record != nullptr ? avatars->CreateAvatar(record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                                       CharacterAvatar::HairMode::FIXED, 0)
                                                : nullptr;
    engine::Transform* rig = avatar != nullptr ? avatar->GetTrans() : nullptr;
    // The rig's parent is what gets moved, so whatever else hangs under that container comes along
    // with the rig.
    engine::SceneObject* container = rig != nullptr ? rig->GetObject().GetParent() : nullptr;
    if (container == nullptr) return false;  // logged by the avatar service
    // Under the slot object the avatar takes on the position and scale that ApplyPlacement sets
    // there.
    container->GetTransform().SetParent(&io_slot.GetTransform(), false);
    // Switches off the template's own skeleton, which would otherwise be drawn together with the
    // avatar.
    if (auto* own = io_slot.GetComponent<engine::SkeletonAnimation>()) own->SetEnabled(false);
    if (engine::SkeletonAnimation* animation = avatar->GetSkeletonAnim()) {
        if (engine::AnimationState* state = animation->GetAnimationState()) state->SetAnimation(0, "idle", true);
    }
    // Stored last and only on success. FindAvatar needs this record to find the avatar again, and
    // a null entry marks a character shown by her template.
    m_avatarRecords[static_cast<std::size_t>(in_index)] = std::move(record);
    return true;
}

// Looks the avatar up through its record on each call instead of holding a pointer to it. Without
// a record it returns null before asking for the director. in_index must be a valid character
// number.
CharacterAvatar* UICharacterSelect::FindAvatar(int in_index) const {
    const std::shared_ptr<Character>& record = m_avatarRecords[static_cast<std::size_t>(in_index)];
    LocalDirector* director = record != nullptr ? LocalDirector::GetInstance() : nullptr;
    CharacterAvatarService* avatars = director != nullptr ? director->GetService<CharacterAvatarService>() : nullptr;
    return avatars != nullptr ? avatars->TryGetAvatar(*record) : nullptr;
}

void UICharacterSelect::ApplyPlacement() {
    for (int i = 0; i < CharacterCarousel::k_count; ++i) {
        engine::SceneObject* character = m_characters[static_cast<std::size_t>(i)].Get();
        if (character == nullptr) continue;
        const float x = m_carousel.GetX(i);
        engine::Transform& transform = character->GetTransform();
        transform.SetPosition({x, CharacterCarousel::k_carouselYPos, 0.0f});
        // The scale follows from x alone, so a character shrinks smoothly as she leaves the
        // centre: 0.5 at x = 0, 0.4 at x = 3 or -3.
        transform.SetLocalScale(glm::vec3(CharacterCarousel::CalcScaleBasedOnPosition(x)));
        // The sorting order goes to whichever look is shown, the avatar or else the template's
        // renderer.
        if (CharacterAvatar* avatar = FindAvatar(i)) {
            avatar->SetSortingOrder(m_carousel.GetSortingOrder(i));
        } else if (engine::Renderer* mesh = m_characterMeshes[static_cast<std::size_t>(i)].Get()) {
            mesh->m_sortingOrder = m_carousel.GetSortingOrder(i);
        }
    }
    const Characters centre = m_carousel.GetSelectableCharacter();
    // Acts only when another character reaches the centre, as this runs every frame. COUNT means
    // nobody is in slot 0, and the last name then stays. The first name set after NONE makes no
    // tick.
    if (centre != m_namedCharacter && centre != Characters::COUNT) {
        if (m_namedCharacter != Characters::NONE) PlayShellSound("UI_Carousel_Tick");
        m_namedCharacter = centre;
        if (engine::Text* name = m_nameText.Get()) name->SetText(CharacterUtils::CharacterToDisplayName(centre));
    }
}

void UICharacterSelect::MoveCarousel(float in_moveBy) {
    m_carousel.MoveCarousel(in_moveBy);
    ApplyPlacement();
}

// Turns a screen position into world x through the main camera; without one, the pixel value is
// used unchanged.
float UICharacterSelect::ToWorldX(glm::vec2 in_screen) const {
    const engine::Camera* camera = engine::Camera::GetMain();
    return camera != nullptr ? camera->ScreenToWorldPoint({in_screen, 0.0f}).x : in_screen.x;
}

void UICharacterSelect::OnInputDown(float in_x, float) {
    // Kept in screen pixels, because the drag threshold is a fraction of the screen width.
    m_inputDownX = in_x;
    // With the speed at zero, a carousel still in SNAPPING stops gliding and eases to its slot on
    // the next updates.
    m_carousel.StopGliding();
}

void UICharacterSelect::OnInputDragged(float in_x, float in_y) {
    if (m_carousel.GetState() != State::DRAGGING) {
        const float threshold = k_dragStartScreenFraction * static_cast<float>(engine::Screen::GetWidth());
        // Small movements stay a tap. A drag cannot begin while selection is locked or a spin is
        // running, but it can take over a carousel that is still snapping.
        if (std::fabs(in_x - m_inputDownX) < threshold || !m_selectionAllowed || m_carousel.GetState() == State::SPINNING) return;
        // The drag begins at the current position, not where the press was, so the carousel does
        // not jump by the threshold distance. This first event moves nothing.
        m_carousel.StartDragging(ToWorldX({in_x, in_y}), Time::GetTime());
        TutorialBank::GetInstance().ProcessMessage("CharacterSelectDragStart");
        return;
    }
    m_carousel.Drag(ToWorldX({in_x, in_y}));
    ApplyPlacement();
}

void UICharacterSelect::OnInputUp(float in_x, float in_y) {
    // A release that ends a drag is never read as a tap.
    if (m_carousel.GetState() == State::DRAGGING) {
        m_carousel.Release(ToWorldX({in_x, in_y}), Time::GetTime());
        return;
    }
    // Taps count only at rest, so a press that stopped a glide does not also choose a character
    // unless the easing has already finished.
    if (m_carousel.GetState() != State::IDLE) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return;
    const glm::vec3 world = camera->ScreenToWorldPoint({in_x, in_y, 0.0f});
    engine::Collider* hit = GetObject().GetWorld().GetPhysics().OverlapPoint({world.x, world.y});
    for (int i = 0; i < CharacterCarousel::k_count; ++i) {
        const engine::SceneObject* character = m_characters[static_cast<std::size_t>(i)].Get();
        // The collider may belong to an object deeper in the character's hierarchy, so its
        // ancestry is tested. With no hit the loop passes over everyone and the tap does nothing.
        if (hit == nullptr || character == nullptr || !hit->GetObject().GetTransform().IsChildOf(character->GetTransform())) continue;
        if (m_carousel.GetSlot(i) == 0) {
            // Goes to HandleGenericMessage of the owning state. The centre character can be chosen
            // even when selection is locked; the lock only stops the carousel from being turned.
            if (FlowState* state = GetFlowState()) state->HandleGenericMessage("charSelected");
        } else if (m_selectionAllowed) {
            // A character in slot 2 at x = 6 reaches the centre in half a second at 12 units a
            // second.
            m_carousel.SpinToCentre(m_carousel.GetX(i));
            // The same message as for a drag, so a tutorial waiting for the carousel to be turned
            // advances either way.
            TutorialBank::GetInstance().ProcessMessage("CharacterSelectDragStart");
        }
        return;
    }
}

void UICharacterSelect::UpdateUniversal() {
    // Placement follows the step at once, so the objects show this frame's positions.
    m_carousel.Update(Time::GetDeltaTime(TimeChannel::APP));
    ApplyPlacement();
}

// ---------------------------------------------------------------------------------------------
// State

FSCharacterSelect::FSCharacterSelect(RandomSource in_random)
    : FSGeneric(FlowStateType::CHARACTERSELECT_MAIN, FlowStateLayer::MAIN, "CharacterSelect", UIAcquisitionMethod::IN_SCENE),
      m_random(in_random ? std::move(in_random) : DefaultRandom()) {}

bool FSCharacterSelect::IsCharacterSelectionAllowed() const {
    // Needs a loaded game that permits the choice and the first character select tutorial not
    // being active. Without a game the answer is no.
    const Game* game = CurrentGame();
    return game != nullptr && game->IsCharacterSelectAllowed() &&
           TutorialBank::GetInstance().GetTutorialState(k_characterSelectFirstTutorialName) != Tutorial::TutorialState::ACTIVE;
}

bool FSCharacterSelect::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UICharacterSelect* ui = world != nullptr ? world->FindComponent<UICharacterSelect>(true) : nullptr;
    // Without a world or a view the state reports failure and m_selectUI is left unset.
    if (ui == nullptr) return false;
    ui->Initialize(this);
    SetUI(ui);
    m_selectUI = ui;
    return true;
}

void FSCharacterSelect::StartPresentingState() {
    FSGeneric::StartPresentingState();
    if (MusicService* music = GlobalDirector::Service<MusicService>()) music->PlayMusic("Music_MainTheme");
    const bool allowed = IsCharacterSelectionAllowed();
    // The random source is asked for a number from 0 to 7; with selection locked the carousel
    // always opens on the same character.
    const Characters first = allowed ? static_cast<Characters>(m_random(CharacterCarousel::k_count)) : Characters::SEAMORA;
    if (UICharacterSelect* ui = m_selectUI.Get()) {
        ui->SetSelectionAllowed(allowed);
        // Setup has to come before the spin, because it puts the carousel back to IDLE and would
        // cancel it. The full turn of 24 units takes 2 seconds and brings the first character back
        // to the centre.
        ui->Setup(first);
        ui->SpinCarouselFull();
    }
}

void FSCharacterSelect::UpdatePresentingState() {
    const UICharacterSelect* ui = m_selectUI.Get();
    // Holds back the base class's presenting update until the opening spin is over. A missing view
    // does not block it.
    if (ui != nullptr && ui->GetState() == UICharacterSelect::State::SPINNING) return;
    FSGeneric::UpdatePresentingState();
}

void FSCharacterSelect::StartActiveState() {
    FSGeneric::StartActiveState();
    InputService* input = GlobalDirector::Service<InputService>();
    // m_subscribed prevents a second subscription if the state becomes active again without a
    // deactivation between.
    if (input == nullptr || m_subscribed) return;
    // The callbacks capture a Ref by value and resolve it on each event, so they neither use the
    // state itself nor assume the view still exists.
    engine::Ref<UICharacterSelect> ui = m_selectUI;
    input->Subscribe(
        InputSubscribers::k_gameControl, [ui](glm::vec2 in_p) { if (UICharacterSelect* view = ui.Get()) view->OnInputDown(in_p.x, in_p.y); },
        [ui](glm::vec2 in_p) { if (UICharacterSelect* view = ui.Get()) view->OnInputDragged(in_p.x, in_p.y); },
        [ui](glm::vec2 in_p) { if (UICharacterSelect* view = ui.Get()) view->OnInputUp(in_p.x, in_p.y); });
    m_subscribed = true;
}

void FSCharacterSelect::StartDeactivatedState() {
    // Input is disconnected before the base class deactivates. The flag is cleared even when the
    // service is gone, so a later activation can subscribe afresh.
    if (InputService* input = GlobalDirector::Service<InputService>(); input != nullptr && m_subscribed) {
        input->Unsubscribe(InputSubscribers::k_gameControl);
    }
    m_subscribed = false;
    FSGeneric::StartDeactivatedState();
}

void FSCharacterSelect::UniversalUpdate() {
    // Drives the carousel apart from the active update. The opening spin depends on this, since
    // the presenting phase waits for it to end.
    if (UICharacterSelect* ui = m_selectUI.Get()) ui->UpdateUniversal();
}

FlowActionResult FSCharacterSelect::HandleGenericMessage(const std::string& in_message) {
    // Messages other than the view's own choice are left to the base class.
    if (in_message != "charSelected") return FSGeneric::HandleGenericMessage(in_message);
    const UICharacterSelect* ui = m_selectUI.Get();
    // COUNT means no character is in slot 0, so there is nobody to activate.
    if (ui == nullptr || ui->GetSelectableCharacter() == Characters::COUNT) return FlowActionResult::NOT_EXECUTED;
    FASelectCharacterStatic::Execute(*this, ui->GetSelectableCharacter());
    return FlowActionResult::EXECUTED;
}

// Leaves for the main menu without activating a customer, and by the plain scene change instead of
// the one with an ad.
FlowActionResult FSCharacterSelect::HandleBackCommand() { return FAChangeSceneStatic::Execute(*this, "MainMenu"); }

FlowActionResult FASelectCharacterStatic::Execute(FlowState& in_state, Characters in_character) {
    const FlowService* flow = in_state.GetFlowService();
    Game* game = CurrentGame();
    // The checks come before any effect, so a refused call sends no tutorial message, activates
    // nobody and logs nothing.
    if (flow == nullptr || game == nullptr || !flow->IsReadyForStateChange()) return FlowActionResult::NOT_EXECUTED;
    TutorialBank::GetInstance().ProcessMessage("CharacterSelected");
    // The customer is activated before the scene change is requested, so the choice is already in
    // the game when the main menu follows.
    game->ActivateCustomer(in_character);
    // Analytics are optional; without the service the choice still goes through.
    if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) {
        const std::string name = CharacterUtils::CharacterToName(in_character);
        analytics->LogEvent("Character_Selection", {{"Unlock_Click", name}});
        analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHAR_SELECT, false);
    }
    FAChangeSceneWithAdStatic::Execute(in_state, "MainMenu");
    return FlowActionResult::EXECUTED;
}

// ---------------------------------------------------------------------------------------------
// Director

void CharacterSelectDirector::OnRegisteringLocalServices() {
    // StartOnState uses the flow service without a null test, so this registration must have
    // happened by then.
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<TutorialService>();
    // The carousel shows the customers as their avatars, with their hair hanging.
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    RegisterSlot(ServiceSlot::HAIR);
}

void CharacterSelectDirector::StartOnState() {
    // Static states are cleared first, and the curtain and hooks are in place before the first
    // state is pushed, so that state starts with them ready.
    FlowStateSet::ClearStaticStates();
    FlowService* flow = GetService<FlowService>();
    if (UICurtain* curtain = UICurtain::Find()) flow->SetCurtainUI(curtain);
    m_flowHooks.Install(*flow);
    // Banners are shown only once a user age above 0 is known.
    if (VantixService* vantix = GlobalDirector::Service<VantixService>(); vantix != nullptr && vantix->GetUserAge() > 0) {
        vantix->ShowBannerAds();
    }
    // An empty m_random is allowed: the state's constructor then falls back to DefaultRandom.
    flow->PushState(std::make_shared<FSCharacterSelect>(m_random));
}

} // namespace game
