#pragma once
// Component types that templates and scenes may name, each with its serialised fields.
// Every module registers its own types at start-up (a Register...Components function per
// module, called by the executable and by tests), so nothing depends on static initialisers.
// Owned by the World. Main thread only.

#include "engine/core/Component.h"
#include "engine/serial/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string m_name;
        std::type_index m_type;
        std::function<std::unique_ptr<Component>()> m_create;
        // Reads the template's members into the component; false with io_ctx's error on failure.
        std::function<bool(Component&, const Json&, ReadContext&)> m_read;
        // Whether the type serialises a member of this name.
        std::function<bool(std::string_view)> m_hasField;
        // Writes a number into a field by name (animation curves); false when there is none.
        std::function<bool(Component&, std::string_view, float)> m_setNumber;
    };

    // Registers T under in_name; T's DescribeFields, when it has one, gives its fields.
    template <class T> void Register(std::string_view in_name) {
        static_assert(std::is_base_of_v<Component, T>);
        Entry entry{std::string(in_name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                    nullptr, nullptr, nullptr};
        if constexpr (DescribedRecord<T>) {
            entry.m_read = [](Component& io_component, const Json& in_json, ReadContext& io_ctx) {
                return ReadFields(FieldList<T>::Of(), in_json, static_cast<T&>(io_component), io_ctx);
            };
            entry.m_hasField = [](std::string_view in_field) { return FieldList<T>::Of().Find(in_field) != nullptr; };
            entry.m_setNumber = [](Component& io_component, std::string_view in_field, float in_value) {
                using Field = typename FieldList<T>::Field;
                struct Call {
                    const Field* m_field;
                    T* m_record;
                };
                Call call{FieldList<T>::Of().Find(in_field), &static_cast<T&>(io_component)};
                if (call.m_field == nullptr) return false;
                return detail::WithNumber(in_value, [](void* in_context, const Json& in_number) {
                    const Call& c = *static_cast<const Call*>(in_context);
                    ReadContext ctx;
                    return c.m_field->m_read(*c.m_record, in_number, ctx);
                }, &call);
            };
        } else {
            entry.m_read = [](Component&, const Json&, ReadContext&) { return true; };
            entry.m_hasField = [](std::string_view) { return false; };
            entry.m_setNumber = [](Component&, std::string_view, float) { return false; };
        }
        Add(std::move(entry));
    }

    const Entry* Find(std::string_view in_name) const;
    const Entry* Find(std::type_index in_type) const;

private:
    void Add(Entry in_entry);

    std::unordered_map<std::string, Entry> m_byName;
    std::unordered_map<std::type_index, std::string> m_nameByType;
};

} // namespace engine
