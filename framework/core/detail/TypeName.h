#pragma once
// The unqualified name of a type ("game::SceneService" -> "SceneService"), for log lines and
// generated object names.

#include <string>
#include <typeindex>

namespace game::detail {

std::string ShortTypeName(std::type_index in_type);

} // namespace game::detail
