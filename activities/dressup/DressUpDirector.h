#pragma once
// The director of the dress-up scene "Dressup": registers the scene's services, puts the active
// customer in full figure in the middle of the boutique and opens the dress-up state. Lives with
// its scene; main thread only.

#include "progress/activity/ActivityDirector.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game {

class FSDressUp;

class DressUpDirector final : public ActivityDirector {
public:
    // Where the customer stands (in her container, which the scale enlarges) and how large: her
    // soles on the boutique's rug, her hair below the top of the screen (the rig measures about
    // 6.7 units from sole to crown).
    static constexpr glm::vec3 k_dressUpCharacterLocation{0.0f, -1.83f, 0.0f};
    static constexpr glm::vec3 k_dressUpCharacterScale{2.9f, 2.9f, 2.9f};

    std::string GetDirectorName() const override { return "DressUpDirector"; }
    std::string GetValidationRewardKey() const override { return "ValidateActivity_DressUp"; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::DRESSUP; }

    FSDressUp* GetDressUpState() const { return m_dressUpState.get(); }

protected:
    void OnRegisteringLocalServices() override;
    void ActivityStart() override;

private:
    std::shared_ptr<FSDressUp> m_dressUpState;
};

} // namespace game
