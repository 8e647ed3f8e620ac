#pragma once

#include "core/value/value.hpp"

#include <QString>
#include <optional>

namespace zar::core {
class device;
class settings;
} // namespace zar::core

namespace zar::zel {

class generic_setting;

// The cached tree with every scalar of the kind its field has on the device, as the device's
// serializer decodes the block last read: what an imported file is judged by and takes its kinds
// from, whatever kinds earlier imports or edits left in the tree. The tree itself for a device
// without a serializer.
core::value field_kinds(const core::device& device, const core::settings& settings, const core::value& tree);

// Why the device would not take `merged`, its cached tree `tree` with an imported file merged in:
// the first failure of the device's serializer while it encodes `merged` into a copy of the block
// last read (nothing is sent), else the first value that a node of `page` would not take, such as a
// number beyond a form's limits. The reason starts with the field's path, for example
// "dwcan_1.baud_rate: Invalid option: banana".
std::optional<QString> import_refusal(const core::device& device, const core::settings& settings,
                                      const generic_setting& page, const core::value& tree, const core::value& merged);

} // namespace zar::zel
