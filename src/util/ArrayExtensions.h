#pragma once
// ArrayExtensions: helpers over arrays and lists (std::vector, std::array, spans, C arrays).

#include "platform/core/Random.h"
#include "platform/core/RandomStream.h"

#include <iterator>
#include <ranges>

class ArrayExtensions final {
public:
    // A uniformly random element drawn from the shared generator; the element type's empty value
    // (0, nullptr, "") when there is none.
    template <std::ranges::sized_range Range>
    static std::ranges::range_value_t<Range> SelectRandom(const Range& items) {
        if (std::ranges::empty(items)) return {};
        return *std::ranges::next(std::ranges::begin(items), engine::Random::Range(0, Count(items)));
    }
    // The same, drawn from `stream` (systems that own a reproducible stream).
    template <std::ranges::sized_range Range>
    static std::ranges::range_value_t<Range> SelectRandom(const Range& items, engine::RandomStream& stream) {
        if (std::ranges::empty(items)) return {};
        return *std::ranges::next(std::ranges::begin(items), stream.Range(0, Count(items)));
    }

    template <std::ranges::sized_range Range>
    static bool IsEmpty(const Range& items) {
        return std::ranges::empty(items);
    }

private:
    template <class Range>
    static int Count(const Range& items) {
        return static_cast<int>(std::ranges::size(items));
    }
};
