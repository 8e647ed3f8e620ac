#pragma once

#include "core/value/value.hpp"

#include <cmath>
#include <cstddef>

namespace zar::test_support {

// Equal trees, where a NaN equals a NaN, the sign of a zero counts and two empty values match (a
// member whose reading was refused), as two readings of one text must agree.
inline bool same_tree(const core::value& a, const core::value& b)
{
    if (!a.has_value() || !b.has_value())
        return a.has_value() == b.has_value();
    if (a.is_f64() && b.is_f64()) {
        const double x = a.get_f64();
        const double y = b.get_f64();
        return std::isnan(x) ? std::isnan(y) : x == y && std::signbit(x) == std::signbit(y);
    }
    if (a.is_array() && b.is_array()) {
        const auto& left = a.get_array();
        const auto& right = b.get_array();
        bool equal = left.size() == right.size();
        for (std::size_t i = 0; equal && i < left.size(); ++i)
            equal = same_tree(left[i], right[i]);
        return equal;
    }
    if (a.is_object() && b.is_object()) {
        const auto& left = a.get_object();
        const auto& right = b.get_object();
        bool equal = left.size() == right.size();
        for (auto l = left.begin(), r = right.begin(); equal && l != left.end(); ++l, ++r)
            equal = l->first == r->first && same_tree(l->second, r->second);
        return equal;
    }
    return a == b;
}

} // namespace zar::test_support
