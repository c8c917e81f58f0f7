#pragma once
// The JSON text that passes between the SDK layers: parsed leniently (a text that does not
// parse is logged and read as an empty object) and always written by the JSON writer, so
// quotes and control characters in names arrive escaped.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game::VantixJson {

// The object in in_text, or an empty object (and a log line under in_where) when it is not one.
nlohmann::ordered_json Parse(std::string_view in_text, std::string_view in_where);
// A member of in_json, or in_default when it is missing or of another type.
bool GetBool(const nlohmann::ordered_json& in_json, const char* in_key, bool in_default);
long GetLong(const nlohmann::ordered_json& in_json, const char* in_key, long in_default);
std::string GetString(const nlohmann::ordered_json& in_json, const char* in_key, std::string_view in_default);
// {"location": ..., "attributes": ...}
std::string LocationMessage(std::string_view in_location, long in_attributes);
// {"location": ..., "vantixError": ...}
std::string LocationFailedMessage(std::string_view in_location, std::string_view in_error);

} // namespace game::VantixJson
