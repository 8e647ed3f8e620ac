#pragma once

#include "core/value/value.hpp"

#include <utility>

namespace zar::zel {

// A field that a setting edits besides its own bound value. When the layout has no such member, a
// private stand-in holding the neutral value takes the edits, which then never reach the device.
class side_value {
public:
    side_value(core::value* field, core::value neutral)
        : own_(std::move(neutral)), node_(field != nullptr ? field : &own_)
    {}
    side_value(const side_value&) = delete;
    side_value& operator=(const side_value&) = delete;

    core::value& operator*() const { return *node_; }
    core::value* get() const { return node_; }

private:
    core::value own_;
    core::value* node_;
};

} // namespace zar::zel
