/*
 * Builds the lists of names that tests compare with what the application shows.
 */
#include "tests/app/support/network_names.hpp"

namespace zar::test_support {

QStringList network_names(const std::vector<core::cm_net>& networks)
{
    QStringList names;
    for (const core::cm_net net : networks)
        names << QString::fromUtf8(core::cm_net_name(net));
    return names;
}

QStringList numbered_names(const QString& prefix, int first, int last)
{
    QStringList names;
    // Both ends count: 1 to 3 gives 01, 02 and 03, and `first` above `last` gives an empty list.
    for (int n = first; n <= last; ++n)
        names << prefix + QString("%1").arg(n, 2, 10, QChar('0'));
    return names;
}

} // namespace zar::test_support
