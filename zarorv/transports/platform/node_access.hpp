#pragma once

#include <functional>
#include <string>

namespace zarorv {

// Asks, without opening it, whether this process may read and write a device node: 0, or the
// errno the kernel answers. Opening a port would already raise its modem lines.
using NodeAccessCheck = std::function<int(const std::string& path)>;

// The kernel's answer for `path`, as open would decide it (effective ids, ACLs and capabilities
// included): EACCES or EPERM when it refuses, ENOENT when there is no node.
int nodeAccessError(const std::string& path);

} // namespace zarorv
