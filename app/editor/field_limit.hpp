#pragma once

#include "core/value/number_range.hpp"

#include <string>

namespace zar::core {
class value;
}

namespace zar::zel {

// A limit a form puts on a number of the device's tree: the numbers the member `member` below
// `field` may hold ("tq_timing.brp_1"; empty for the field itself).
struct field_limit {
    const core::value* field = nullptr;
    std::string member;
    core::number_range range;
};

} // namespace zar::zel
