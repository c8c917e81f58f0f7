#pragma once
// Shortcuts over maps (std::map, std::unordered_map and the like). Static; no state.

#include <utility>

namespace game {

struct DictionaryUtils {
    // Adds the key or replaces its value.
    template <class M, class K, class V> static void AddOrUpdate(M& io_dict, const K& in_key, V&& in_value) {
        io_dict[in_key] = std::forward<V>(in_value);
    }
    // Present: the value becomes in_updater(old value); absent: added as in_adder().
    template <class M, class K, class A, class U>
    static void AddOrUpdate(M& io_dict, const K& in_key, A&& in_adder, U&& in_updater) {
        auto found = io_dict.find(in_key);
        if (found != io_dict.end()) {
            found->second = in_updater(found->second);
        } else {
            io_dict.emplace(in_key, in_adder());
        }
    }
    template <class M, class K>
    static typename M::mapped_type GetValueOrDefault(const M& in_dict, const K& in_key,
                                                     const typename M::mapped_type& in_default) {
        auto found = in_dict.find(in_key);
        return found != in_dict.end() ? found->second : in_default;
    }
    // The value, or the value type's default (null, 0, empty).
    template <class M, class K> static typename M::mapped_type TryGetValue(const M& in_dict, const K& in_key) {
        return GetValueOrDefault(in_dict, in_key, typename M::mapped_type{});
    }
};

} // namespace game
