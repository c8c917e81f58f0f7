#pragma once
// The one reader of the activities' bank files: a JSON object of id to item read into
// BankItems in file order, and arrays of records. Included only by the banks' sources.

#include "activities/banks/BankItems.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "framework/data/JsonUtils.h"

#include <optional>
#include <string_view>
#include <vector>

template <class V> struct engine::Codec<game::BankItems<V>> {
    static bool Read(const Json& in_json, game::BankItems<V>& out_items, ReadContext& io_ctx) {
        if (!in_json.is_object()) return io_ctx.Fail("expected an object of items by id");
        for (const auto& [id, item] : in_json.items()) {
            V value{};
            io_ctx.PushMember(id);
            const bool read = Codec<V>::Read(item, value, io_ctx);
            io_ctx.PopMember();
            if (!read) return false;
            out_items.Add(id, std::move(value));
        }
        return true;
    }
    static void Write(const game::BankItems<V>& in_items, Json& out_json) {
        out_json = Json::object();
        for (const auto& [id, item] : in_items) Codec<V>::Write(item, out_json[id]);
    }
};

namespace game::detail {

// The packaged bank file's items; none (logged by the reader) when it is missing or damaged.
template <class V> BankItems<V> ReadBankItems(std::string_view in_path) {
    std::optional<BankItems<V>> items = JsonUtils::ParseJsonFileFromAsset<BankItems<V>>(in_path);
    return items ? std::move(*items) : BankItems<V>{};
}

// Appends the items of in_from whose ids are not yet in io_into; a repeated id keeps the first
// item and is logged.
template <class V> void MergeBankItems(BankItems<V>& io_into, const BankItems<V>& in_from, std::string_view in_path, const char* in_where) {
    for (const auto& [id, item] : in_from) {
        if (!io_into.Add(id, item)) {
            engine::Log::Warning(in_where, "'{}' repeats the id '{}'; the first item stays", in_path, id);
        }
    }
}

// A packaged array of records; empty (logged by the reader) when it is missing or damaged.
template <class V> std::vector<V> ReadBankList(std::string_view in_path) {
    std::optional<std::vector<V>> list = JsonUtils::ParseJsonFileFromAsset<std::vector<V>>(in_path);
    return list ? std::move(*list) : std::vector<V>{};
}

} // namespace game::detail
