#pragma once
// The salon's buttons: UIHairTool (a tool button that follows the tool service's current tool,
// sparkles and plays its select sound while its tool is current), the colour section's pickers
// (ColorPicker with its UIColorBottle) and the accessorise section's pickers. The sparkles and the
// current colour picker are shared by every button of one scene: they live in SalonUIShared, an
// entry of the World that the salon's director clears when its scene starts and ends, so nothing
// of one visit outlives its scene. The chosen colour itself is the colour tools'
// HairColourSelection, which the bottles write. Main thread only.

#include "hair/tools/ColorTool.h"
#include "hair/tools/HairTool.h"

#include "character/attachments/PlacedObjects.h"
#include "character/texture/Colour.h"
#include "flow/IFlowAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Transform;
class World;
} // namespace engine

namespace game {

class ColorPicker;
class FAHairSalonAddAccessory;
class ToolService;

// What the salon's buttons share within one scene.
struct SalonUIShared {
    engine::Ref<engine::SceneObject> m_toolSparkle;   // "Sparkle", under the current tool button
    engine::Ref<engine::SceneObject> m_colorSparkle;  // "ColorPickerSparkle", beside the current colour
    engine::Ref<ColorPicker> m_currentColor;  // the bottle whose gradient the brushes paint (HairColourSelection)

    static SalonUIShared& Get(engine::World& io_world);
    // Forgets everything (the scene's objects go with the scene).
    static void Reset(engine::World& io_world);
};

class UIHairTool final : public engine::Component {
public:
    static constexpr const char* k_paramToolActive = "toolActive";
    static constexpr const char* k_paramSubMenuActive = "subMenuActive";
    static constexpr const char* k_sparkleTemplate = "Prefabs/Particles/ToolSparkle_Particle";
    static constexpr const char* k_sparkleName = "Sparkle";
    // Shown while active when the button has no animator.
    static constexpr const char* k_selectedObject = "Selected";
    static constexpr float k_activeScale = 1.15f;

    HairTool::Tool hairTool = HairTool::Tool::NONE;   // serialised
    engine::Ref<engine::Animator> toolSubmenu;        // serialised, optional
    engine::Ref<engine::Animator> toolSubmenuBackground;
    static void DescribeFields(engine::FieldList<UIHairTool>& out_fields);

    bool IsActive() const { return m_active; }
    HairTool::Tool Tool() const { return hairTool; }
    // Whether the button's badge shows a lock (a padlock or the video icon).
    bool ShowsLock() const;
    // The badge and the locked-button action for the lock as the lock bank has it now.
    void RefreshLock();

    // The tool service's tool-button event: only for this button's tool.
    void SetActive(HairTool::Tool in_tool, bool in_active, UISelectionType in_selectionType);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::SceneObject* EnsureSparkle();

    bool m_active = false;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::SceneObject> m_selected;
    ToolService* m_toolService = nullptr;  // the scene director's; the handler goes with the button
    int m_handlerId = 0;
    bool m_lockSet = false;
};

class UIColorBottle final : public engine::Component {
public:
    static constexpr int k_colorIndex = 4;
    static constexpr int k_colorGradientIndex = 5;
    static constexpr const char* k_template = "Prefabs/UI/UIColorBottle";

    engine::Ref<engine::Image> m_color;          // serialised, optional
    engine::Ref<engine::Image> m_colorGradient;  // serialised, optional
    static void DescribeFields(engine::FieldList<UIColorBottle>& out_fields);

    void SetGradient(const std::vector<Colour>& in_colors);
    void CopyGradient(const UIColorBottle& in_other) { SetGradient(in_other.m_colors); }
    // A new bottle of the template with these colours, sized to the container; the caller parents it.
    static engine::RectTransform* CreateGraphic(engine::RectTransform& in_container, const std::vector<Colour>& in_colors);
    engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) const { return CreateGraphic(in_container, m_colors); }

private:
    std::vector<Colour> m_colors;
};

class ColorPicker final : public engine::Component, public IFlowActionMono {
public:
    static constexpr const char* k_defaultColor = "Red";
    static constexpr const char* k_sparkleTemplate = "Prefabs/Particles/ToolSparkleLight_Particle";
    static constexpr const char* k_sparkleName = "ColorPickerSparkle";
    static constexpr const char* k_selectedParam = "selected";
    static constexpr const char* k_selectSound = "SFX_Tool_Select_COLOR_SMALL";

    engine::Ref<UIColorBottle> m_colorBottle;  // serialised
    static void DescribeFields(engine::FieldList<ColorPicker>& out_fields);

    // Takes the gradient of that name from the colour bank and offers it to the colour tools (the
    // first bottle built is what they paint until one is tapped); "Red" becomes the active colour.
    void SetGradient(const std::string& in_name);
    const std::string& GetGradientName() const { return m_gradientName; }
    const std::vector<Colour>& Colors() const { return m_colors; }
    void SetAsActiveColour();
    FlowActionResult Execute(FlowState& in_state) override;
    engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) const;

    // The colour tools' calls: the current picker's mark off (deactivated) and on (activated).
    static void DisableSelection(engine::World& io_world);
    static void Activate(engine::World& io_world);
    static void SetupSparkle(engine::World& io_world, engine::Transform& in_parent);

protected:
    void OnCreate() override;

private:
    void SetSelected(bool in_selected);
    // The gradient as the brushes take it: eight colours, the last one repeated past its end.
    HairColourSelection::Colours BrushColours() const;

    engine::Ref<engine::Animator> m_toolAni;
    engine::Ref<engine::SceneObject> m_selectedMark;
    std::string m_gradientName;
    std::vector<Colour> m_colors;
    int m_layers = 1;
};

class UIHairSalonAccessoryPicker final : public engine::Component {
public:
    static constexpr const char* k_lockCategory = "HairAccessories";
    static void DescribeFields(engine::FieldList<UIHairSalonAccessoryPicker>& out_fields);
    void SetAccessory(const Accessory::Data& in_data);
};

} // namespace game
