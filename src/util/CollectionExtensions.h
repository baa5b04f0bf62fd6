#pragma once
// Any / First / Last for std::vector, std::array, C arrays and any other sized random-access list.

#include <cassert>
#include <iterator>
#include <stdexcept>

namespace pepper {

template <typename List>
concept IndexableList = requires(List& list) {
    std::size(list);
    std::begin(list)[0];
};

/// True when the list has elements.
template <IndexableList List>
constexpr bool Any(const List& list) {
    return std::size(list) != 0;
}

/// Element 0. Calling it on an empty list is a mistake (check Any() first): it asserts, and when
/// asserts are off it throws std::out_of_range rather than read past the end.
template <IndexableList List>
constexpr decltype(auto) First(List&& list) {
    if (std::size(list) == 0) {
        assert(false && "First() of an empty list: check Any(list) before");
        throw std::out_of_range("First() of an empty list");
    }
    return std::begin(list)[0];
}

/// The last element. Calling it on an empty list is a mistake (check Any() first): it asserts, and
/// when asserts are off it throws std::out_of_range rather than read past the end.
template <IndexableList List>
constexpr decltype(auto) Last(List&& list) {
    const auto size = std::size(list);
    if (size == 0) {
        assert(false && "Last() of an empty list: check Any(list) before");
        throw std::out_of_range("Last() of an empty list");
    }
    return std::begin(list)[size - 1];
}

}  // namespace pepper
