#pragma once

#include <QList>

namespace zar::zel {

// The splitter sizes {pages, tray} that open the tray: a third of the height, or the tray's
// minimum height when that is more.
QList<int> opened_tray_sizes(const QList<int>& sizes, int tray_minimum_height);

} // namespace zar::zel
