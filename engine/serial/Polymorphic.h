/*
 * Plugs owning pointers into the Codec scheme by way of a per-Base table of factories, readers and
 * writers. On a read, Codec handles null and ReadPolymorphic picks the table entry by name,
 * creates the object and fills it through the entry. On a write, WritePolymorphic picks the entry
 * by the object's runtime type instead. The table is filled by Register and is the state both
 * directions share, so a type has to be in it before its name can be read.
 */
#pragma once
// Records held through a pointer to their base (std::shared_ptr<Base> or std::unique_ptr<Base>)
// and told apart in JSON by a "__type" member naming the concrete type:
//
//   engine::PolymorphicTypes<StepData>::Register<TransformStepData>("TransformStepData");
//   ... {"StepsList": [{"__type": "TransformStepData", "Duration": 0.5}]}
//
// Reading builds the named type (an unknown name is a failure); with no hint the base itself is
// built when it is a concrete record. Writing puts the hint first whenever the object's type is
// registered, since the text could not be read back without it. Register before the first read.

#include "engine/serial/Fields.h"

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// No described field may use this name: WritePolymorphic copies the fields after the hint and
// would overwrite it.
inline constexpr std::string_view k_typeHintKey = "__type";

template <class Base> class PolymorphicTypes {
public:
    // The functions erase the derived type. m_read and m_write downcast without a check, so pass
    // them only objects whose type is m_type. m_create answers an object the caller owns.
    struct Entry {
        std::string m_name;
        std::type_index m_type;
        std::function<Base*()> m_create;
        std::function<bool(Base&, const Json&, ReadContext&)> m_read;
        std::function<void(const Base&, Json&)> m_write;
    };

    template <DescribedRecord Derived> static void Register(std::string_view in_name) {
        // Codec deletes the objects through Base pointers, hence the virtual destructor.
        static_assert(std::is_base_of_v<Base, Derived> && std::has_virtual_destructor_v<Base>);
        // A repeated type is ignored and keeps its first name: registering one type as "A" and
        // then as "B" leaves just "A".
        if (FindByType(typeid(Derived)) != nullptr) return;
        Entries().push_back({std::string(in_name), typeid(Derived), [] { return static_cast<Base*>(new Derived()); },
                             [](Base& io_record, const Json& in_json, ReadContext& io_ctx) {
                                 return ReadRecord(in_json, static_cast<Derived&>(io_record), io_ctx);
                             },
                             [](const Base& in_record, Json& out_json) {
                                 WriteFields(FieldList<Derived>::Of(), static_cast<const Derived&>(in_record), out_json);
                             }});
    }
    static const Entry* FindByName(std::string_view in_name) {
        for (const Entry& entry : Entries()) {
            if (entry.m_name == in_name) return &entry;
        }
        return nullptr;
    }
    static const Entry* FindByType(std::type_index in_type) {
        for (const Entry& entry : Entries()) {
            if (entry.m_type == in_type) return &entry;
        }
        return nullptr;
    }

private:
    // One table per Base, created on first use, so registration from static initialisers does not
    // depend on their order. Adding an entry can move the others, so don't keep an Entry pointer
    // across Register.
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> s_entries;
        return s_entries;
    }
};

namespace detail {
// Answers a new object the caller owns, or null with the failure recorded in io_ctx.
template <class Base> Base* ReadPolymorphic(const Json& in_json, ReadContext& io_ctx) {
    if (!in_json.is_object()) {
        io_ctx.Fail("expected an object");
        return nullptr;
    }
    auto hint = in_json.find(std::string(k_typeHintKey));
    if (hint != in_json.end()) {
        // A hint that is not a text, such as 5, ends in the same failure as an unknown name.
        const typename PolymorphicTypes<Base>::Entry* entry =
            hint->is_string() ? PolymorphicTypes<Base>::FindByName(hint->template get_ref<const std::string&>()) : nullptr;
        if (entry == nullptr) {
            io_ctx.Fail(fmt::format("unknown type {}", hint->dump()));
            return nullptr;
        }
        // Held here so that a failed read frees the object. Releasing it later does not move it,
        // so field addresses captured for deferred references stay good.
        std::unique_ptr<Base> record(entry->m_create());
        if (!entry->m_read(*record, in_json, io_ctx)) return nullptr;
        return record.release();
    }
    if constexpr (DescribedRecord<Base> && !std::is_abstract_v<Base>) {
        auto record = std::make_unique<Base>();
        if (!ReadRecord(in_json, *record, io_ctx)) return nullptr;
        return record.release();
    } else {
        io_ctx.Fail(fmt::format("missing \"{}\"", k_typeHintKey));
        return nullptr;
    }
}

template <class Base> void WritePolymorphic(const Base* in_record, Json& out_json) {
    if (in_record == nullptr) {
        out_json = nullptr;
        return;
    }
    // The match is on the exact runtime type; a class derived from a registered one needs its own
    // registration.
    if (const typename PolymorphicTypes<Base>::Entry* entry = PolymorphicTypes<Base>::FindByType(typeid(*in_record))) {
        // WriteFields empties its target first, so the fields go to a separate object and are
        // moved in behind the hint. Json keeps insertion order, giving {"__type":
        // "TransformStepData", "Duration": 0.5}.
        Json fields;
        entry->m_write(*in_record, fields);
        out_json = Json::object();
        out_json[std::string(k_typeHintKey)] = entry->m_name;
        for (auto member = fields.begin(); member != fields.end(); ++member) out_json[member.key()] = std::move(member.value());
        return;
    }
    // Without an entry just the fields of Base are written, with no hint.
    if constexpr (DescribedRecord<Base>) {
        WriteFields(FieldList<Base>::Of(), *in_record, out_json);
    } else {
        out_json = nullptr;
    }
}
} // namespace detail

// Null reads and writes as null.
template <class Base> struct Codec<std::shared_ptr<Base>> {
    static bool Read(const Json& in_json, std::shared_ptr<Base>& out_value, ReadContext& io_ctx) {
        // The old object is let go before reading, never merged into, so a failed read leaves
        // null.
        out_value.reset();
        if (in_json.is_null()) return true;
        out_value.reset(detail::ReadPolymorphic<Base>(in_json, io_ctx));
        return out_value != nullptr;
    }
    // Each pointer writes its object in full; two pointers sharing one object read back as two
    // objects.
    static void Write(const std::shared_ptr<Base>& in_value, Json& out_json) { detail::WritePolymorphic(in_value.get(), out_json); }
};
template <class Base> struct Codec<std::unique_ptr<Base>> {
    static bool Read(const Json& in_json, std::unique_ptr<Base>& out_value, ReadContext& io_ctx) {
        out_value.reset();
        if (in_json.is_null()) return true;
        out_value.reset(detail::ReadPolymorphic<Base>(in_json, io_ctx));
        return out_value != nullptr;
    }
    static void Write(const std::unique_ptr<Base>& in_value, Json& out_json) { detail::WritePolymorphic(in_value.get(), out_json); }
};

} // namespace engine
