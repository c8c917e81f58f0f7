#pragma once
// Scene-object searches below an object and template instantiation by resource path. Static
// helpers; name and tag comparisons are exact. Main thread only.

#include "engine/core/SceneObject.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SceneObjectUtils {
public:
    // A root copy of the template at the resource path ("GlobalDirector", "Prefabs/UI/Dialog"),
    // named like the template, at local position zero with identity rotation, and with scale one
    // unless in_keepTemplateScale. Null (and a log line) when the template cannot be built.
    static engine::SceneObject* InstantiateFromTemplatePath(std::string_view in_templatePath, bool in_keepTemplateScale);

    // Depth first below the object (itself excluded): each child in order, then inside it.
    static engine::SceneObject* FindChildByName(const engine::SceneObject& in_sceneObject, std::string_view in_childName);
    static engine::SceneObject* FindChildByTag(const engine::SceneObject& in_sceneObject, std::string_view in_tag);
    // Every match in depth-first order; a match's own children are not searched.
    static std::vector<engine::SceneObject*> FindChildrenByName(const engine::SceneObject& in_sceneObject,
                                                                std::string_view in_childName);
    static std::vector<engine::SceneObject*> FindChildrenByTag(const engine::SceneObject& in_sceneObject,
                                                               std::string_view in_tag);
    // Enters every descendant whose name contains the text under its name (the first found of a
    // name wins), searching the children of matches too.
    static void FindChildrenWithStringInName(const engine::SceneObject& in_sceneObject, std::string_view in_stringToCheck,
                                             std::map<std::string, engine::SceneObject*>& io_result);
    // The descendants whose names contain "AP_".
    static std::map<std::string, engine::SceneObject*> GetAvailableAttachmentPoints(const engine::SceneObject& in_model);

    // The T on the first descendant named in_childName, or null.
    template <class T>
    static T* FindComponentFromChildObject(const engine::SceneObject& in_parent, std::string_view in_childName) {
        engine::SceneObject* child = FindChildByName(in_parent, in_childName);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
};

} // namespace game
