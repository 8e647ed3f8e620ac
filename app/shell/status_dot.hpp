#pragma once

#include <QPixmap>

namespace zar::zel {

// The selector entry's dot: green for an open device, grey otherwise.
QPixmap status_dot(bool open);

} // namespace zar::zel
