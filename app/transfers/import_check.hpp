#pragma once

#include <QString>
#include <optional>

namespace zar::core {
class device;
class settings;
class value;
} // namespace zar::core

namespace zar::zel {

class generic_setting;

// Why the device would not take `merged`, its cached tree `tree` with an imported file merged in:
// the first failure of the device's serializer while it encodes `merged` into a copy of the block
// last read (nothing is sent), else the first value that a node of `page` would not take, such as a
// number beyond a form's limits. The reason starts with the field's path, for example
// "dwcan_1.baud_rate: Invalid option: banana".
std::optional<QString> import_refusal(const core::device& device, const core::settings& settings,
                                      const generic_setting& page, const core::value& tree, const core::value& merged);

} // namespace zar::zel
