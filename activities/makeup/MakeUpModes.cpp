/*
 * Keeps one make-up mode running and routes taps, tabs and finger events to it. Menu buttons come
 * in through ApplyMakeUpItem and tabs through HandleTabMessage; both end in ChangeActivity, which
 * stops the old mode, starts the new one and hands it the item its menu shows as selected.
 * m_currentActivity is a plain pointer into m_activities, so that list must not change while a
 * mode is current. m_inputDown records whether the current mode still waits for an up, and the
 * tabs are switched off while the finger paints.
 */
#include "activities/makeup/MakeUpModes.h"

#include "activities/makeup/MakeUpActivityComposites.h"
#include "activities/makeup/MakeUpActivityStickers.h"
#include "activities/makeup/MakeUpAvatar.h"

#include <algorithm>

namespace game {

using Regions = CharacterMakeUp::Regions;
using Type = MakeUpActivityType;

namespace {

// Each call generates a new square brush, so two modes with the same numbers still do not share
// one. The radii are in the same pixels as the size: 64 with a soft radius of 32 reaches just to
// the edge.
std::shared_ptr<const TextureRegion::Brush> RoundBrush(int in_size, float in_hardRadius, float in_softRadius) {
    return std::make_shared<const TextureRegion::Brush>(
        TextureRegion::GenerateRoundBrush(in_size, in_size, in_hardRadius, in_softRadius, 1.0f, 1.0f, false));
}

} // namespace

MakeUpModes::MakeUpModes(std::vector<std::unique_ptr<IMakeUpActivity>> in_activities) : m_activities(std::move(in_activities)) {}

// The modes keep references to the avatar and the feedback, so both must outlive the returned
// list. Within a setup, regions and slots are paired by position: the first region is drawn by the
// first slot. The list order counts as well, since ChangeActivity takes the first mode that
// supports a type.
std::vector<std::unique_ptr<IMakeUpActivity>> MakeUpModes::CreateActivities(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback) {
    const Characters character = in_avatar.GetCharacterType();
    std::vector<std::unique_ptr<IMakeUpActivity>> activities;
    activities.push_back(std::make_unique<MakeUpActivityRevealPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{Type::EYELASHES, {Regions::EYELASH_LEFT, Regions::EYELASH_RIGHT}, {"eyelash_left", "eyelash_right"},
                            RoundBrush(80, 40.0f, 40.0f), "MakeUp_EYELASHES", k_eyesOpenSectionAnims,
                            CharacterMakeUp::GetEyelashName(character), true}));
    activities.push_back(std::make_unique<MakeUpActivityEyeliner>(in_avatar, in_feedback, RoundBrush(60, 2.0f, 30.0f)));
    activities.push_back(std::make_unique<MakeUpActivityColourPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{Type::LIPSTICK_COLOUR, {Regions::LIP_TOP, Regions::LIP_BOTTOM}, {"lip_top", "lip_bottom"},
                            RoundBrush(64, 10.0f, 32.0f), "MakeUp_LIPS", k_eyesOpenSectionAnims,
                            CharacterMakeUp::GetLipGradientName(character), true}));
    // Works on the same two lip regions and under the same "MakeUp_LIPS" key as the lip colour,
    // but passes an empty string where the colour mode passes the character's own gradient name.
    activities.push_back(std::make_unique<MakeUpActivityPatternPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{Type::LIPSTICK_PATTERN, {Regions::LIP_TOP, Regions::LIP_BOTTOM}, {"lip_top", "lip_bottom"},
                            RoundBrush(64, 10.0f, 32.0f), "MakeUp_LIPS", k_eyesOpenSectionAnims, "", true}));
    activities.push_back(std::make_unique<MakeUpActivityColourPainting>(
        in_avatar, in_feedback,
        MakeUpPaintingSetup{Type::EYEBROWS, {Regions::EYEBROW_LEFT, Regions::EYEBROW_RIGHT}, {"eyebrow_left", "eyebrow_right"},
                            RoundBrush(64, 10.0f, 32.0f), "MakeUp_EYEBROWS", k_eyesOpenSectionAnims,
                            CharacterMakeUp::GetBrowGradientName(character), true}));
    activities.push_back(std::make_unique<MakeUpActivityEyeshadow>(in_avatar, in_feedback, RoundBrush(60, 2.0f, 30.0f)));
    activities.push_back(std::make_unique<MakeUpActivityTextureSwap>(in_avatar, in_feedback));
    activities.push_back(std::make_unique<MakeUpActivityStickers>(in_avatar, in_feedback));
    return activities;
}

MakeUpActivityType MakeUpModes::ParseActivity(std::string_view in_activity) {
    struct Entry { std::string_view m_message; Type m_type; };
    static constexpr Entry k_entries[] = {{"eyeshadow", Type::EYESHADOW}, {"eyelashes", Type::EYELASHES}, {"eyeliner", Type::EYELINER},
                                          {"contacts", Type::CONTACTS},   {"eyebrows", Type::EYEBROWS},   {"lipstick", Type::LIPSTICK_COLOUR},
                                          {"stickers", Type::STICKERS}};
    for (const Entry& entry : k_entries) {
        if (entry.m_message == in_activity) return entry.m_type;
    }
    // HandleTabMessage cannot get here, because each of its seven accepted messages has a row
    // above. The fallback serves other callers.
    return Type::EYELASHES;
}

// The tabs come back on too: the finger's own up is not heard once a modal is on top.
void MakeUpModes::LiftFinger() {
    if (!m_inputDown) return;
    // Cleared before the calls below, so that a second LiftFinger or a StopCurrentActivity does
    // not lift the same finger again.
    m_inputDown = false;
    if (IMakeUpMenus* menus = Menus()) menus->EnableActivityNavigation(true);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputUp();
}

// Leaves no current mode. A held finger is lifted before OnStop, so the mode can end its stroke,
// with its sound and animation, while it is still running. Unlike LiftFinger this does not touch
// the tabs; they come back on when the finger's real up reaches OnInputUp.
void MakeUpModes::StopCurrentActivity() {
    if (m_currentActivity == nullptr) return;
    if (m_inputDown) {
        m_inputDown = false;
        m_currentActivity->OnInputUp();
    }
    m_currentActivity->OnStop();
    m_currentActivity = nullptr;
}

void MakeUpModes::ReapplySelection() {
    IMakeUpMenus* menus = Menus();
    if (m_currentActivity == nullptr || menus == nullptr) return;
    if (std::optional<std::string> selected = menus->FilterFirstSelectedItemsByActivity(m_currentActivityType)) {
        // The item was chosen earlier, so it is passed with lock type NONE and marked as
        // automatic, which keeps the painting modes from reporting it to the tutorial as a new
        // choice.
        m_currentActivity->OnItemSelected(*selected, LockBank::LockType::NONE, true);
    }
}

void MakeUpModes::ChangeActivity(MakeUpActivityType in_type) {
    // The null test is needed because m_currentActivityType starts as EYESHADOW: comparing types
    // alone would make the very first switch to eye shadow do nothing.
    if (m_currentActivity != nullptr && in_type == m_currentActivityType) return;
    StopCurrentActivity();
    const auto serves = [in_type](const std::unique_ptr<IMakeUpActivity>& in_activity) { return in_activity->SupportsActivityType(in_type); };
    const auto found = std::find_if(m_activities.begin(), m_activities.end(), serves);
    // With no mode for the type, the old one has already been stopped and nothing is current
    // afterwards.
    if (found == m_activities.end()) return;
    m_currentActivity = found->get();
    m_currentActivityType = in_type;
    // The order is fixed: the type is set first because ReapplySelection asks the menus by it, and
    // OnStart runs before the item arrives so that the mode receives it while started.
    m_currentActivity->OnStart();
    ReapplySelection();
}

FlowActionResult MakeUpModes::ApplyMakeUpItem(MakeUpActivityType in_type, const std::string& in_id, LockBank::LockType in_lockedByType) {
    // A mode may support several types. If the current one already does, it is not restarted and
    // m_currentActivityType keeps its value. After a real switch the mode first gets its menu's
    // old selection and then, below, the tapped item, which therefore wins.
    if (m_currentActivity == nullptr || !m_currentActivity->SupportsActivityType(in_type)) ChangeActivity(in_type);
    if (m_currentActivity != nullptr) m_currentActivity->OnItemSelected(in_id, in_lockedByType, false);
    return FlowActionResult::EXECUTED;
}

FlowActionResult MakeUpModes::HandleTabMessage(std::string_view in_message, const std::vector<std::string>& in_appliedMakeUp) {
    if (std::find(k_activityMessages.begin(), k_activityMessages.end(), in_message) == k_activityMessages.end()) {
        return FlowActionResult::NO_ACTION;
    }
    // Has to come before ChangeActivity, which reads the menus' selection to choose the item for
    // the new mode.
    if (IMakeUpMenus* menus = Menus()) menus->SelectItems(in_appliedMakeUp);
    // The lipstick tab holds the colour and the pattern menus: re-opening it keeps the pattern on.
    const bool patternOn = m_currentActivity != nullptr && m_currentActivityType == Type::LIPSTICK_PATTERN;
    // With the pattern mode current, "lipstick" gives LIPSTICK_PATTERN, which that mode supports,
    // so nothing is switched. Coming from the eyebrows it gives LIPSTICK_COLOUR.
    const Type type = in_message == "lipstick" && patternOn ? Type::LIPSTICK_PATTERN : ParseActivity(in_message);
    if (m_currentActivity == nullptr || !m_currentActivity->SupportsActivityType(type)) ChangeActivity(type);
    return FlowActionResult::EXECUTED;
}

void MakeUpModes::OnActivated(const std::vector<std::string>& in_appliedMakeUp) {
    // The test is for a missing mode, not for a first call, so activation after
    // StopCurrentActivity also opens the eye shadow.
    if (m_currentActivity == nullptr) {
        if (IMakeUpMenus* menus = Menus()) menus->SelectItems(in_appliedMakeUp);
        ChangeActivity(Type::EYESHADOW);
        return;
    }
    IMakeUpMenus* menus = Menus();
    if (menus == nullptr) return;
    const std::optional<std::string> selected = menus->FilterFirstSelectedItemsByActivity(m_currentActivityType);
    if (!selected) return;
    // The selection may be an item that was tapped while locked and not unlocked in the modal; the
    // menu then goes back to the item before it.
    if (LockBank::GetInstance().IsLocked(*selected)) menus->TrySelectPreviousItemForTab();
    else m_currentActivity->OnItemSelected(*selected, LockBank::LockType::NONE, true);
}

void MakeUpModes::OnBackgrounded() { LiftFinger(); }

void MakeUpModes::OnInputDown(glm::vec2 in_screenPos) {
    m_inputDown = true;
    if (IMakeUpMenus* menus = Menus()) menus->EnableActivityNavigation(false);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputDown(in_screenPos);
}

void MakeUpModes::OnInputDragged(glm::vec2 in_screenPos) {
    if (m_currentActivity != nullptr) m_currentActivity->OnInputDragged(in_screenPos);
}

// Not guarded by m_inputDown: when LiftFinger or a mode switch has already lifted the finger, its
// real up still arrives here. A mode must therefore accept an up that has no down before it.
void MakeUpModes::OnInputUp() {
    m_inputDown = false;
    if (IMakeUpMenus* menus = Menus()) menus->EnableActivityNavigation(true);
    if (m_currentActivity != nullptr) m_currentActivity->OnInputUp();
}

void MakeUpModes::Update() {
    if (m_currentActivity != nullptr) m_currentActivity->OnUpdate();
}

} // namespace game
