#pragma once
// The nails scene's controller: owns the customer's hand avatar (made through the scene's
// CharacterHandAvatarService), the enlarged nail (NailView) with the finger behind it
// (FingerView) and the "NailsBackground" object, whose scale follows the screen shown. It is
// also what the nail and hand activities use of the scene (INailsActivityHost). NailTouchArea
// marks each of the hand's five nail touch targets with the nail it stands for. Scene
// components; they live as long as the scene. Main thread only.

#include "activities/nails/NailsActivity.h"
#include "character/nails/CharacterNails.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class SceneObject;
template <class T> class FieldList;
} // namespace engine

namespace game {

class Character;
class FingerView;
class NailView;

// The nail a touch target of the hand stands for; set by the scene controller on each new hand.
class NailTouchArea final : public engine::Component {
public:
    CharacterNails::Regions Region = CharacterNails::Regions::COUNT;  // serialised
    static void DescribeFields(engine::FieldList<NailTouchArea>& out_fields);
};

class NailsSceneController final : public engine::Component, public INailsActivityHost {
public:
    static constexpr const char* k_backgroundObject = "NailsBackground";
    static constexpr glm::vec3 k_handViewLocation{-1.75f, 0.8f, 0.0f};
    static constexpr glm::vec3 k_backgroundScaleForHand{1.0f, 1.0f, 1.0f};
    static constexpr glm::vec3 k_backgroundScaleForNail{2.0f, 2.0f, 2.0f};

    static void DescribeFields(engine::FieldList<NailsSceneController>& out_fields);

    // Once: the views' components, their common parent and the background.
    void Init();
    // Shows in_character's hand (the editing nail carries over from the previous hand). True.
    bool SetCustomer(std::shared_ptr<Character> in_character);
    // Makes in_nail the editing nail and shows it, with its decorations, on the nail view;
    // COUNT edits none. Nothing without a hand.
    void SetActiveNail(CharacterNails::Regions in_nail);
    void SetBackgroundForHand();
    void SetBackgroundForNails();
    // The director's disposal: the finger texture is given up and the hand forgotten.
    void OnUnload();

    Character* GetCustomerCharacter() const { return m_character.get(); }
    CharacterHandAvatar* GetCustomerHandAvatar() const { return m_handAvatar; }
    NailView* GetCustomerNailView() const { return m_nailView.Get(); }
    FingerView* GetCustomerFingerView() const { return m_fingerView.Get(); }
    engine::SceneObject* GetCustomerFingerAndNail() const { return m_fingerAndNail.Get(); }

    // --- INailsActivityHost
    CharacterHandAvatar* GetHandAvatar() override { return m_handAvatar; }
    CharacterNails* GetNails() override;
    bool ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) override;
    glm::vec3 ScreenToWorld(glm::vec2 in_screen) override;
    std::span<const Colour> GetGradientColours(const std::string& in_name) override;
    void AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3& in_source) override;
    void SendTutorialMessage(std::string_view in_message) override;
    int PlaySound(std::string_view in_sound) override;
    bool IsSoundPlaying(int in_instance) override;
    void StopSound(int in_instance) override;
    void LogToolUsage(bool in_completed, std::string_view in_lock, const std::string& in_tool) override;

protected:
    void OnLateFrame() override;

private:
    void ShowEditingNail(CharacterNails& io_nails, CharacterNails::Regions in_nail);
    void MarkTouchAreas();

    std::shared_ptr<Character> m_character;
    CharacterHandAvatar* m_handAvatar = nullptr;  // owned by the director's hand-avatar service
    engine::Ref<NailView> m_nailView;
    engine::Ref<FingerView> m_fingerView;
    engine::Ref<engine::SceneObject> m_fingerAndNail;
    engine::Ref<engine::SceneObject> m_background;
    bool m_initialized = false;
};

} // namespace game
