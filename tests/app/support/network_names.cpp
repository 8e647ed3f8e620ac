#include "tests/app/support/network_names.hpp"

namespace zar::test_support {

QStringList network_names(const std::vector<core::cm_net>& networks)
{
    QStringList names;
    for (const core::cm_net net : networks)
        names << QString::fromUtf8(core::cm_net_name(net));
    return names;
}

} // namespace zar::test_support
