/*
 * Ties the device's disk formatter component to the page's `disk` value, which the new section
 * rewrites after disk changes; if either is absent, the page is left as it was.
 */
#include "app/storage/storage_disk_section.hpp"

#include "app/editor/device_settings.hpp"
#include "app/storage/disk_formatter.hpp"
#include "core/device/components/disk_formatter.hpp"
#include "core/device/device.hpp"

namespace zar::zel {

disk_formatter* add_storage_disk(device_settings& page)
{
    auto* disks = static_cast<core::disk_formatter*>(page.device->component(core::component_type::disk_formatter));
    if (disks == nullptr || !page.has_value("disk"))
        return nullptr;
    return page.add<disk_formatter>(disks, page.value("disk"));
}

} // namespace zar::zel
