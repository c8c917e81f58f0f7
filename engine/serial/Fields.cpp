/*
 * Holds the JSON side of field reading and writing: the error state of a read, thin wrappers over
 * nlohmann::json, and the shared parser for small groups of floats. A codec tests the kind of a
 * value, converts it, and on a mismatch calls ReadContext::Fail, which adds the path of members
 * entered so far. The getters and setters do no checking of their own, so the kind tests have to
 * come first.
 */
#include "engine/serial/Fields.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// "Entries[2].ResourcePaths": the members entered so far.
std::string MemberPath(const std::vector<std::string>& in_members) {
    std::string where;
    for (const std::string& member : in_members) {
        // An index joins without a dot, giving "Entries[2]" but "Entries[2].ResourcePaths".
        // front() needs every pushed member to be non-empty.
        if (!where.empty() && member.front() != '[') where += '.';
        where += member;
    }
    return where;
}

} // namespace

void ReadContext::PushIndex(std::size_t in_index) { m_members.push_back(fmt::format("[{}]", in_index)); }

// Always answers false, so a codec can return the call directly. Only the first error is kept,
// since outer readers may fail again with a less exact path.
bool ReadContext::Fail(std::string_view in_message) {
    if (m_error.empty()) {
        const std::string where = MemberPath(m_members);
        m_error = where.empty() ? std::string(in_message) : fmt::format("{}: {}", where, in_message);
    }
    return false;
}

// Every codec checks the kind of its value before it changes anything, so a failed read of a
// null left the field as the constructor made it.
bool ReadContext::TakeNullAsAbsent(const Json& in_value) {
    if (!in_value.is_null()) return false;
    Log::Warning("Fields::Read", "'{}': '{}' is null; read as absent, the field keeps its default",
                 m_source.empty() ? std::string("record") : m_source, MemberPath(m_members));
    // Without this the old message would stay, and Fail would then ignore a later, real error.
    m_error.clear();
    return true;
}

// True means only that the sink took the path and the assignment, not that the object was found.
bool ReadContext::DeferRef(std::string in_path, RefAssign in_assign) {
    if (!m_refSink) return Fail("object references can only be read inside templates");
    m_refSink(std::move(in_path), std::move(in_assign));
    return true;
}

namespace detail {

bool IsNull(const Json& in_json) { return in_json.is_null(); }
bool IsBoolean(const Json& in_json) { return in_json.is_boolean(); }
bool IsNumber(const Json& in_json) { return in_json.is_number(); }
// Also true for unsigned numbers, so IsUnsigned has to be asked first where the two must be told
// apart.
bool IsInteger(const Json& in_json) { return in_json.is_number_integer(); }
bool IsUnsigned(const Json& in_json) { return in_json.is_number_unsigned(); }
bool IsFloat(const Json& in_json) { return in_json.is_number_float(); }
bool IsString(const Json& in_json) { return in_json.is_string(); }
bool IsArray(const Json& in_json) { return in_json.is_array(); }
bool IsObject(const Json& in_json) { return in_json.is_object(); }
bool GetBool(const Json& in_json) { return in_json.get<bool>(); }
int64_t GetSigned(const Json& in_json) { return in_json.get<int64_t>(); }
uint64_t GetUnsigned(const Json& in_json) { return in_json.get<uint64_t>(); }
float GetFloat(const Json& in_json) { return in_json.get<float>(); }
double GetDouble(const Json& in_json) { return in_json.get<double>(); }
// The number lives only during the call, so in_read must not keep a reference to it. Parentheses
// matter here: braces can make a one-element array instead.
bool WithNumber(float in_value, bool (*in_read)(void*, const Json&), void* in_context) {
    const Json number(in_value);
    return in_read(in_context, number);
}
const std::string& GetString(const Json& in_json) { return in_json.get_ref<const std::string&>(); }
std::size_t GetSize(const Json& in_json) { return in_json.size(); }
// Not range-checked; in_index must be below GetSize.
const Json& GetElement(const Json& in_json, std::size_t in_index) { return in_json[in_index]; }

const Json* FindMember(const Json& in_json, const std::string& in_name) {
    auto member = in_json.find(in_name);
    return member == in_json.end() ? nullptr : &*member;
}

// Stops at the first visit that answers false and passes that on; an empty object answers true.
bool ForEachMember(const Json& in_json, const std::function<bool(const std::string& in_key, const Json& in_value)>& in_visit) {
    for (auto it = in_json.begin(); it != in_json.end(); ++it) {
        if (!in_visit(it.key(), it.value())) return false;
    }
    return true;
}

void SetNull(Json& out_json) { out_json = nullptr; }
void SetBool(Json& out_json, bool in_value) { out_json = in_value; }
void SetSigned(Json& out_json, int64_t in_value) { out_json = in_value; }
void SetUnsigned(Json& out_json, uint64_t in_value) { out_json = in_value; }
void SetFloat(Json& out_json, float in_value) { out_json = in_value; }
void SetDouble(Json& out_json, double in_value) { out_json = in_value; }
void SetString(Json& out_json, std::string in_value) { out_json = std::move(in_value); }
void SetCopy(Json& out_json, const Json& in_value) { out_json = in_value; }
void SetEmptyArray(Json& out_json) { out_json = Json::array(); }
void SetEmptyObject(Json& out_json) { out_json = Json::object(); }

// The reference can dangle after the next append to the same array, so fill the element before
// adding another.
Json& AppendElement(Json& io_array) {
    io_array.push_back(nullptr);
    return io_array.back();
}

Json& GetOrAddMember(Json& io_object, const std::string& in_name) { return io_object[in_name]; }

namespace {
int HexDigit(char in_c) {
    if (in_c >= '0' && in_c <= '9') return in_c - '0';
    if (in_c >= 'a' && in_c <= 'f') return in_c - 'a' + 10;
    if (in_c >= 'A' && in_c <= 'F') return in_c - 'A' + 10;
    return -1;
}
} // namespace

bool ToWholeNumber(double in_value, int64_t& out_value) {
    // Checked before the cast: a double outside the int64 range has no defined conversion.
    constexpr double k_limit = 9223372036854775808.0;  // 2^63
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // -2^63 passes, 2^63 does not, and 2.5 fails the trunc test.
    if (!(in_value >= -k_limit && in_value < k_limit) || std::trunc(in_value) != in_value) return false;
    out_value = static_cast<int64_t>(in_value);
    return true;
}

// Accepts an array, an object or, for four values, a colour string. Values are stored as they are
// parsed, so [1, "a"] changes the first one before failing; a caller that needs all or nothing
// passes a copy.
bool ReadFloats(const Json& in_json, float* out_values, int in_count, const char* in_names, ReadContext& io_ctx) {
    if (in_json.is_array()) {
        if (in_json.size() != static_cast<std::size_t>(in_count)) {
            return io_ctx.Fail(fmt::format("expected an array of {} numbers", in_count));
        }
        for (int i = 0; i < in_count; ++i) {
            const Json& item = in_json[static_cast<std::size_t>(i)];
            if (!item.is_number()) return io_ctx.Fail("expected numbers");
            out_values[i] = item.get<float>();
        }
        return true;
    }
    if (in_json.is_object()) {
        // Members by name; a missing one keeps its value. "xyzwrgba": r..a alias x..w.
        const std::size_t names = std::strlen(in_names);
        for (std::size_t n = 0; n < names; ++n) {
            // In "xyzwrgba" the r is at position 4 and maps to 0, like x. When both are present r
            // wins, being read later.
            const int index = static_cast<int>(n % 4);
            if (index >= in_count) continue;
            auto member = in_json.find(std::string(1, in_names[n]));
            if (member == in_json.end()) continue;
            if (!member->is_number()) return io_ctx.Fail("expected numbers");
            out_values[index] = member->get<float>();
        }
        return true;
    }
    if (in_json.is_string() && in_count == 4) {
        const std::string& text = in_json.get_ref<const std::string&>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Opaque unless an alpha pair follows. "#FF8000" gives 255/255 = 1, 128/255 = about
            // 0.502, 0 and this 1; nine characters overwrite it at c = 3.
            out_values[3] = 1.0f;
            for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
                const int high = HexDigit(text[i]);
                const int low = HexDigit(text[i + 1]);
                if (high < 0 || low < 0) return io_ctx.Fail(fmt::format("'{}' is not a #RRGGBB colour", text));
                out_values[c] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            return true;
        }
        return io_ctx.Fail(fmt::format("'{}' is not a #RRGGBB colour", text));
    }
    return io_ctx.Fail("expected an array of numbers");
}

} // namespace detail

bool Codec<glm::quat>::Read(const Json& in_json, glm::quat& out_value, ReadContext& io_ctx) {
    // Starting from the current value lets an object that names only some members keep the others.
    float values[4] = {out_value.x, out_value.y, out_value.z, out_value.w};
    if (!detail::ReadFloats(in_json, values, 4, "xyzw", io_ctx)) return false;
    // The glm constructor takes w first, while the JSON order is x, y, z, w.
    out_value = glm::quat(values[3], values[0], values[1], values[2]);
    return true;
}

void Codec<glm::quat>::Write(const glm::quat& in_value, Json& out_json) {
    out_json = Json::array({in_value.x, in_value.y, in_value.z, in_value.w});
}

} // namespace engine
