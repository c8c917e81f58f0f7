#pragma once
// Serialised fields of records and components, and the JSON codec over them. A record declares
// DescribeFields in its header (see "engine/serial/FieldsFwd.h") and lists its fields once, in
// its source:
//
//   void LockRecord::DescribeFields(engine::FieldList<LockRecord>& out_fields) {
//       out_fields.Add("m_id", &LockRecord::m_id).Add("m_type", &LockRecord::m_type);
//   }
//
// Reading sets each field whose member is present (a missing member keeps the constructor's
// value); an unknown enum name or a member of the wrong kind is a failure with a message that
// names the member. Writing emits one member per field under its name, enums by name, text-keyed
// maps as objects.
//
// The codec reaches JSON values through the accessors of detail (defined in Fields.cpp), so this
// header does not need the JSON library; sources that build or inspect JSON values themselves
// include <nlohmann/json.hpp>.

#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/serial/JsonFwd.h"

#include <glm/fwd.hpp>

#include <cstdint>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

// State of one read: where we are (for messages), the first error, and, inside templates,
// the references to resolve once the whole tree exists.
class ReadContext {
public:
    using RefAssign = std::function<void(SceneObject* in_target)>;
    using RefSink = std::function<void(std::string in_path, RefAssign in_assign)>;

    explicit ReadContext(std::string in_source = {}) : m_source(std::move(in_source)) {}

    // Records the first failure; always answers false so callers can `return ctx.Fail(...)`.
    bool Fail(std::string_view in_message);
    const std::string& GetError() const { return m_error; }
    bool HasFailed() const { return !m_error.empty(); }
    // After a field failed to read in_value: a null counts as absent (the field keeps its value),
    // the failure is withdrawn and logged with the member's path. False for anything else.
    bool TakeNullAsAbsent(const Json& in_value);
    const std::string& GetSource() const { return m_source; }

    void PushMember(std::string_view in_name) { m_members.emplace_back(in_name); }
    // An array element "[i]" of the member being read.
    void PushIndex(std::size_t in_index);
    void PopMember() { m_members.pop_back(); }

    // Set by the template builder; outside templates references cannot be read.
    void SetRefSink(RefSink in_sink) { m_refSink = std::move(in_sink); }
    bool DeferRef(std::string in_path, RefAssign in_assign);

private:
    std::string m_source;
    std::vector<std::string> m_members;
    std::string m_error;
    RefSink m_refSink;
};

template <class V, class = void> struct Codec;

// Accessors of JSON values for the codec, out of line. Members are looked up by name, arrays by
// index; the setters replace the value. References answered stay valid while the value lives
// and is not changed.
namespace detail {
bool IsNull(const Json& in_json);
bool IsBoolean(const Json& in_json);
bool IsNumber(const Json& in_json);
bool IsInteger(const Json& in_json);
bool IsUnsigned(const Json& in_json);
bool IsFloat(const Json& in_json);
bool IsString(const Json& in_json);
bool IsArray(const Json& in_json);
bool IsObject(const Json& in_json);
bool GetBool(const Json& in_json);
int64_t GetSigned(const Json& in_json);
uint64_t GetUnsigned(const Json& in_json);
float GetFloat(const Json& in_json);
double GetDouble(const Json& in_json);
const std::string& GetString(const Json& in_json);
std::size_t GetSize(const Json& in_json);
const Json& GetElement(const Json& in_json, std::size_t in_index);
// Null when in_json has no such member.
const Json* FindMember(const Json& in_json, const std::string& in_name);
// Visits the members of an object in order until in_visit answers false; answers false then.
bool ForEachMember(const Json& in_json, const std::function<bool(const std::string& in_key, const Json& in_value)>& in_visit);

void SetNull(Json& out_json);
void SetBool(Json& out_json, bool in_value);
void SetSigned(Json& out_json, int64_t in_value);
void SetUnsigned(Json& out_json, uint64_t in_value);
void SetFloat(Json& out_json, float in_value);
void SetDouble(Json& out_json, double in_value);
void SetString(Json& out_json, std::string in_value);
void SetCopy(Json& out_json, const Json& in_value);
void SetEmptyArray(Json& out_json);
void SetEmptyObject(Json& out_json);
// Calls in_read(in_context, number) with in_value as a JSON number, without the caller naming the
// JSON library; allocates nothing for a number.
bool WithNumber(float in_value, bool (*in_read)(void* in_context, const Json& in_number), void* in_context);
// A new null element at the end of an array.
Json& AppendElement(Json& io_array);
// The member of that name of an object, added as null if missing.
Json& GetOrAddMember(Json& io_object, const std::string& in_name);
} // namespace detail

template <class T> concept DescribedRecord = requires(FieldList<T>& in_fields) { T::DescribeFields(in_fields); };

template <class T> class FieldList {
public:
    struct Field {
        std::string m_name;
        std::function<bool(T&, const Json&, ReadContext&)> m_read;
        std::function<void(const T&, Json&)> m_write;
    };

    // A data member (of T or of a base of T).
    template <class V, class B> FieldList& Add(std::string_view in_name, V B::*in_member) {
        static_assert(std::is_base_of_v<B, T>);
        m_fields.push_back({std::string(in_name),
                            [in_member](T& io_record, const Json& in_json, ReadContext& io_ctx) {
                                return Codec<V>::Read(in_json, static_cast<B&>(io_record).*in_member, io_ctx);
                            },
                            [in_member](const T& in_record, Json& out_json) {
                                Codec<V>::Write(static_cast<const B&>(in_record).*in_member, out_json);
                            }});
        return *this;
    }
    // A read-write property through a getter and a setter.
    template <class V> FieldList& AddProperty(std::string_view in_name, std::function<V(const T&)> in_get,
                                              std::function<void(T&, V)> in_set) {
        m_fields.push_back({std::string(in_name),
                            [in_set](T& io_record, const Json& in_json, ReadContext& io_ctx) {
                                V value{};
                                if (!Codec<V>::Read(in_json, value, io_ctx)) return false;
                                in_set(io_record, std::move(value));
                                return true;
                            },
                            [in_get](const T& in_record, Json& out_json) { Codec<V>::Write(in_get(in_record), out_json); }});
        return *this;
    }
    // Every field of a described base class.
    template <DescribedRecord B> FieldList& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        FieldList<B> base;
        B::DescribeFields(base);
        for (auto& field : base.GetFields()) {
            m_fields.push_back({field.m_name,
                                [read = field.m_read](T& io_record, const Json& in_json, ReadContext& io_ctx) {
                                    return read(static_cast<B&>(io_record), in_json, io_ctx);
                                },
                                [write = field.m_write](const T& in_record, Json& out_json) {
                                    write(static_cast<const B&>(in_record), out_json);
                                }});
        }
        return *this;
    }

    const std::vector<Field>& GetFields() const { return m_fields; }
    const Field* Find(std::string_view in_name) const {
        for (const Field& field : m_fields) {
            if (field.m_name == in_name) return &field;
        }
        return nullptr;
    }

    // The list of a described type, built once.
    static const FieldList& Of() requires DescribedRecord<T> {
        static const FieldList s_fields = [] {
            FieldList fields;
            T::DescribeFields(fields);
            return fields;
        }();
        return s_fields;
    }

private:
    std::vector<Field> m_fields;
};

// Reads the members of in_json that are fields of T into io_record. Members that are not
// fields are ignored.
template <class T> bool ReadFields(const FieldList<T>& in_fields, const Json& in_json, T& io_record, ReadContext& io_ctx) {
    if (!detail::IsObject(in_json)) return io_ctx.Fail("expected an object");
    for (const typename FieldList<T>::Field& field : in_fields.GetFields()) {
        const Json* member = detail::FindMember(in_json, field.m_name);
        if (member == nullptr) continue;
        io_ctx.PushMember(field.m_name);
        const bool ok = field.m_read(io_record, *member, io_ctx) || io_ctx.TakeNullAsAbsent(*member);
        io_ctx.PopMember();
        if (!ok) return false;
    }
    return true;
}

template <class T> void WriteFields(const FieldList<T>& in_fields, const T& in_record, Json& out_json) {
    detail::SetEmptyObject(out_json);
    for (const typename FieldList<T>::Field& field : in_fields.GetFields()) {
        field.m_write(in_record, detail::GetOrAddMember(out_json, field.m_name));
    }
}

// Convenience over a described record: read or write the whole record.
template <DescribedRecord T> bool ReadRecord(const Json& in_json, T& io_record, ReadContext& io_ctx) {
    return ReadFields(FieldList<T>::Of(), in_json, io_record, io_ctx);
}
// J is always Json; as a parameter it lets callers that hold the JSON library instantiate this.
template <DescribedRecord T, class J = Json> J WriteRecord(const T& in_record) {
    J json;
    WriteFields(FieldList<T>::Of(), in_record, json);
    return json;
}

// ---------------------------------------------------------------------------------------------
// Codecs

template <> struct Codec<bool> {
    static bool Read(const Json& in_json, bool& out_value, ReadContext& io_ctx) {
        if (!detail::IsBoolean(in_json)) return io_ctx.Fail("expected true or false");
        out_value = detail::GetBool(in_json);
        return true;
    }
    static void Write(bool in_value, Json& out_json) { detail::SetBool(out_json, in_value); }
};

namespace detail {
// The 64-bit integer a double holds exactly; false for a fraction or a value out of range.
bool ToWholeNumber(double in_value, int64_t& out_value);
}

template <class V> struct Codec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static bool Read(const Json& in_json, V& out_value, ReadContext& io_ctx) {
        if (detail::IsInteger(in_json)) {
            // Exact 64-bit integers; out of range for the field is a failure, not a wrap.
            if (detail::IsUnsigned(in_json)) {
                const uint64_t value = detail::GetUnsigned(in_json);
                if (value > static_cast<uint64_t>(std::numeric_limits<V>::max())) return io_ctx.Fail("integer out of range");
                out_value = static_cast<V>(value);
                return true;
            }
            return ReadSigned(detail::GetSigned(in_json), out_value, io_ctx);
        }
        // A whole number written as 3.0 is still accepted.
        if (detail::IsFloat(in_json)) {
            int64_t whole = 0;
            if (!detail::ToWholeNumber(detail::GetDouble(in_json), whole)) return io_ctx.Fail("expected a whole number");
            return ReadSigned(whole, out_value, io_ctx);
        }
        return io_ctx.Fail("expected a whole number");
    }
    static void Write(V in_value, Json& out_json) {
        if constexpr (std::is_signed_v<V>) {
            detail::SetSigned(out_json, in_value);
        } else {
            detail::SetUnsigned(out_json, in_value);
        }
    }

private:
    static bool ReadSigned(int64_t in_value, V& out_value, ReadContext& io_ctx) {
        if constexpr (std::is_unsigned_v<V>) {
            if (in_value < 0) return io_ctx.Fail("negative value for an unsigned field");
            if (static_cast<uint64_t>(in_value) > static_cast<uint64_t>(std::numeric_limits<V>::max())) return io_ctx.Fail("integer out of range");
        } else {
            if (in_value < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
                in_value > static_cast<int64_t>(std::numeric_limits<V>::max())) return io_ctx.Fail("integer out of range");
        }
        out_value = static_cast<V>(in_value);
        return true;
    }
};

template <class V> struct Codec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static bool Read(const Json& in_json, V& out_value, ReadContext& io_ctx) {
        if (!detail::IsNumber(in_json)) return io_ctx.Fail("expected a number");
        if constexpr (std::is_same_v<V, float>) {
            out_value = detail::GetFloat(in_json);
        } else {
            out_value = static_cast<V>(detail::GetDouble(in_json));
        }
        return true;
    }
    static void Write(V in_value, Json& out_json) {
        if constexpr (std::is_same_v<V, float>) {
            detail::SetFloat(out_json, in_value);
        } else {
            detail::SetDouble(out_json, static_cast<double>(in_value));
        }
    }
};

template <> struct Codec<std::string> {
    static bool Read(const Json& in_json, std::string& out_value, ReadContext& io_ctx) {
        if (!detail::IsString(in_json)) return io_ctx.Fail("expected a text");
        out_value = detail::GetString(in_json);
        return true;
    }
    static void Write(const std::string& in_value, Json& out_json) { detail::SetString(out_json, in_value); }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(NamedEnum<E>, "declare the enum's names with ENGINE_ENUM_NAMES");
    static bool Read(const Json& in_json, E& out_value, ReadContext& io_ctx) {
        if (!detail::IsString(in_json)) return io_ctx.Fail("expected an enum member name");
        const std::string& name = detail::GetString(in_json);
        std::optional<E> value = EnumFromName<E>(name);
        if (!value) return io_ctx.Fail("unknown enum name '" + name + "'");
        out_value = *value;
        return true;
    }
    static void Write(E in_value, Json& out_json) { detail::SetString(out_json, std::string(EnumToName(in_value))); }
};

namespace detail {
bool ReadFloats(const Json& in_json, float* out_values, int in_count, const char* in_names, ReadContext& io_ctx);
}

// Vectors as arrays [x, y, ...]; objects with x/y/z/w or r/g/b/a members and "#RRGGBB[AA]"
// texts (four components only) are read too.
template <int N, class V, glm::qualifier Q> struct Codec<glm::vec<N, V, Q>, std::enable_if_t<std::is_floating_point_v<V>>> {
    static bool Read(const Json& in_json, glm::vec<N, V, Q>& out_value, ReadContext& io_ctx) {
        float values[N];
        for (int i = 0; i < N; ++i) values[i] = static_cast<float>(out_value[i]);
        if (!detail::ReadFloats(in_json, values, N, N == 4 ? "xyzwrgba" : "xyzw", io_ctx)) return false;
        for (int i = 0; i < N; ++i) out_value[i] = static_cast<V>(values[i]);
        return true;
    }
    static void Write(const glm::vec<N, V, Q>& in_value, Json& out_json) {
        detail::SetEmptyArray(out_json);
        for (int i = 0; i < N; ++i) Codec<V>::Write(in_value[i], detail::AppendElement(out_json));
    }
};

template <int N, class V, glm::qualifier Q> struct Codec<glm::vec<N, V, Q>, std::enable_if_t<std::is_integral_v<V>>> {
    static bool Read(const Json& in_json, glm::vec<N, V, Q>& out_value, ReadContext& io_ctx) {
        if (!detail::IsArray(in_json) || detail::GetSize(in_json) != static_cast<std::size_t>(N)) return io_ctx.Fail("expected an array of whole numbers");
        for (int i = 0; i < N; ++i) {
            if (!Codec<V>::Read(detail::GetElement(in_json, static_cast<std::size_t>(i)), out_value[i], io_ctx)) return false;
        }
        return true;
    }
    static void Write(const glm::vec<N, V, Q>& in_value, Json& out_json) {
        detail::SetEmptyArray(out_json);
        for (int i = 0; i < N; ++i) Codec<V>::Write(in_value[i], detail::AppendElement(out_json));
    }
};

// Quaternions as [x, y, z, w].
template <> struct Codec<glm::quat> {
    static bool Read(const Json& in_json, glm::quat& out_value, ReadContext& io_ctx);
    static void Write(const glm::quat& in_value, Json& out_json);
};

template <class V> struct Codec<std::vector<V>> {
    static bool Read(const Json& in_json, std::vector<V>& out_value, ReadContext& io_ctx) {
        if (!detail::IsArray(in_json)) return io_ctx.Fail("expected an array");
        // Sized first: elements keep their addresses for references resolved later.
        const std::size_t size = detail::GetSize(in_json);
        out_value.clear();
        out_value.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            io_ctx.PushIndex(i);
            const bool ok = Codec<V>::Read(detail::GetElement(in_json, i), out_value[i], io_ctx);
            io_ctx.PopMember();
            if (!ok) return false;
        }
        return true;
    }
    static void Write(const std::vector<V>& in_value, Json& out_json) {
        detail::SetEmptyArray(out_json);
        for (const V& element : in_value) Codec<V>::Write(element, detail::AppendElement(out_json));
    }
};

namespace detail {
template <class K> bool KeyFromText(const std::string& in_text, K& out_key, ReadContext& io_ctx) {
    if constexpr (std::is_same_v<K, std::string>) {
        out_key = in_text;
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        std::optional<K> key = EnumFromName<K>(in_text);
        if (!key) return io_ctx.Fail("unknown enum name '" + in_text + "' as a key");
        out_key = *key;
        return true;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are texts, enums or whole numbers");
        try {
            out_key = static_cast<K>(std::stoll(in_text));
        } catch (...) {
            return io_ctx.Fail("'" + in_text + "' is not a whole-number key");
        }
        return true;
    }
}
template <class K> std::string KeyToText(const K& in_key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return in_key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::string(EnumToName(in_key));
    } else {
        return std::to_string(in_key);
    }
}
} // namespace detail

// Maps as objects keyed by text (enum keys by member name).
template <class M> struct MapCodec {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static bool Read(const Json& in_json, M& out_value, ReadContext& io_ctx) {
        if (!detail::IsObject(in_json)) return io_ctx.Fail("expected an object");
        out_value.clear();
        return detail::ForEachMember(in_json, [&](const std::string& in_key, const Json& in_member) {
            K key{};
            if (!detail::KeyFromText(in_key, key, io_ctx)) return false;
            io_ctx.PushMember(in_key);
            const bool ok = Codec<V>::Read(in_member, out_value[key], io_ctx);
            io_ctx.PopMember();
            return ok;
        });
    }
    static void Write(const M& in_value, Json& out_json) {
        detail::SetEmptyObject(out_json);
        for (const auto& [key, value] : in_value) Codec<V>::Write(value, detail::GetOrAddMember(out_json, detail::KeyToText(key)));
    }
};
template <class K, class V, class C, class A> struct Codec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>> {};

template <class V> struct Codec<std::optional<V>> {
    static bool Read(const Json& in_json, std::optional<V>& out_value, ReadContext& io_ctx) {
        if (detail::IsNull(in_json)) {
            out_value.reset();
            return true;
        }
        V value{};
        if (!Codec<V>::Read(in_json, value, io_ctx)) return false;
        out_value = std::move(value);
        return true;
    }
    static void Write(const std::optional<V>& in_value, Json& out_json) {
        if (in_value) {
            Codec<V>::Write(*in_value, out_json);
        } else {
            detail::SetNull(out_json);
        }
    }
};

template <> struct Codec<Json> {
    static bool Read(const Json& in_json, Json& out_value, ReadContext&) {
        detail::SetCopy(out_value, in_json);
        return true;
    }
    static void Write(const Json& in_value, Json& out_json) { detail::SetCopy(out_json, in_value); }
};

template <DescribedRecord T> struct Codec<T> {
    static bool Read(const Json& in_json, T& out_value, ReadContext& io_ctx) { return ReadRecord(in_json, out_value, io_ctx); }
    static void Write(const T& in_value, Json& out_json) { WriteFields(FieldList<T>::Of(), in_value, out_json); }
};

namespace detail {
template <class T> T* ComponentOn(SceneObject* in_object);
} // namespace detail

// References inside a template: the relative path of the target object from the template's
// root ("" for the root itself); a component reference takes the first component of that type
// on the target. Written as null (references are not saved).
template <class T> struct Codec<Ref<T>> {
    static bool Read(const Json& in_json, Ref<T>& out_value, ReadContext& io_ctx) {
        if (detail::IsNull(in_json)) {
            out_value.Reset();
            return true;
        }
        if (!detail::IsString(in_json)) return io_ctx.Fail("expected the path of an object of the template");
        Ref<T>* field = &out_value;
        return io_ctx.DeferRef(detail::GetString(in_json), [field](SceneObject* in_target) {
            *field = detail::ComponentOn<T>(in_target);
        });
    }
    static void Write(const Ref<T>&, Json& out_json) { detail::SetNull(out_json); }
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine::detail {
template <class T> T* ComponentOn(SceneObject* in_object) {
    if (in_object == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return in_object;
    } else {
        return in_object->GetComponent<T>();
    }
}
} // namespace engine::detail
