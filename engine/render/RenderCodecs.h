#pragma once
// Template fields that name render resources: a texture by resource path, a sprite by
// "AtlasPath:SpriteName" (or a texture path for the whole texture), a material by built-in
// shader name ("Sprite", "UI", ...). Resolved through the current World's resources; a name
// that does not resolve is logged and reads as none, so that a missing picture leaves a gap
// rather than a broken scene. Written as null (not saved).

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace detail {
template <class T, class Load> bool ReadNamed(const Json& in_json, std::shared_ptr<T>& out_value, ReadContext& io_ctx,
                                              const char* in_what, Load in_load) {
    if (in_json.is_null()) {
        out_value = nullptr;
        return true;
    }
    if (!in_json.is_string()) return io_ctx.Fail(fmt::format("expected the name of a {}", in_what));
    out_value = in_load(in_json.get_ref<const std::string&>());
    if (out_value == nullptr) {
        Log::Warning("ReadContext", "{}: no {} '{}'; left empty", io_ctx.GetSource(), in_what,
                     in_json.get_ref<const std::string&>());
    }
    return true;
}
} // namespace detail

template <> struct Codec<std::shared_ptr<Texture>> {
    static bool Read(const Json& in_json, std::shared_ptr<Texture>& out_value, ReadContext& io_ctx) {
        return detail::ReadNamed(in_json, out_value, io_ctx, "texture", [](const std::string& in_path) {
            World* world = World::Current();
            return world != nullptr ? world->GetResources().Load<Texture>(in_path) : nullptr;
        });
    }
    static void Write(const std::shared_ptr<Texture>&, Json& out_json) { out_json = nullptr; }
};

template <> struct Codec<std::shared_ptr<Sprite>> {
    static bool Read(const Json& in_json, std::shared_ptr<Sprite>& out_value, ReadContext& io_ctx) {
        return detail::ReadNamed(in_json, out_value, io_ctx, "sprite", [](const std::string& in_reference) {
            return LoadSpriteReference(in_reference);
        });
    }
    static void Write(const std::shared_ptr<Sprite>&, Json& out_json) { out_json = nullptr; }
};

template <> struct Codec<std::shared_ptr<Material>> {
    static bool Read(const Json& in_json, std::shared_ptr<Material>& out_value, ReadContext& io_ctx) {
        return detail::ReadNamed(in_json, out_value, io_ctx, "shader", [](const std::string& in_shader) {
            return Shader::Find(in_shader) != nullptr ? Material::Create(in_shader) : nullptr;
        });
    }
    static void Write(const std::shared_ptr<Material>&, Json& out_json) { out_json = nullptr; }
};

} // namespace engine
