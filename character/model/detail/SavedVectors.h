#pragma once
// Vectors and rotations as the character file writes them: objects {"x", "y", "z"} and
// rotations {"x", "y", "z", "w", "eulerAngles"} (degrees; written for readers of the file, never
// read back). Included only by sources of character/model.

#include "engine/serial/Fields.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game::detail {

template <int N> struct SavedVector { glm::vec<N, float> m_value{0.0f}; };
struct SavedRotation { glm::quat m_value{1.0f, 0.0f, 0.0f, 0.0f}; };

// Adds a vector member of the record, written as an object.
template <class T, int N> void AddSavedVector(engine::FieldList<T>& io_fields, std::string_view in_name, glm::vec<N, float> T::*in_member) {
    io_fields.template AddProperty<SavedVector<N>>(
        in_name, [in_member](const T& in_record) { return SavedVector<N>{in_record.*in_member}; },
        [in_member](T& io_record, SavedVector<N> in_value) { io_record.*in_member = in_value.m_value; });
}

template <class T> void AddSavedRotation(engine::FieldList<T>& io_fields, std::string_view in_name, glm::quat T::*in_member) {
    io_fields.template AddProperty<SavedRotation>(
        in_name, [in_member](const T& in_record) { return SavedRotation{in_record.*in_member}; },
        [in_member](T& io_record, SavedRotation in_value) { io_record.*in_member = in_value.m_value; });
}

} // namespace game::detail

template <int N> struct engine::Codec<game::detail::SavedVector<N>> {
    static bool Read(const Json& in_json, game::detail::SavedVector<N>& out_value, ReadContext& io_ctx) {
        return Codec<glm::vec<N, float>>::Read(in_json, out_value.m_value, io_ctx);
    }
    static void Write(const game::detail::SavedVector<N>& in_value, Json& out_json) {
        static constexpr const char* k_names[] = {"x", "y", "z", "w"};
        out_json = Json::object();
        for (int i = 0; i < N; ++i) out_json[k_names[i]] = in_value.m_value[i];
    }
};

template <> struct engine::Codec<game::detail::SavedRotation> {
    static bool Read(const Json& in_json, game::detail::SavedRotation& out_value, ReadContext& io_ctx) {
        return Codec<glm::quat>::Read(in_json, out_value.m_value, io_ctx);
    }
    static void Write(const game::detail::SavedRotation& in_value, Json& out_json) {
        const glm::quat& q = in_value.m_value;
        const glm::vec3 euler = glm::degrees(glm::eulerAngles(q));
        out_json = Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w},
                        {"eulerAngles", {{"x", euler.x}, {"y", euler.y}, {"z", euler.z}}}};
    }
};
