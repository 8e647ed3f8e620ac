#pragma once

#include "core/network/cm_net.hpp"

#include <QStringList>
#include <vector>

namespace zar::test_support {

// The networks' names, in order.
QStringList network_names(const std::vector<core::cm_net>& networks);

} // namespace zar::test_support
