/*
 * Searches object trees depth first and builds objects from templates. The exact name and tag
 * lookups differ only in the predicate they hand to two recursive helpers, one that stops at the
 * first match and one that collects matches. The substring search recurses on its own, because it
 * fills a map and carries on below a match. The searches hand out plain pointers to objects in the
 * tree, which the caller does not own.
 */
#include "framework/core/SceneObjectUtils.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

// Tests a child before its descendants and finishes its whole subtree before the next sibling.
// With children A (which holds an X) and X, a search for X therefore answers the one inside A,
// although the other is nearer the root.
template <class Match>
engine::SceneObject* FindFirst(const engine::SceneObject& in_object, const Match& in_match) {
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) {
        engine::SceneObject& child = in_object.GetChild(i);
        if (in_match(child)) return &child;
        if (engine::SceneObject* found = FindFirst(child, in_match)) return found;
    }
    // Null only ends this subtree; the calling level then goes on with its next child.
    return nullptr;
}

// Appends to out_found and never clears it, since the recursion shares the one vector.
template <class Match>
void FindAll(const engine::SceneObject& in_object, const Match& in_match, std::vector<engine::SceneObject*>& out_found) {
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) {
        engine::SceneObject& child = in_object.GetChild(i);
        if (in_match(child)) {
            out_found.push_back(&child);
        } else {
            // Reached only for a child that does not match. A Slot inside a Slot is left out,
            // while a Slot inside a Panel is found when searching for Slot.
            FindAll(child, in_match, out_found);
        }
    }
}

} // namespace

engine::SceneObject* SceneObjectUtils::InstantiateFromTemplatePath(std::string_view in_templatePath,
                                                                   bool in_keepTemplateScale) {
    engine::World* world = engine::World::Current();
    ENGINE_CHECK_OR_RETURN(world != nullptr, "SceneObjectUtils::InstantiateFromTemplatePath", nullptr);
    engine::SceneObject* object = world->Instantiate(in_templatePath);
    if (object == nullptr) return nullptr;
    // The part after the last slash becomes the name: "Prefabs/UI/Dialog" gives "Dialog", and
    // "GlobalDirector", having no slash, is used whole.
    const std::size_t slash = in_templatePath.rfind('/');
    object->SetName(std::string(slash == std::string_view::npos ? in_templatePath : in_templatePath.substr(slash + 1)));
    engine::Transform& transform = object->GetTransform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    // The quaternion's first argument is w, so this is the identity.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!in_keepTemplateScale) transform.SetLocalScale(glm::vec3(1.0f));
    return object;
}

engine::SceneObject* SceneObjectUtils::FindChildByName(const engine::SceneObject& in_sceneObject,
                                                       std::string_view in_childName) {
    return FindFirst(in_sceneObject, [&](const engine::SceneObject& in_o) { return in_o.GetName() == in_childName; });
}

engine::SceneObject* SceneObjectUtils::FindChildByTag(const engine::SceneObject& in_sceneObject, std::string_view in_tag) {
    return FindFirst(in_sceneObject, [&](const engine::SceneObject& in_o) { return in_o.CompareTag(in_tag); });
}

std::vector<engine::SceneObject*> SceneObjectUtils::FindChildrenByName(const engine::SceneObject& in_sceneObject,
                                                                       std::string_view in_childName) {
    std::vector<engine::SceneObject*> found;
    FindAll(in_sceneObject, [&](const engine::SceneObject& in_o) { return in_o.GetName() == in_childName; }, found);
    return found;
}

std::vector<engine::SceneObject*> SceneObjectUtils::FindChildrenByTag(const engine::SceneObject& in_sceneObject,
                                                                      std::string_view in_tag) {
    std::vector<engine::SceneObject*> found;
    FindAll(in_sceneObject, [&](const engine::SceneObject& in_o) { return in_o.CompareTag(in_tag); }, found);
    return found;
}

// Entries already in io_result stay, because try_emplace does not overwrite, so one map can gather
// the results of several calls. An empty search text matches every descendant.
void SceneObjectUtils::FindChildrenWithStringInName(const engine::SceneObject& in_sceneObject,
                                                    std::string_view in_stringToCheck,
                                                    std::map<std::string, engine::SceneObject*>& io_result) {
    for (std::size_t i = 0; i < in_sceneObject.GetChildCount(); ++i) {
        engine::SceneObject& child = in_sceneObject.GetChild(i);
        if (child.GetName().find(in_stringToCheck) != std::string::npos) io_result.try_emplace(child.GetName(), &child);
        FindChildrenWithStringInName(child, in_stringToCheck, io_result);
    }
}

// The text may stand anywhere in the name, so "Left_AP_Hand" counts too, and the key is the full
// name. Of two points with the same name only the first in depth-first order is listed.
std::map<std::string, engine::SceneObject*> SceneObjectUtils::GetAvailableAttachmentPoints(const engine::SceneObject& in_model) {
    std::map<std::string, engine::SceneObject*> points;
    FindChildrenWithStringInName(in_model, "AP_", points);
    return points;
}

} // namespace game
