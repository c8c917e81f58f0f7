/*
 * Turns JSON text into objects and back without letting malformed input throw. Parse gives its
 * callers an object in every case, so the Get functions can look up keys on its result directly.
 * The two message builders produce the payloads sent with location events.
 */
#include "publisher/sdk/VantixJson.h"

#include "engine/core/Log.h"

namespace game::VantixJson {

nlohmann::ordered_json Parse(std::string_view in_text, std::string_view in_where) {
    if (in_text.empty()) return nlohmann::ordered_json::object();
    // The false argument turns off exceptions: broken text yields a discarded value, which fails
    // is_object just as an array or a bare number does.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(in_text, nullptr, false);
    if (json.is_object()) return json;
    engine::Log::Warning(in_where, "'{}' is not a JSON object; reading it as empty", in_text);
    return nlohmann::ordered_json::object();
}

bool GetBool(const nlohmann::ordered_json& in_json, const char* in_key, bool in_default) {
    const auto it = in_json.find(in_key);
    return it != in_json.end() && it->is_boolean() ? it->get<bool>() : in_default;
}

long GetLong(const nlohmann::ordered_json& in_json, const char* in_key, long in_default) {
    const auto it = in_json.find(in_key);
    // Any number type passes, so a fraction is cut toward zero: 2.9 reads as 2. A quoted "2" gives
    // the default.
    return it != in_json.end() && it->is_number() ? it->get<long>() : in_default;
}

std::string GetString(const nlohmann::ordered_json& in_json, const char* in_key, std::string_view in_default) {
    const auto it = in_json.find(in_key);
    return it != in_json.end() && it->is_string() ? it->get<std::string>() : std::string(in_default);
}

std::string LocationMessage(std::string_view in_location, long in_attributes) {
    return nlohmann::ordered_json{{"location", in_location}, {"attributes", in_attributes}}.dump();
}

std::string LocationFailedMessage(std::string_view in_location, std::string_view in_error) {
    return nlohmann::ordered_json{{"location", in_location}, {"vantixError", in_error}}.dump();
}

} // namespace game::VantixJson
