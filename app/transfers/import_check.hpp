#pragma once

#include "core/settings/field_ranges.hpp"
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

// The numbers each whole-number field of the device's tree `tree` may hold, by path: what its
// layout's width and sign hold, narrowed by the limits the nodes of `page` put on it, whether or
// not their pages were ever shown.
core::field_ranges import_limits(const core::device& device, const generic_setting& page, const core::value& tree);

// Why the device would not take `file`, an imported file with its numbers in the kinds of their
// fields: the first number that differs from what the device holds, `held` (the tree as
// `field_kinds` gives it), and that its field's `limits` do not hold, else the first address that
// is not a whole address of its field's kind, else the first failure of the device's serializer
// while it encodes the file into a copy of the block last read (nothing is sent). A number the
// device holds is never refused, whatever the page shows in between. The reason starts with the
// field's path, for example "dwcan_1.tdc: 300 is outside 0 to 255".
std::optional<QString> import_refusal(const core::device& device, const core::settings& settings,
                                      const core::field_ranges& limits, const core::value& held,
                                      const core::value& file);

} // namespace zar::zel
