#pragma once
// The salon's flow: FSHairSalon, the activity's global state, and the six section states that
// take turns on the main layer (one panel of tool buttons each). The salon state is busy while
// the active section is busy or covered, and becomes ready again once the section it asked for
// is active. Held by the salon's director and the flow service; main thread only.

#include "hair/tools/HairTool.h"

#include "character/attachments/PlacedObjects.h"

#include "progress/activity/FSActivity.h"

#include "engine/serial/EnumNames.h"

#include <array>
#include <memory>

namespace engine { class World; }

namespace game {

class CharacterAnimationService;
class ParallaxService;
class UIHairSalon;
class UIHairSalonSubScene;

class FSHairSalonToolBase;

class FSHairSalon final : public FSActivity {
public:
    // The value of a section is also its position on the table (0 leftmost).
    enum class Section { NONE = -1, ACCESSORIZE = 0, STYLE = 1, CUT = 2, DESIGN = 3, COLOR = 4, WASH = 5, COUNT = 6 };
    static constexpr const char* k_name = "HairSalon";
    static constexpr Section k_initialSection = Section::CUT;
    static constexpr const char* k_sectionOpenEvent = "RV_Decoration_Category_Open";
    static constexpr const char* k_sceneName = "Salon";

    FSHairSalon(CharacterAnimationService* in_animations, ParallaxService* in_parallax);
    ~FSHairSalon() override;

    Section CurrentSection() const { return m_currentSection; }
    // Changes to the section's state (pushed over the decoy the first time) and goes BUSY until
    // it is active; nothing for the current section. Asked while the flow is still moving, the
    // change is made as soon as the flow is ready (the last request wins).
    void SetSection(Section in_section, UISelectionType in_selectionType);
    Section GetRequestedSection() const { return m_requestedSection; }
    FSHairSalonToolBase* GetSectionState(Section in_section) const;
    // "validate" (the filled validate button) leads on to her next requested activity, or the
    // lobby when none is left; "finish" (back to the lobby) and the rest as the activity base.
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    // Writes the customer with her hair and attachments, then the game; logs and does nothing
    // without an active customer.
    void SaveCustomer() override;
    // The same, answering false when there was no customer to save.
    static bool SaveActiveCustomer();

    FlowStateType GetFlowStateType() const override { return FlowStateType::HAIR_SALON; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::GLOBAL; }

    // The salon state registered for this scene, or null.
    static FSHairSalon* Find();

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void StartActiveState() override;
    void UpdateBusyState() override;
    void UniversalUpdate() override;

private:
    void ApplyRequestedSection();

    CharacterAnimationService* m_animations = nullptr;
    ParallaxService* m_parallax = nullptr;
    engine::Ref<UIHairSalon> m_hairSalonUI;
    Section m_currentSection = Section::NONE;
    Section m_requestedSection = Section::NONE;
    UISelectionType m_requestedSelectionType = UISelectionType::AUTO;
    std::array<std::shared_ptr<FSHairSalonToolBase>, static_cast<int>(Section::COUNT)> m_sectionStates;
};

// Base of the six section states: "finish" goes to the activity, the back key asks whether to
// return to the lobby, and the salon state follows this state's readiness.
class FSHairSalonToolBase : public FlowState {
public:
    FSHairSalon::Section GetSection() const { return m_section; }
    UIHairSalonSubScene* GetPanel() const;

    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }

protected:
    // Finds the section's panel in the scene (null when it has none).
    using PanelFinder = UIHairSalonSubScene* (*)(engine::World& in_world);
    FSHairSalonToolBase(const char* in_name, FSHairSalon::Section in_section, PanelFinder in_findPanel);

    // The panel becomes this state's UI, initialised with it.
    bool AcquireUIFromScene() override;
    void StartActiveState() override;
    void StartBackgroundingState() override;
    void StartForegroundingState() override;
    void StartBusyState() override;

private:
    void SetSalonReady(bool in_ready);

    FSHairSalon::Section m_section;
    PanelFinder m_findPanel;
    engine::Ref<UIHairSalonSubScene> m_panel;
};

#define MAKEOVER_SALON_SECTION_STATE(Class, Name, SectionValue, TypeValue)                  \
    class Class final : public FSHairSalonToolBase {                                         \
    public:                                                                                  \
        static constexpr const char* k_name = Name;                                         \
        Class();                                                                             \
        FlowStateType GetFlowStateType() const override { return FlowStateType::TypeValue; } \
    };

MAKEOVER_SALON_SECTION_STATE(FSHairSalonStyle, "HairSalon-Style", STYLE, HAIR_SALON_STYLE)
MAKEOVER_SALON_SECTION_STATE(FSHairSalonCut, "HairSalon-Cut", CUT, HAIR_SALON_CUT)
MAKEOVER_SALON_SECTION_STATE(FSHairSalonDesign, "HairSalon-Design", DESIGN, HAIR_SALON_DESIGN)
MAKEOVER_SALON_SECTION_STATE(FSHairSalonColor, "HairSalon-Color", COLOR, HAIR_SALON_COLOR)
MAKEOVER_SALON_SECTION_STATE(FSHairSalonWash, "HairSalon-Wash", WASH, HAIR_SALON_WASH)
#undef MAKEOVER_SALON_SECTION_STATE

class FSHairSalonAccessorize final : public FSHairSalonToolBase {
public:
    static constexpr const char* k_name = "HairSalon-Accessorize";
    FSHairSalonAccessorize();
    FlowStateType GetFlowStateType() const override { return FlowStateType::HAIR_SALON_ACCESSORIZE; }
    // A new accessory of the record on the customer's hair (or head); false at ten accessories
    // or when the scene has no customer to place it on.
    bool CreateAccessory(const Accessory::Data& in_record);
};

} // namespace game

ENGINE_ENUM_NAMES(game::FSHairSalon::Section, NONE, ACCESSORIZE, STYLE, CUT, DESIGN, COLOR, WASH);
