/*
 * Demangles a runtime type name and cuts off its leading namespaces, keeping template arguments in
 * full.
 */
#include "framework/core/detail/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game::detail {

std::string ShortTypeName(std::type_index in_type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(in_type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : in_type.name();
    // The name is already copied, and free accepts the null of a failed demangle.
    std::free(demangled);
    // The last "::" outside template arguments.
    int depth = 0;
    std::size_t start = 0;
    // For "game::Pool<game::Item>" start becomes 6 and stays there, giving "Pool<game::Item>".
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

} // namespace game::detail
