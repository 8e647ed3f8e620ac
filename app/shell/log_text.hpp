#pragma once

#include <QString>
#include <string>

namespace zar::zel {

// A logged message as the log and the error rows show it: on one line with its field path in front
// of the reason (core::readable_failure), the device-sharing service called so rather than by its
// program's name, and every byte that is no printable character written as \xNN, never as a box.
QString shown_log_text(const std::string& logged);

} // namespace zar::zel
