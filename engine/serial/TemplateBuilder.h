#pragma once
// Builds object trees from template JSON (object templates under "Prefabs/..." and the object
// lists of scenes). The format of one object:
//
//   { "name": "Curtain", "active": true, "tag": "UI", "layer": 5, "rect": false,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "UICurtain", "enabled": true, "m_speed": 2.0, "m_left": "Left" } ],
//     "children": [ { ... }, { "template": "Prefabs/UI/Button", "name": "Ok", "position": [0, -80, 0] } ] }
//
// "rotation" holds Euler angles in degrees. A child with "template" is a copy of that template;
// its "name", "active" and placement members override the template's. References (Ref fields)
// are paths relative to the root of the template that writes them. A member of the wrong kind,
// nesting deeper than 64 levels or more than 10,000 objects refuse the whole template.
// Used by World; main thread only.

#include "engine/serial/Fields.h"

#include <memory>
#include <string_view>

namespace engine {

class World;
class SceneObject;

class TemplateBuilder {
public:
    explicit TemplateBuilder(World& in_world) : m_world(in_world) {}

    // A detached tree (no callbacks sent yet), or null with a log line naming in_source.
    std::unique_ptr<SceneObject> Build(const Json& in_template, std::string_view in_source);

private:
    struct PendingRef {
        std::string m_path;
        ReadContext::RefAssign m_assign;
    };

    std::unique_ptr<SceneObject> BuildObject(const Json& in_node, ReadContext& io_ctx, std::vector<PendingRef>& io_refs,
                                             int in_depth);
    static void ResolveRefs(SceneObject& in_root, std::vector<PendingRef>& io_refs, std::string_view in_source);
    bool ApplyPlacement(const Json& in_node, SceneObject& io_object, ReadContext& io_ctx);

    World& m_world;
    int m_objectCount = 0;  // objects built by the current Build call
};

} // namespace engine
