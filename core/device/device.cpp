/*
 * Owns a device's components and forwards connection calls to its communication component, which
 * link() looks up on each call. Without one, open, is_open, select and close return false and
 * add_disconnect_handle does nothing.
 */
#include "core/device/device.hpp"

#include <utility>

namespace zar::core {

device::device(const device_info* info, event_manager* events, std::string description, std::string serial,
               std::shared_ptr<fw_extract> recovery)
    : info_(info), events_(events), description_(std::move(description)), serial_(std::move(serial)),
      recovery_(std::move(recovery))
{}

device::~device()
{
    // Runs while components_ is still alive, so close() can reach the communication component.
    if (close_on_destroy && is_open())
        close();
}

void device::add_component(std::unique_ptr<device_component> component)
{
    // Taken before insert, which empties the unique_ptr on success. A component of a type already
    // present is destroyed on return and gets no back pointer.
    device_component* added = component.get();
    if (components_.insert(component))
        added->device = this;
}

device_component* device::component(component_type type) const
{
    return components_.find(type);
}

bool device::has_component(component_type type) const
{
    return components_.contains(type);
}

communication* device::link() const
{
    // The cast also yields null when find returns null, so callers need one check.
    return dynamic_cast<communication*>(components_.find(component_type::communication));
}

bool device::open(status_callback status, std::uint64_t option)
{
    auto* const held = link();
    return held && held->open(std::move(status), option);
}

bool device::is_open() const
{
    auto* const held = link();
    return held && held->is_open();
}

bool device::select()
{
    auto* const held = link();
    return held && held->select();
}

bool device::close()
{
    auto* const held = link();
    return held && held->close();
}

void device::add_disconnect_handle(const std::function<void()>& handle)
{
    if (auto* const held = link())
        held->add_disconnect_handle(handle);
}

} // namespace zar::core
