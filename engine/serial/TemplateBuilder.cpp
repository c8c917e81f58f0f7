/*
 * Turns template JSON into a detached tree of scene objects. Build starts a recursion that makes
 * an object, places it, reads its components and then descends into its children; a node naming
 * another template builds that one with its own context and reference list. References may point
 * at objects not built yet, so they are collected on the way and assigned once the template's root
 * is finished. A failing step records its message in the context and answers false or null, the
 * owning pointers free the partial tree, and Build logs the message.
 */
#include "engine/serial/TemplateBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Bounds on one instantiation, so that a broken or hostile template cannot exhaust the stack
// or the memory: levels of children and nested templates, and objects built in all.
constexpr int k_maximumDepth = 64;
constexpr int k_maximumObjects = 10000;

// "position": [x, y] or [x, y, z]; "rotation": z degrees or [x, y, z]; "scale": s, [x, y] or [x, y, z].
bool ReadVector3(const Json& in_json, glm::vec3& io_value, bool in_numberIsUniform, ReadContext& io_ctx) {
    if (in_json.is_number()) {
        const float value = in_json.get<float>();
        // A bare number fills all three axes for a scale but only z otherwise: 2 gives (2, 2, 2)
        // as a scale, 90 gives (0, 0, 90) as a rotation.
        io_value = in_numberIsUniform ? glm::vec3(value) : glm::vec3(0.0f, 0.0f, value);
        return true;
    }
    if (in_json.is_array() && in_json.size() == 2) {
        glm::vec2 value(io_value);
        if (!Codec<glm::vec2>::Read(in_json, value, io_ctx)) return false;
        // Two elements set z to a neutral value instead of keeping the current one: scale [2, 3]
        // becomes (2, 3, 1), and position [4, 5] becomes (4, 5, 0) even if z was 7 before.
        io_value = glm::vec3(value, in_numberIsUniform ? 1.0f : 0.0f);
        return true;
    }
    return Codec<glm::vec3>::Read(in_json, io_value, io_ctx);
}

// The member into io_value when present; a member of another kind fails, named by its path.
template <class V> bool ReadMember(const Json& in_node, const char* in_key, V& io_value, ReadContext& io_ctx) {
    auto member = in_node.find(in_key);
    // An absent member counts as success and leaves io_value alone, so the caller's initial value
    // is the default.
    if (member == in_node.end()) return true;
    io_ctx.PushMember(in_key);
    // The result is kept so that the pop below runs on failure as well and the context's path
    // stays balanced.
    const bool read = Codec<V>::Read(*member, io_value, io_ctx);
    io_ctx.PopMember();
    return read;
}

} // namespace

// Only members present in the node are applied, so the same method serves a fresh object and the
// overrides on a copied template. On false, earlier members may already be set; callers drop the
// object.
bool TemplateBuilder::ApplyPlacement(const Json& in_node, SceneObject& io_object, ReadContext& io_ctx) {
    Transform& transform = io_object.GetTransform();
    if (auto* rect = dynamic_cast<RectTransform*>(&transform)) {
        // The rect fields are read first, so an explicit position, rotation or scale is applied
        // after them.
        if (!ReadRecord(in_node, *rect, io_ctx)) return false;
    }
    if (auto member = in_node.find("position"); member != in_node.end()) {
        glm::vec3 position = transform.GetLocalPosition();
        if (!ReadVector3(*member, position, false, io_ctx)) return false;
        transform.SetLocalPosition(position);
    }
    if (auto member = in_node.find("rotation"); member != in_node.end()) {
        glm::vec3 degrees(0.0f);
        if (!ReadVector3(*member, degrees, false, io_ctx)) return false;
        transform.SetLocalEulerAngles(degrees);
    }
    if (auto member = in_node.find("scale"); member != in_node.end()) {
        glm::vec3 scale = transform.GetLocalScale();
        if (!ReadVector3(*member, scale, true, io_ctx)) return false;
        transform.SetLocalScale(scale);
    }
    if (auto member = in_node.find("active"); member != in_node.end()) {
        if (!member->is_boolean()) return io_ctx.Fail("'active' must be true or false");
        io_object.SetActive(member->get<bool>());
    }
    return true;
}

// Null means that io_ctx holds the message. io_refs belongs to the template being read: inline
// children add to the same list, a nested template gets a new one.
std::unique_ptr<SceneObject> TemplateBuilder::BuildObject(const Json& in_node, ReadContext& io_ctx,
                                                          std::vector<PendingRef>& io_refs, int in_depth) {
    if (!in_node.is_object()) {
        io_ctx.Fail("an object must be a JSON object");
        return nullptr;
    }
    // Children and nested templates count alike: the tree is built by recursion.
    if (in_depth > k_maximumDepth) {
        // The root is at depth 0, so depth 64 is still built and 65 fails. A template that
        // contains itself ends here, since each round adds a level.
        io_ctx.Fail(fmt::format("objects nest too deeply (more than {} levels; does a template contain itself?)",
                                k_maximumDepth));
        return nullptr;
    }
    std::string name = "Object";
    bool persistent = false;  // only checked here: World reads it when it places a root
    if (!ReadMember(in_node, "name", name, io_ctx) || !ReadMember(in_node, "persistent", persistent, io_ctx)) {
        return nullptr;
    }

    // A copy of another template, with overrides.
    if (auto nested = in_node.find("template"); nested != in_node.end()) {
        if (!nested->is_string()) {
            io_ctx.Fail("'template' must be a resource path");
            return nullptr;
        }
        const std::string path = nested->get<std::string>();
        std::shared_ptr<JsonAsset> asset = m_world.GetResources().Load<JsonAsset>(path);
        if (asset == nullptr) {
            io_ctx.Fail(fmt::format("template '{}' not found", path));
            return nullptr;
        }
        // Paths in the nested template start at its own root and its errors concern its own
        // source, so neither may mix with the outer ones.
        ReadContext nestedCtx(path);
        std::vector<PendingRef> nestedRefs;
        std::unique_ptr<SceneObject> object = BuildObject(asset->m_json, nestedCtx, nestedRefs, in_depth + 1);
        if (object == nullptr) {
            // Each level wraps the inner message, so a missing B inside A is reported along the
            // lines of "in 'A': template 'B' not found".
            io_ctx.Fail(fmt::format("in '{}': {}", path, nestedCtx.GetError()));
            return nullptr;
        }
        // Done before the copy joins the outer tree, while the nested root is still at hand as the
        // starting point.
        ResolveRefs(*object, nestedRefs, path);
        // The variable holds a default when the member is absent; the presence check keeps the
        // copy's own name in that case.
        if (in_node.contains("name")) object->SetName(name);
        if (!ApplyPlacement(in_node, *object, io_ctx)) return nullptr;
        return object;
    }

    bool rect = false;
    std::string tag;
    int layer = 0;
    if (!ReadMember(in_node, "rect", rect, io_ctx) || !ReadMember(in_node, "tag", tag, io_ctx) ||
        !ReadMember(in_node, "layer", layer, io_ctx)) {
        return nullptr;
    }
    // A node with "template" does not count itself, as the object it copies was counted when
    // built. Object 10000 passes, the next one fails.
    if (++m_objectCount > k_maximumObjects) {
        io_ctx.Fail(fmt::format("more than {} objects in one instantiation", k_maximumObjects));
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>(m_world, name, rect);
    if (in_node.contains("tag")) object->SetTag(tag);
    if (in_node.contains("layer")) object->SetLayer(layer);
    if (!ApplyPlacement(in_node, *object, io_ctx)) return nullptr;

    // Instead of looking a target up, reading a reference hands its path and an assigner to this
    // sink. The lambda holds io_refs by reference, so the list must outlive all reading through
    // this context.
    io_ctx.SetRefSink([&io_refs](std::string in_path, ReadContext::RefAssign in_assign) {
        io_refs.push_back({std::move(in_path), std::move(in_assign)});
    });

    if (auto components = in_node.find("components"); components != in_node.end()) {
        if (!components->is_array()) {
            io_ctx.Fail("'components' must be an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& description = (*components)[i];
            std::string type;
            bool enabled = true;
            // The type is not known yet, so errors here are placed by index; field errors further
            // down use the object's name and the type.
            io_ctx.PushMember(fmt::format("components[{}]", i));
            const bool described = description.is_object() ? ReadMember(description, "type", type, io_ctx) &&
                                                                 ReadMember(description, "enabled", enabled, io_ctx)
                                                           : io_ctx.Fail("a component must be a JSON object");
            io_ctx.PopMember();
            if (!described) return nullptr;
            const ComponentRegistry::Entry* entry = m_world.GetComponentRegistry().Find(type);
            if (entry == nullptr) {
                io_ctx.Fail(fmt::format("object '{}': unknown component type '{}'", name, type));
                return nullptr;
            }
            std::unique_ptr<Component> component = entry->m_create();
            component->SetEnabled(enabled);
            for (auto member = description.begin(); member != description.end(); ++member) {
                // An unknown field only warns, whereas a field that cannot be read fails the build
                // below.
                if (member.key() != "type" && member.key() != "enabled" && !entry->m_hasField(member.key())) {
                    Log::Warning("TemplateBuilder::Build", "'{}': {} has no field '{}'; member ignored",
                                 io_ctx.GetSource(), type, member.key());
                }
            }
            io_ctx.PushMember(fmt::format("{}.{}", name, type));
            const bool read = entry->m_read(*component, description, io_ctx);
            io_ctx.PopMember();
            if (!read) return nullptr;
            // Attached only once fully read; until then the local pointer owns the component and
            // frees it on an early return.
            object->AddComponent(std::move(component));
        }
    }

    if (auto children = in_node.find("children"); children != in_node.end()) {
        if (!children->is_array()) {
            io_ctx.Fail("'children' must be an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            io_ctx.PushMember(fmt::format("children[{}]", i));
            // Passing io_refs on makes a reference written in a child start at the template's
            // root, not at that child.
            std::unique_ptr<SceneObject> child = BuildObject((*children)[i], io_ctx, io_refs, in_depth + 1);
            io_ctx.PopMember();
            if (child == nullptr) return nullptr;
            object->AdoptChild(std::move(child));
        }
    }
    return object;
}

void TemplateBuilder::ResolveRefs(SceneObject& in_root, std::vector<PendingRef>& io_refs, std::string_view in_source) {
    for (PendingRef& ref : io_refs) {
        SceneObject* target = &in_root;
        if (!ref.m_path.empty() && ref.m_path != ".") {
            Transform* found = in_root.GetTransform().Find(ref.m_path);
            target = found != nullptr ? &found->GetObject() : nullptr;
            if (target == nullptr) {
                Log::Warning("TemplateBuilder::Build", "'{}': no object at '{}'; reference left empty", in_source,
                             ref.m_path);
            }
        }
        // Called on a miss too, with null, so each collected reference is assigned once.
        ref.m_assign(target);
    }
}

std::unique_ptr<SceneObject> TemplateBuilder::Build(const Json& in_template, std::string_view in_source) {
    ReadContext ctx{std::string(in_source)};
    std::vector<PendingRef> refs;
    // Reset here and not in BuildObject, because nested templates share the one limit.
    m_objectCount = 0;
    std::unique_ptr<SceneObject> root = BuildObject(in_template, ctx, refs, 0);
    if (root == nullptr) {
        Log::Error("TemplateBuilder::Build", "'{}' cannot be built: {}; nothing instantiated", in_source, ctx.GetError());
        return nullptr;
    }
    // References inside nested templates are already assigned; this list holds those written in
    // the outermost template.
    ResolveRefs(*root, refs, in_source);
    return root;
}

} // namespace engine
