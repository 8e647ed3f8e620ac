/*
 * Matches a sent command by its extended id or its plain command byte; a request with neither
 * matches nothing.
 */
#include "tests/support/device/host_requests.hpp"

#include <algorithm>

namespace zar::test_support {

bool host_request::operator()(const devsim::host_command& sent) const
{
    const auto inner = devsim::extended_of(sent);
    return (extended && inner && inner->id == *extended) ||
           std::find(commands.begin(), commands.end(), sent.command) != commands.end();
}

} // namespace zar::test_support
