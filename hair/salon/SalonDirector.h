#pragma once
// The "Salon" scene's director: registers the salon's services, puts the active customer's
// avatar on stage with her hair editable, installs FSHairSalon as the activity's global state
// and pushes the decoy state that the first section is pushed over. Lives with its scene; main
// thread only.

#include "progress/activity/ActivityDirector.h"

#include <glm/vec3.hpp>

#include <memory>

namespace game {

class FSHairSalon;

class SalonDirector final : public ActivityDirector {
public:
    static constexpr const char* k_rewardKey = "ValidateActivity_Salon";
    static constexpr const char* k_decoyName = "Decoy";

    glm::vec3 m_avatarStartingPos{13.0f, 0.0f, 0.0f};  // serialised
    static void DescribeFields(engine::FieldList<SalonDirector>& out_fields);

    std::string GetDirectorName() const override { return "SalonDirector"; }
    std::string GetValidationRewardKey() const override { return k_rewardKey; }
    Game::ActivityType GetActivityType() const override { return Game::ActivityType::SALON; }

    FSHairSalon* GetSalonState() const { return m_salonGlobal.get(); }

protected:
    void OnRegisteringLocalServices() override;
    void ActivityStart() override;
    void OnLocalDirectorDispose() override;

private:
    std::shared_ptr<FSHairSalon> m_salonGlobal;
};

} // namespace game
