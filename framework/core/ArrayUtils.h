#pragma once
// Small array helpers. Static; the results are new vectors.

#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace game {

struct ArrayUtils {
    template <class C> static bool IndexWithinRange(const C& in_array, int64_t in_index) {
        return in_index >= 0 && static_cast<uint64_t>(in_index) < std::size(in_array);
    }

    template <class T, class F> static std::vector<T> Filter(std::span<const T> in_array, F in_filter) {
        std::vector<T> kept;
        for (const T& element : in_array) {
            if (in_filter(element)) kept.push_back(element);
        }
        return kept;
    }

    // The primary elements the predicate keeps, and the secondary elements at the same indexes.
    template <class T1, class T2, class F>
    static std::pair<std::vector<T1>, std::vector<T2>> FilterPaired(std::span<const T1> in_primary,
                                                                    std::span<const T2> in_secondary, F in_filterFunc) {
        std::pair<std::vector<T1>, std::vector<T2>> kept;
        for (std::size_t i = 0; i < in_primary.size(); ++i) {
            if (!in_filterFunc(in_primary[i])) continue;
            kept.first.push_back(in_primary[i]);
            if (i < in_secondary.size()) kept.second.push_back(in_secondary[i]);
        }
        return kept;
    }

    // As long as the longer array: below the shorter length in_mergeFunc(shorter[i], longer[i])
    // (with equal lengths in_a's element first), then the rest of the longer array. An empty
    // array stands for an absent one.
    template <class T, class F> static std::vector<T> Merge(std::span<const T> in_a, std::span<const T> in_b, F in_mergeFunc) {
        const bool aShorter = in_a.size() <= in_b.size();
        std::span<const T> shorter = aShorter ? in_a : in_b;
        std::span<const T> longer = aShorter ? in_b : in_a;
        std::vector<T> merged(longer.begin(), longer.end());
        for (std::size_t i = 0; i < shorter.size(); ++i) merged[i] = in_mergeFunc(shorter[i], longer[i]);
        return merged;
    }

    // In place, with a generator seeded from the clock: element i swaps with i + floor(r x (n - i)).
    template <class T> static void Shuffle(std::span<T> io_array) {
        std::mt19937 generator(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        const std::size_t count = io_array.size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto offset = static_cast<std::size_t>(uniform(generator) * static_cast<double>(count - i));
            std::swap(io_array[i], io_array[i + std::min(offset, count - i - 1)]);
        }
    }
};

} // namespace game
