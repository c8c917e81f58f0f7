/*
 * Wraps one rig object in a small value that looks the object and its skeleton up again on each
 * call. When either is missing, the calls quietly do nothing, so callers need not check IsValid
 * first. Dropping the value does not remove the object from the scene; Destroy must be called for
 * that.
 */
#include "lobby/menu/LobbyCustomerFigure.h"

#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cctype>

namespace game {

LobbyCustomerFigure LobbyCustomerFigure::Create(Characters in_character, engine::Transform& in_parent) {
    LobbyCustomerFigure figure;
    figure.m_character = in_character;
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->Instantiate(k_templatePath, &in_parent.GetObject()) : nullptr;
    if (object == nullptr) {
        engine::Log::Error("LobbyCustomerFigure::Create", "the rig '{}' cannot be made; the customer is not shown", k_templatePath);
        // Returned without an object but with the character set, so GetCharacter still answers
        // while IsValid is false.
        return figure;
    }
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    figure.m_object = object;
    if (engine::SkeletonAnimation* skeleton = figure.Skeleton()) ApplyCharacterSkin(*skeleton, in_character);
    return figure;
}

void ApplyCharacterSkin(engine::SkeletonAnimation& io_skeleton, Characters in_character) {
    engine::Skeleton* rig = io_skeleton.GetSkeleton();
    if (rig == nullptr) return;
    std::string skin = CharacterUtils::CharacterToName(in_character);
    // The rig's skins are looked up in lower case. The unsigned char parameter matters, as tolower
    // is undefined for negative values.
    std::transform(skin.begin(), skin.end(), skin.begin(), [](unsigned char in_c) { return static_cast<char>(std::tolower(in_c)); });
    // Looked up before it is set, so a character without a skin of that name leaves the rig's
    // current look alone.
    if (rig->GetData().FindSkin(skin) != nullptr) rig->SetSkin(skin);
}

engine::SkeletonAnimation* LobbyCustomerFigure::Skeleton() const {
    engine::SceneObject* object = m_object.Get();
    return object != nullptr ? object->GetComponent<engine::SkeletonAnimation>() : nullptr;
}

void LobbyCustomerFigure::SetSortingOrder(int in_order) {
    if (engine::SkeletonAnimation* skeleton = Skeleton()) skeleton->m_sortingOrder = in_order;
}

void LobbyCustomerFigure::PlayReaction(std::string_view in_animation) {
    engine::SkeletonAnimation* skeleton = Skeleton();
    engine::AnimationState* state = skeleton != nullptr ? skeleton->GetAnimationState() : nullptr;
    // When the animation cannot be started, nothing is queued either and whatever was playing goes
    // on.
    if (state == nullptr || state->SetAnimation(0, in_animation, false) == nullptr) return;
    // Queued on the same track 0 as the reaction, so it follows it instead of playing over it.
    state->AddAnimation(0, k_idleAnimation, true, 0.0f);
}

void LobbyCustomerFigure::Destroy() {
    if (engine::SceneObject* object = m_object.Get()) object->GetWorld().Destroy(*object);
    // Clears the reference at once, so IsValid turns false and a second Destroy does nothing.
    m_object.Reset();
}

} // namespace game
