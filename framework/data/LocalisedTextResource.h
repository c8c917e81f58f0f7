#pragma once
// One master text table ("Text/MasterText" with a variant suffix): upper-case text key -> text,
// where a text may hold the placeholders {0}, {1}, ... Loaded and cached by
// TaggedResourceLoadService; read by LocalisationService. Main thread only.

#include "engine/serial/FieldsFwd.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct LocalisedTextResource {
    // Lookups by string_view, without building a key.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view in_key) const { return std::hash<std::string_view>{}(in_key); }
    };
    using TextTable = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    int m_version = -1;  // -1 when nothing was read
    TextTable m_text;

    // The text of an upper-case key, or null. Valid while this resource lives.
    const std::string* Find(std::string_view in_key) const {
        const auto found = m_text.find(in_key);
        return found != m_text.end() ? &found->second : nullptr;
    }

    static void DescribeFields(engine::FieldList<LocalisedTextResource>& out_fields);
};

} // namespace game
