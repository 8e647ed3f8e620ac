#pragma once

#include "core/device/device_component.hpp"

namespace zar::zel {

class device_view;

// Ties a device to its page in the main window. The view belongs to the window's stack, so the
// component leaves it alone when it goes.
struct gui_component : core::device_component {
    explicit gui_component(device_view* v) : view(v) {}

    core::component_type type() const override { return core::component_type::gui; }

    device_view* view;
};

// The view of a device's GUI component, or null.
device_view* view_of(const core::device& d);

} // namespace zar::zel
