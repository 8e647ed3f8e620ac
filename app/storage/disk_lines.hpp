#pragma once

#include "core/device/components/disk_details.hpp"

#include <QStringList>

namespace zar::zel {

// The "Disk Details" list: one line per disk with its size or state, an empty line, and the size of
// the logical disk they form.
QStringList disk_lines(const core::disk_details& details);

} // namespace zar::zel
