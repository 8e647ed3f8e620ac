#pragma once

namespace zar::zel {

class device_settings;
class disk_formatter;

// Adds the "Storage Disk" section when the device has a disk formatter and the page's tree a `disk`
// field; returns it, or null when it is not added.
disk_formatter* add_storage_disk(device_settings& page);

} // namespace zar::zel
