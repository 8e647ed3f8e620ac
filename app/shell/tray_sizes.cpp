/*
 * Shares out the sum of the first two sizes: 600 and 0 with a minimum of 150 become 400 and 200.
 */
#include "app/shell/tray_sizes.hpp"

#include <algorithm>

namespace zar::zel {

QList<int> opened_tray_sizes(const QList<int>& sizes, int tray_minimum_height)
{
    const int total = sizes.value(0) + sizes.value(1);
    const int tray = std::max(total / 3, tray_minimum_height);
    return {total - tray, tray};
}

} // namespace zar::zel
