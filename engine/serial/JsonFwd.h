#pragma once
// The JSON type of records and templates, for headers that only name it (pointers, references,
// declarations); sources that read or write it include <nlohmann/json.hpp>.

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

} // namespace engine
