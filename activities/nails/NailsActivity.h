#pragma once
// The modes of the single-nail view and what they need of the scene. FSNails runs one
// INailsActivity at a time and hands it the pointer and the frame; each activity works on the
// hand avatar's nail layer and the enlarged nail through an INailsActivityHost (the scene's
// NailsSceneController in a game, a fake in tests). Main thread only.

#include "character/nails/CharacterNails.h"
#include "character/texture/Colour.h"
#include "progress/banks/LockBank.h"

#include "engine/serial/EnumNames.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class CharacterHandAvatar;

enum class NailsActivityType : int32_t { COLOUR_THICK = 0, COLOUR_THIN, NAIL_TIPS, NAIL_SHAPE, STICKERS, COUNT };

// What the nail and hand activities use of the scene. Lives as long as the scene.
class INailsActivityHost {
public:
    static constexpr int k_noSound = -1;

    virtual ~INailsActivityHost() = default;
    // The customer's hand avatar and its nail layer; null before a customer is shown.
    virtual CharacterHandAvatar* GetHandAvatar() = 0;
    virtual CharacterNails* GetNails() = 0;
    // A screen point as a position inside the edited nail (0..1 on each axis); false off the nail.
    virtual bool ConvertScreenPositionToUV(glm::vec2 in_screen, glm::vec2& out_uv) = 0;
    // The main camera's world point for a screen point, at depth 0.
    virtual glm::vec3 ScreenToWorld(glm::vec2 in_screen) = 0;
    // The colours of a named gradient; empty when there is none. Valid for the run.
    virtual std::span<const Colour> GetGradientColours(const std::string& in_name) = 0;
    virtual void AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3& in_source) = 0;
    virtual void SendTutorialMessage(std::string_view in_message) = 0;
    // A sound's playing instance (k_noSound when it could not play); stopping one that ended does nothing.
    virtual int PlaySound(std::string_view in_sound) = 0;
    virtual bool IsSoundPlaying(int in_instance) = 0;
    virtual void StopSound(int in_instance) = 0;
    // A tool-usage analytics event: "<scene>_Tool_Start" or "<scene>_Tool_Completed" with its two parameters.
    virtual void LogToolUsage(bool in_completed, std::string_view in_lock, const std::string& in_tool) = 0;
};

// One nail-editing mode. Operations not meaningful to a mode do nothing in it.
class INailsActivity {
public:
    virtual ~INailsActivity() = default;
    virtual bool SupportsActivityType(NailsActivityType in_type) const = 0;
    virtual void OnStart() = 0;
    virtual void OnItemSelected(const std::string& in_id, LockBank::LockType in_lockedByType) = 0;
    virtual void OnUpdate() {}
    virtual void OnStop() {}
    virtual void OnInputDown(glm::vec2 /*in_screen*/) {}
    virtual void OnInputDragged(glm::vec2 /*in_screen*/) {}
    virtual void OnInputUp() {}
};

// "_" and the lower-case name of the edited nail ("_ring_finger"); empty when no nail is edited.
std::string NailRewardSuffix(const CharacterNails* in_nails);
// The activity type's member name ("COLOUR_THICK").
std::string_view NailsActivityTypeName(NailsActivityType in_type);

} // namespace game

ENGINE_ENUM_NAMES(game::NailsActivityType, COLOUR_THICK, COLOUR_THIN, NAIL_TIPS, NAIL_SHAPE, STICKERS, COUNT);
ENGINE_ENUM_NAMES(game::CharacterNails::Regions, THUMB, INDEX_FINGER, MIDDLE_FINGER, RING_FINGER, LITTLE_FINGER, COUNT);
