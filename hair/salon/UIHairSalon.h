#pragma once
// The salon's screens: UIHairSalon, the activity screen that pans the table to the cut section
// and lets the customer walk in, and one panel per section (UIHairSalonSubScene and its
// subclasses) holding the section's tool buttons; a panel selects its default tool when it opens
// and remembers the last tool used when it closes. The colour panel builds its bottles from the
// "Hair" palette, the accessorise panel its pickers from the accessory bank (and rolls the
// photobooth backdrop down while it is presented). Panels belong to the
// section states (FSHairSalon.h); main thread only.

#include "flow/IFlowAction.h"
#include "hair/tools/HairTool.h"
#include "progress/activity/UIActivity.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace game {

class CharacterAnimationService;
class ParallaxService;
class UIHairTool;

class UIHairSalon final : public UIActivity {
public:
    enum class AnimState { NONE = 0, PANNING = 1, CUSTOMER_INTRO = 2 };
    static constexpr const char* k_name = "UIHairSalon";
    static constexpr float k_introDuration = 2.0f;
    static constexpr float k_panDuration = 0.6f;
    static constexpr const char* k_containerName = "UI";

    static void DescribeFields(engine::FieldList<UIHairSalon>& out_fields);

    void Setup(CharacterAnimationService* in_animations, ParallaxService* in_parallax);
    AnimState GetAnimState() const { return m_animState; }

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;

private:
    CharacterAnimationService* m_animService = nullptr;  // scene services, owned by the director
    ParallaxService* m_parallaxService = nullptr;
    float m_animStateCountdownTimer = 0.0f;
    AnimState m_animState = AnimState::NONE;
};

class UIHairSalonSubScene : public UIBase {
public:
    engine::Ref<UIHairTool> DefaultHairTool;  // serialised; then the last tool used
    static void DescribeFields(engine::FieldList<UIHairSalonSubScene>& out_fields);

    const std::vector<engine::Ref<UIHairTool>>& GetHairTools() const { return m_hairTools; }
    // The tool the panel selects when it opens: none while every button shows a lock.
    UIHairTool* GetDefaultTool() const { return m_defaultTool.Get(); }

protected:
    void StartInitializationState() override;
    void UpdateInitializationState() override;
    void UpdatePresentingState() override;
    void StartPresentedState() override;
    void StartDeactivatedState() override;
    void UpdateDismissingState() override;
    virtual void DoCategorySetup() {}
    virtual void DoCategoryRefresh() {}

private:
    std::vector<engine::Ref<UIHairTool>> m_hairTools;
    engine::Ref<UIHairTool> m_defaultTool;
};

#define MAKEOVER_SALON_PANEL(Class, Name)                                       \
    class Class final : public UIHairSalonSubScene {                            \
    public:                                                                     \
        static constexpr const char* k_name = Name;                             \
        static void DescribeFields(engine::FieldList<Class>& out_fields);       \
    };

MAKEOVER_SALON_PANEL(UIHairSalonCut, "UIHairSalon-Cut")
MAKEOVER_SALON_PANEL(UIHairSalonDesign, "UIHairSalon-Design")
MAKEOVER_SALON_PANEL(UIHairSalonStyle, "UIHairSalon-Style")
MAKEOVER_SALON_PANEL(UIHairSalonWash, "UIHairSalon-Wash")
#undef MAKEOVER_SALON_PANEL

// The icon sort of the item panels (locked-by-video items between free ones, promoted first).
inline constexpr int k_salonIconSortPattern[] = {-7, 0, 5};

class UIHairSalonColor final : public UIHairSalonSubScene {
public:
    static constexpr const char* k_name = "UIHairSalon-Color";
    static constexpr const char* k_hairColourLockPrefix = "HairColour_";
    static constexpr const char* k_pickerTemplate = "Prefabs/UI/ColorPicker";
    static constexpr const char* k_palette = "Hair";
    static void DescribeFields(engine::FieldList<UIHairSalonColor>& out_fields);

    const std::vector<engine::Ref<engine::SceneObject>>& GetColorPickers() const { return m_colorPickers; }

protected:
    // The palette's bottles, then the bottles the event gives (its colour-bottle rewards, each
    // behind its own reward lock), each hidden while its lock is a locked GENERIC one.
    void DoCategorySetup() override;
    void DoCategoryRefresh() override;

private:
    // A bottle of that gradient behind that lock; false when the template is missing.
    bool AddPicker(engine::SceneObject& io_container, const std::string& in_gradient, const std::string& in_lockName, bool& io_reported);

    std::vector<engine::Ref<engine::SceneObject>> m_colorPickers;
    std::vector<std::string> m_pickerLocks;  // the lock of each m_colorPickers entry
};

class UIHairSalonAccessorize final : public UIHairSalonSubScene {
public:
    static constexpr const char* k_name = "UIHairSalon-Accessorize";
    static constexpr const char* k_pickerTemplate = "Prefabs/Accessories/UIAccessoryPicker";
    static void DescribeFields(engine::FieldList<UIHairSalonAccessorize>& out_fields);

protected:
    void DoCategorySetup() override;
    void StartPresentedState() override;
    void UpdateDismissingState() override;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UIHairSalon::AnimState, NONE, PANNING, CUSTOMER_INTRO);
