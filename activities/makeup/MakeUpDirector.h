#pragma once
// The director of the make-up scene ("Makeup"): registers the scene's services in their order,
// seats the active customer's avatar (robed, hair hidden, make-up editable) in front of the
// mirror and pushes the make-up state. The activity base does the rest: the customer lookup,
// the validation progress, completion and "finish". Lives with its scene; main thread only.

#include "progress/activity/ActivityDirector.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game {

class CharacterMakeUpAvatar;
class FSMakeUp;

class MakeUpDirector final : public ActivityDirector {
public:
    static constexpr glm::vec3 k_makeUpCharacterLocation{0.17f, -3.25f, 0.0f};
    static constexpr glm::vec3 k_makeUpCharacterScale{2.0f, 2.0f, 2.0f};

    MakeUpDirector();
    ~MakeUpDirector() override;

    std::string GetDirectorName() const override { return "MakeUpDirector"; }
    std::string GetValidationRewardKey() const override { return "ValidateActivity_MakeUp"; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::MAKEUP; }

    // Null until the activity has started.
    FSMakeUp* GetMakeUpState() const { return m_makeUpState.get(); }

protected:
    void OnRegisteringLocalServices() override;
    void ActivityStart() override;
    void OnLocalDirectorDispose() override;

private:
    std::unique_ptr<CharacterMakeUpAvatar> m_avatar;
    std::shared_ptr<FSMakeUp> m_makeUpState;
};

} // namespace game
