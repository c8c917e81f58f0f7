/*
 * Keeps component entries by name plus a second map from C++ type to name, so a lookup by type
 * finds the name first and then the entry.
 */
#include "engine/serial/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::Add(Entry in_entry) {
    if (m_byName.contains(in_entry.m_name)) {
        Log::Warning("ComponentRegistry::Register", "'{}' registered twice; the first registration stays",
                     in_entry.m_name);
        return;
    }
    // A type registered again under another name keeps its first name here, because emplace never
    // overwrites.
    m_nameByType.emplace(in_entry.m_type, in_entry.m_name);
    std::string name = in_entry.m_name;
    m_byName.emplace(std::move(name), std::move(in_entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view in_name) const {
    auto found = m_byName.find(std::string(in_name));
    return found == m_byName.end() ? nullptr : &found->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index in_type) const {
    auto name = m_nameByType.find(in_type);
    return name == m_nameByType.end() ? nullptr : Find(name->second);
}

} // namespace engine
