/*
 * Runs the salon's tool buttons, colour bottles and accessory pickers. A tool button subscribes to
 * the ToolService once the scene's director is ready and then shows the changes the service
 * reports for its tool. A colour picker loads its gradient, offers it to the ColorTool and becomes
 * the current colour when its flow action runs. The two sparkles and the current picker are shared
 * through SalonUIShared in the world's context, so buttons and pickers hand them on to one
 * another. An accessory picker is filled in once from its data.
 */
#include "hair/salon/UIHairTool.h"

#include "hair/salon/SalonFlowActions.h"
#include "hair/tools/ToolService.h"

#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "flow/Interleaver.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/data/UISpriteSetter.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/banks/LockBank.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/locks/UILockedButtonStatusController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char* k_sceneName = "Salon";

// Puts the shared sparkle under in_parent as its last child, at rest, shown.
void PlaceSparkle(engine::SceneObject& io_sparkle, engine::Transform& in_parent) {
    // The sparkle moves from parent to parent, so position and scale are reset after the move;
    // otherwise it would carry over what it had under the last one.
    io_sparkle.GetTransform().SetParent(&in_parent, false);
    io_sparkle.GetTransform().SetAsLastSibling();
    io_sparkle.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    io_sparkle.GetTransform().SetLocalScale(glm::vec3(1.0f));
    io_sparkle.SetActive(true);
}

// The shared sparkle of that name, made from its template on first use; null when it cannot be.
engine::SceneObject* SharedSparkle(engine::Ref<engine::SceneObject>& io_slot, const char* in_template, const char* in_name) {
    // A sparkle can be destroyed together with the button or picker it sits under; the slot then
    // gives null and the next call builds a new one.
    if (engine::SceneObject* live = io_slot.Get()) return live;
    engine::SceneObject* sparkle = SceneObjectUtils::InstantiateFromTemplatePath(in_template, true);
    if (sparkle == nullptr) return nullptr;
    sparkle->SetName(in_name);
    sparkle->SetActive(false);
    io_slot = sparkle;
    return sparkle;
}

// The scene director's tool service when it is still the one in_service points at.
bool IsLiveToolService(const ToolService* in_service) {
    // Compares addresses and does not look into in_service, which may already be gone when the
    // scene is torn down.
    LocalDirector* director = LocalDirector::GetInstance();
    return in_service != nullptr && director != nullptr && director->GetService<ToolService>() == in_service;
}

void PlaySound(std::string_view in_id) {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(in_id);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared state

SalonUIShared& SalonUIShared::Get(engine::World& io_world) { return io_world.GetContext().Get<SalonUIShared>(); }

// Empties the slots: the next SharedSparkle call builds a new sparkle, and ColorPicker::Activate
// does nothing until a picker is current again.
void SalonUIShared::Reset(engine::World& io_world) { io_world.GetContext().Get<SalonUIShared>() = SalonUIShared{}; }

// ---------------------------------------------------------------------------------------------
// Tool button

void UIHairTool::DescribeFields(engine::FieldList<UIHairTool>& out_fields) {
    out_fields.Add("hairTool", &UIHairTool::hairTool);
    out_fields.Add("toolSubmenu", &UIHairTool::toolSubmenu);
    out_fields.Add("toolSubmenuBackground", &UIHairTool::toolSubmenuBackground);
}

// With a status badge the answer is what RefreshLock last left there, so call that first; without
// one the LockBank is asked directly. A badge in a state other than GENERIC or VIDEO counts as
// unlocked.
bool UIHairTool::ShowsLock() const {
    const UIButtonStatus* status = GetObject().GetComponentInChildren<UIButtonStatus>(true);
    if (status == nullptr) return LockBank::GetInstance().IsLocked(HairTool::GetLockNameForTool(hairTool));
    return status->GetLock() == UIButtonStatus::LockType::GENERIC || status->GetLock() == UIButtonStatus::LockType::VIDEO;
}

// Uses nothing that OnFirstFrame caches, so a panel can call it earlier, while it picks its
// default tool; m_lockSet then keeps OnFirstFrame from doing the work again. The tool's lock name
// also serves as its item category.
void UIHairTool::RefreshLock() {
    const std::string lockName = HairTool::GetLockNameForTool(hairTool);
    if (FALockedButtonController* locked = GetObject().GetComponent<FALockedButtonController>()) {
        locked->m_lockName = lockName;
        locked->m_itemCategory = lockName;
    }
    if (UILockedButtonStatusController* badge = GetObject().GetComponent<UILockedButtonStatusController>()) badge->SetLockName(lockName, lockName);
    if (UIButtonStatus* status = GetObject().GetComponentInChildren<UIButtonStatus>(true)) status->RefreshLockStatus(lockName);
    m_lockSet = true;
}

void UIHairTool::OnFirstFrame() {
    m_canvasGroup = GetObject().GetComponent<engine::CanvasGroup>();
    m_animator = GetObject().GetComponentInChildren<engine::Animator>(true);
    m_selected = SceneObjectUtils::FindChildByName(GetObject(), k_selectedObject);
    if (!m_lockSet) RefreshLock();
    m_active = false;
    if (engine::SceneObject* selected = m_selected.Get()) selected->SetActive(false);
    EnsureSparkle();
}

engine::SceneObject* UIHairTool::EnsureSparkle() {
    return SharedSparkle(SalonUIShared::Get(GetWorld()).m_toolSparkle, k_sparkleTemplate, k_sparkleName);
}

// Tries again each frame until the director is ready and has a ToolService; after that the first
// line returns at once, so the handler is added only once.
void UIHairTool::OnFrame() {
    if (m_toolService != nullptr) return;
    LocalDirector* director = LocalDirector::GetInstance();
    if (director == nullptr || !director->IsReady()) return;
    m_toolService = director->GetService<ToolService>();
    if (m_toolService == nullptr) return;
    // The handler captures this, so its id is kept for OnDestroyed to remove it before the button
    // goes.
    m_handlerId = m_toolService->AddToolUIActiveChangedHandler(
        [this](HairTool::Tool in_tool, bool in_active, UISelectionType in_type) { SetActive(in_tool, in_active, in_type); });
}

void UIHairTool::SetActive(HairTool::Tool in_tool, bool in_active, UISelectionType in_selectionType) {
    if (in_tool != hairTool) return;
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) {
        // An active button cannot be pressed again, but for the background's, which cycles.
        group->m_blocksRaycasts = !in_active || hairTool == HairTool::Tool::BACKGROUND;
    }
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(k_paramToolActive, in_active);
    if (engine::Animator* submenu = toolSubmenu.Get()) {
        submenu->SetBool(k_paramSubMenuActive, in_active);
        const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
        // Opening a sub menu is logged, closing it is not. For BACKGROUND chosen by hand the event
        // carries "Manually" and "Salon_BACKGROUND"; a tool the panel selects itself goes out as
        // "Automatically".
        if (in_active && hooks != nullptr && hooks->m_logEventPair) {
            hooks->m_logEventPair("RV_Decoration_Category_Open", in_selectionType == UISelectionType::MANUAL ? "Manually" : "Automatically",
                                  std::string(k_sceneName) + "_" + std::string(engine::EnumToName(hairTool)));
        }
    }
    if (engine::Animator* background = toolSubmenuBackground.Get()) background->SetBool(k_paramSubMenuActive, in_active);
    if (engine::SceneObject* selected = m_selected.Get()) selected->SetActive(in_active);
    // Without an animator the button grows a little while its tool is in hand.
    if (m_animator.Get() == nullptr) GetTransform().SetLocalScale(glm::vec3(in_active ? k_activeScale : 1.0f));
    engine::SceneObject* sparkle = EnsureSparkle();
    if (in_active) {
        if (sparkle != nullptr) {
            engine::Transform& parent = m_animator.Get() != nullptr ? m_animator.Get()->GetTransform() : GetTransform();
            PlaceSparkle(*sparkle, parent);
        }
        PlaySound("SFX_Tool_Select_" + std::string(engine::EnumToName(hairTool)));
    } else if (sparkle != nullptr && sparkle->GetTransform().GetParent() == &GetTransform()) {
        // Hidden only while it still sits directly under this button: the newly active button may
        // have taken it already, and hiding it then would put out that button's sparkle.
        sparkle->SetActive(false);
    }
    m_active = in_active;
}

// Does nothing to the service when the button never subscribed or the director no longer has that
// service.
void UIHairTool::OnDestroyed() {
    if (IsLiveToolService(m_toolService)) m_toolService->RemoveToolUIActiveChangedHandler(m_handlerId);
    m_toolService = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Colour bottle

void UIColorBottle::DescribeFields(engine::FieldList<UIColorBottle>& out_fields) {
    out_fields.Add("m_color", &UIColorBottle::m_color);
    out_fields.Add("m_colorGradient", &UIColorBottle::m_colorGradient);
}

// Each image is coloured only when the list reaches its index, so a short list can leave one image
// as it was and an empty list leaves both.
void UIColorBottle::SetGradient(const std::vector<Colour>& in_colors) {
    m_colors = in_colors;
    if (engine::Image* image = m_color.Get(); image != nullptr && in_colors.size() > k_colorIndex) image->SetColor(in_colors[k_colorIndex]);
    if (engine::Image* image = m_colorGradient.Get(); image != nullptr && in_colors.size() > k_colorGradientIndex) {
        image->SetColor(in_colors[k_colorGradientIndex]);
    }
}

// The container is only measured here: the copy takes its size but is not put under it, which is
// left to the caller.
engine::RectTransform* UIColorBottle::CreateGraphic(engine::RectTransform& in_container, const std::vector<Colour>& in_colors) {
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_template, false);
    if (object == nullptr) return nullptr;
    if (UIColorBottle* bottle = object->GetComponent<UIColorBottle>()) bottle->SetGradient(in_colors);
    auto* rect = dynamic_cast<engine::RectTransform*>(&object->GetTransform());
    if (rect != nullptr) rect->SetSizeDelta(in_container.GetRect().m_size);
    return rect;
}

// ---------------------------------------------------------------------------------------------
// Colour picker

void ColorPicker::DescribeFields(engine::FieldList<ColorPicker>& out_fields) { out_fields.Add("m_colorBottle", &ColorPicker::m_colorBottle); }

void ColorPicker::OnCreate() {
    engine::SceneObject* parent = GetObject().GetParent();
    // The animator is looked for on the parent object, not on the picker's own.
    m_toolAni = parent != nullptr ? parent->GetComponent<engine::Animator>() : nullptr;
    m_selectedMark = SceneObjectUtils::FindChildByName(GetObject(), UIHairTool::k_selectedObject);
    if (engine::SceneObject* mark = m_selectedMark.Get()) mark->SetActive(false);
    // Made here, hidden, because SetupSparkle only moves a sparkle that already exists.
    SharedSparkle(SalonUIShared::Get(GetWorld()).m_colorSparkle, k_sparkleTemplate, k_sparkleName);
}

void ColorPicker::SetGradient(const std::string& in_name) {
    m_gradientName = in_name;
    // The old colours go first, so a name the bank does not know leaves an empty list with one
    // layer: nothing is offered to the ColorTool, and the last gradient's colours do not linger.
    m_colors.clear();
    m_layers = 1;
    if (const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(in_name)) {
        const std::span<Colour> colours = gradient->Colors();
        m_colors.assign(colours.begin(), colours.end());
        m_layers = gradient->Size;
    } else {
        engine::Log::Warning("ColorPicker::SetGradient", "no colour gradient '{}'; the bottle stays plain", in_name);
    }
    if (UIColorBottle* bottle = m_colorBottle.Get()) bottle->SetGradient(m_colors);
    if (!m_colors.empty()) ColorTool::OfferPickerColor(BrushColours(), m_layers);
    // The default becomes the current colour without its mark; SetSelected(true) is left to
    // Activate, which the colour panel installs as the hook that shows the selection.
    if (in_name == k_defaultColor) SetAsActiveColour();
}

// Fits a list of any length to the size the brush takes. All entries start as the last colour and
// the first ones are then overwritten: with room for four, colours A and B would give A, B, B, B,
// and a fifth colour would be cut off. An empty list gives Colour(1.0f) throughout.
HairColourSelection::Colours ColorPicker::BrushColours() const {
    HairColourSelection::Colours colours;
    colours.fill(m_colors.empty() ? Colour(1.0f) : m_colors.back());
    std::copy_n(m_colors.begin(), std::min(m_colors.size(), colours.size()), colours.begin());
    return colours;
}

void ColorPicker::SetSelected(bool in_selected) {
    if (engine::Animator* animator = m_toolAni.Get()) animator->SetBool(k_selectedParam, in_selected);
    if (engine::SceneObject* mark = m_selectedMark.Get()) mark->SetActive(in_selected);
}

void ColorPicker::SetAsActiveColour() {
    // Has to run before m_currentColor changes; the other way round it would act on the new picker
    // and leave the old one marked.
    DisableSelection(GetWorld());
    SalonUIShared::Get(GetWorld()).m_currentColor = this;
    // A picker without colours still becomes current, but the brush colour is not changed.
    if (!m_colors.empty()) ColorTool::SetColor(BrushColours(), m_layers);
}

// Hides the mark and the sparkle but leaves m_currentColor alone, so Activate can show the same
// choice again later.
void ColorPicker::DisableSelection(engine::World& io_world) {
    SalonUIShared& shared = SalonUIShared::Get(io_world);
    if (ColorPicker* current = shared.m_currentColor.Get()) current->SetSelected(false);
    if (engine::SceneObject* sparkle = shared.m_colorSparkle.Get()) sparkle->SetActive(false);
}

// Brings back the mark and the sparkle of the current picker; does nothing before one has been
// chosen or once it has been destroyed.
void ColorPicker::Activate(engine::World& io_world) {
    SalonUIShared& shared = SalonUIShared::Get(io_world);
    ColorPicker* current = shared.m_currentColor.Get();
    if (current == nullptr) return;
    current->SetSelected(true);
    SetupSparkle(io_world, current->GetTransform());
}

void ColorPicker::SetupSparkle(engine::World& io_world, engine::Transform& in_parent) {
    if (engine::SceneObject* sparkle = SalonUIShared::Get(io_world).m_colorSparkle.Get()) PlaceSparkle(*sparkle, in_parent);
}

// SetSelected comes after SetAsActiveColour, which takes the mark off the current picker, and that
// may be this very one when the same bottle is chosen twice.
FlowActionResult ColorPicker::Execute(FlowState&) {
    SetAsActiveColour();
    SetSelected(true);
    // On the bottle itself: the bottles' container lays out its children, the sparkle would take a cell.
    SetupSparkle(GetWorld(), GetTransform());
    PlaySound(k_selectSound);
    return FlowActionResult::EXECUTED;
}

engine::RectTransform* ColorPicker::CreateGraphic(engine::RectTransform& in_container) const {
    return UIColorBottle::CreateGraphic(in_container, m_colors);
}

// ---------------------------------------------------------------------------------------------
// Accessory picker

void UIHairSalonAccessoryPicker::DescribeFields(engine::FieldList<UIHairSalonAccessoryPicker>&) {}

// The sprite name is the accessory's key throughout: a sprite "bow" gives an object "Picker-bow"
// and the lock name and sort identifier "bow". Components the template lacks are skipped.
void UIHairSalonAccessoryPicker::SetAccessory(const Accessory::Data& in_data) {
    GetObject().SetName("Picker-" + in_data.sprite);
    if (FAHairSalonAddAccessory* action = GetObject().GetComponent<FAHairSalonAddAccessory>()) action->SetAccessory(in_data);
    if (UISpriteSetter* setter = GetObject().GetComponentInChildren<UISpriteSetter>(true)) setter->SetSprite(in_data.sprite);
    if (UILockedButtonStatusController* badge = GetObject().GetComponent<UILockedButtonStatusController>()) {
        badge->SetLockName(in_data.sprite, k_lockCategory);
    }
    if (FALockedButtonController* locked = GetObject().GetComponent<FALockedButtonController>()) {
        locked->m_lockName = in_data.sprite;
        locked->m_itemCategory = k_lockCategory;
    }
    const LockBank::LockType type = LockBank::GetInstance().GetLockType(in_data.sprite);
    // The panel sorts its pickers once they are all made, so the tag must hold its type and
    // identifier by then.
    if (InterleaverSortType* sort = GetObject().GetComponent<InterleaverSortType>()) {
        sort->Identifier = in_data.sprite;
        sort->Type = static_cast<int>(type);
    }
    if (type == LockBank::LockType::REWARDVIDEO) LockBank::GetInstance().SetTempCategory(in_data.sprite, "HairSalonAccessory");
}

} // namespace game
