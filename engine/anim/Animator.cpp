#include "engine/anim/Animator.h"

namespace engine {

void Animator::SetBool(std::string_view in_name, bool in_value) {
    for (auto& [name, value] : m_bools) {
        if (name == in_name) {
            value = in_value;
            return;
        }
    }
    m_bools.emplace_back(std::string(in_name), in_value);
}

bool Animator::GetBool(std::string_view in_name) const {
    for (const auto& [name, value] : m_bools) {
        if (name == in_name) return value;
    }
    return false;
}

} // namespace engine
