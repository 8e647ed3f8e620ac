#pragma once

#include "core/network/cm_net.hpp"

#include <QString>
#include <QStringList>
#include <vector>

namespace zar::test_support {

// The networks' names, in order.
QStringList network_names(const std::vector<core::cm_net>& networks);

// `prefix` followed by each two-digit number from `first` to `last`: "DW CAN 01", ...
QStringList numbered_names(const QString& prefix, int first, int last);

} // namespace zar::test_support
