#pragma once
// The character select scene "CharacterSelect": its director, its one screen FSCharacterSelect
// and the carousel view UICharacterSelect with the eight character templates. The carousel
// turns once at every presentation and stops on the default character: SEAMORA until selection
// is allowed (a customer served, the first-selection tutorial not running), else one drawn
// uniformly from the state's random source. Input is subscribed only while the state is active.
// Tapping the centre character chooses her. Lives with its scene; main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/states/FSGeneric.h"
#include "framework/core/LocalDirector.h"
#include "lobby/LobbyFlowHooks.h"
#include "lobby/select/CharacterCarousel.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Renderer;
class SceneObject;
class Text;
}

namespace game {

class Character;
class CharacterAvatar;

class UICharacterSelect final : public UIBMonoAnimated {
public:
    using State = CharacterCarousel::State;
    static constexpr float k_dragStartScreenFraction = 0.05f;

    std::vector<std::string> m_characterPrefabs;  // serialised: eight templates in enum order
    engine::Ref<engine::Text> m_nameText;         // serialised

    static void DescribeFields(engine::FieldList<UICharacterSelect>& out_fields);

    // Instantiates the eight characters (once) and places them with in_default in the centre.
    void Setup(Characters in_default);
    void SpinCarouselFull() { m_carousel.SpinCarouselFull(); }
    void StartSnapping() { m_carousel.StartSnapping(); }
    void OnInputDown(float in_x, float in_y);
    void OnInputDragged(float in_x, float in_y);
    void OnInputUp(float in_x, float in_y);
    void UpdateUniversal();
    Characters GetSelectableCharacter() const { return m_carousel.GetSelectableCharacter(); }
    State GetState() const { return m_carousel.GetState(); }
    void MoveCarousel(float in_moveBy);
    const CharacterCarousel& GetCarousel() const { return m_carousel; }
    engine::SceneObject* GetCharacterObject(Characters in_character) const;
    // Whether drags and side taps move the carousel (set by the state).
    void SetSelectionAllowed(bool in_allowed) { m_selectionAllowed = in_allowed; }

private:
    void ApplyPlacement();
    // The character as her avatar (her saved look) in place of the template's own rig, which
    // keeps the collider; false (the template's rig in her skin shows) without an avatar.
    bool ShowAvatar(int in_index, engine::SceneObject& io_slot);
    CharacterAvatar* FindAvatar(int in_index) const;
    float ToWorldX(glm::vec2 in_screen) const;

    CharacterCarousel m_carousel;
    std::array<engine::Ref<engine::SceneObject>, CharacterCarousel::k_count> m_characters;
    std::array<engine::Ref<engine::Renderer>, CharacterCarousel::k_count> m_characterMeshes;
    std::array<std::shared_ptr<Character>, CharacterCarousel::k_count> m_avatarRecords;  // null: the template's rig shows
    float m_inputDownX = 0.0f;
    Characters m_namedCharacter = Characters::NONE;
    bool m_selectionAllowed = false;
    bool m_built = false;
};

class FSCharacterSelect final : public FSGeneric {
public:
    static constexpr const char* k_characterSelectFirstTutorialName = "SeamoraSelect";
    // Answers a number in [0, in_count); the default draws from a generator seeded at random.
    using RandomSource = std::function<int(int in_count)>;

    explicit FSCharacterSelect(RandomSource in_random = {});

    bool IsCharacterSelectionAllowed() const;
    void UniversalUpdate() override;
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    UICharacterSelect* GetSelectUI() const { return m_selectUI.Get(); }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartActiveState() override;
    void StartDeactivatedState() override;

private:
    engine::Ref<UICharacterSelect> m_selectUI;
    RandomSource m_random;
    bool m_subscribed = false;
};

struct FASelectCharacterStatic {
    // Activates the character as the customer, reports the choice, changes to the lobby.
    static FlowActionResult Execute(FlowState& in_state, Characters in_character);
};

class CharacterSelectDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "CharacterSelectDirector"; }
    // Tests set the source the next select state draws from.
    void SetRandomSource(FSCharacterSelect::RandomSource in_random) { m_random = std::move(in_random); }

protected:
    void StartOnState() override;
    void OnRegisteringLocalServices() override;

private:
    FSCharacterSelect::RandomSource m_random;
    LobbyFlowHooks m_flowHooks;
};

} // namespace game
