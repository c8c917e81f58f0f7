#include "engine/serial/TemplateBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int k_maximumNesting = 32;

// "position": [x, y] or [x, y, z]; "rotation": z degrees or [x, y, z]; "scale": s, [x, y] or [x, y, z].
bool ReadVector3(const Json& in_json, glm::vec3& io_value, bool in_numberIsUniform, ReadContext& io_ctx) {
    if (in_json.is_number()) {
        const float value = in_json.get<float>();
        io_value = in_numberIsUniform ? glm::vec3(value) : glm::vec3(0.0f, 0.0f, value);
        return true;
    }
    if (in_json.is_array() && in_json.size() == 2) {
        glm::vec2 value(io_value);
        if (!Codec<glm::vec2>::Read(in_json, value, io_ctx)) return false;
        io_value = glm::vec3(value, in_numberIsUniform ? 1.0f : 0.0f);
        return true;
    }
    return Codec<glm::vec3>::Read(in_json, io_value, io_ctx);
}

} // namespace

bool TemplateBuilder::ApplyPlacement(const Json& in_node, SceneObject& io_object, ReadContext& io_ctx) {
    Transform& transform = io_object.GetTransform();
    if (auto* rect = dynamic_cast<RectTransform*>(&transform)) {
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

std::unique_ptr<SceneObject> TemplateBuilder::BuildObject(const Json& in_node, ReadContext& io_ctx,
                                                          std::vector<PendingRef>& io_refs, int in_depth) {
    if (!in_node.is_object()) {
        io_ctx.Fail("an object must be a JSON object");
        return nullptr;
    }
    if (in_depth > k_maximumNesting) {
        io_ctx.Fail("templates nest too deeply (does a template contain itself?)");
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
        ReadContext nestedCtx(path);
        std::vector<PendingRef> nestedRefs;
        std::unique_ptr<SceneObject> object = BuildObject(asset->m_json, nestedCtx, nestedRefs, in_depth + 1);
        if (object == nullptr) {
            io_ctx.Fail(fmt::format("in '{}': {}", path, nestedCtx.GetError()));
            return nullptr;
        }
        ResolveRefs(*object, nestedRefs, path);
        if (auto name = in_node.find("name"); name != in_node.end() && name->is_string()) {
            object->SetName(name->get<std::string>());
        }
        if (!ApplyPlacement(in_node, *object, io_ctx)) return nullptr;
        return object;
    }

    const std::string name = in_node.value("name", std::string("Object"));
    const bool rect = in_node.value("rect", false);
    auto object = std::make_unique<SceneObject>(m_world, name, rect);
    if (auto tag = in_node.find("tag"); tag != in_node.end() && tag->is_string()) object->SetTag(tag->get<std::string>());
    if (auto layer = in_node.find("layer"); layer != in_node.end()) {
        int value = 0;
        if (!Codec<int>::Read(*layer, value, io_ctx)) return nullptr;
        object->SetLayer(value);
    }
    if (!ApplyPlacement(in_node, *object, io_ctx)) return nullptr;

    io_ctx.SetRefSink([&io_refs](std::string in_path, ReadContext::RefAssign in_assign) {
        io_refs.push_back({std::move(in_path), std::move(in_assign)});
    });

    if (auto components = in_node.find("components"); components != in_node.end()) {
        if (!components->is_array()) {
            io_ctx.Fail("'components' must be an array");
            return nullptr;
        }
        for (const Json& description : *components) {
            const std::string type = description.is_object() ? description.value("type", std::string()) : std::string();
            const ComponentRegistry::Entry* entry = m_world.GetComponentRegistry().Find(type);
            if (entry == nullptr) {
                io_ctx.Fail(fmt::format("object '{}': unknown component type '{}'", name, type));
                return nullptr;
            }
            std::unique_ptr<Component> component = entry->m_create();
            if (auto enabled = description.find("enabled"); enabled != description.end() && enabled->is_boolean()) {
                component->SetEnabled(enabled->get<bool>());
            }
            for (auto member = description.begin(); member != description.end(); ++member) {
                if (member.key() != "type" && member.key() != "enabled" && !entry->m_hasField(member.key())) {
                    Log::Warning("TemplateBuilder::Build", "'{}': {} has no field '{}'; member ignored",
                                 io_ctx.GetSource(), type, member.key());
                }
            }
            io_ctx.PushMember(fmt::format("{}.{}", name, type));
            const bool read = entry->m_read(*component, description, io_ctx);
            io_ctx.PopMember();
            if (!read) return nullptr;
            object->AddComponent(std::move(component));
        }
    }

    if (auto children = in_node.find("children"); children != in_node.end()) {
        if (!children->is_array()) {
            io_ctx.Fail("'children' must be an array");
            return nullptr;
        }
        for (const Json& childNode : *children) {
            std::unique_ptr<SceneObject> child = BuildObject(childNode, io_ctx, io_refs, in_depth);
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
        ref.m_assign(target);
    }
}

std::unique_ptr<SceneObject> TemplateBuilder::Build(const Json& in_template, std::string_view in_source) {
    ReadContext ctx{std::string(in_source)};
    std::vector<PendingRef> refs;
    std::unique_ptr<SceneObject> root = BuildObject(in_template, ctx, refs, 0);
    if (root == nullptr) {
        Log::Error("TemplateBuilder::Build", "'{}' cannot be built: {}; nothing instantiated", in_source, ctx.GetError());
        return nullptr;
    }
    ResolveRefs(*root, refs, in_source);
    return root;
}

} // namespace engine
