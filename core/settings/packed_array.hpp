#pragma once

#include <cstddef>

namespace zar::core {

// N elements of E back to back in a settings block; a list of N values in the tree.
template <class E, std::size_t N>
struct packed_array {
    static_assert(N > 0);
    E items[N];
};

} // namespace zar::core
