/*
 * Identifies a device by its view instead of its address or description: the handle keeps a
 * guarded view pointer and searches the application's device list for it at each lookup.
 */
#include "app/devices/device_handle.hpp"

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"

namespace zar::zel {

device_handle::device_handle(const device& d) : view_(view_of(d)), names_device_(view_ != nullptr) {}

device_handle device_handle::holding(const core::device_component* part)
{
    for (const auto& [description, listed] : application::instance().devices()) {
        for (const auto& [type, component] : listed->components()) {
            if (component.get() == part)
                return device_handle(*listed);
        }
    }
    return {};
}

device* device_handle::get() const
{
    // Needed before the search: a null view would otherwise match a listed device that has no
    // view.
    if (view_ == nullptr)
        return nullptr;
    for (const auto& [description, listed] : application::instance().devices()) {
        if (view_of(*listed) == view_)
            return listed.get();
    }
    return nullptr;
}

} // namespace zar::zel
