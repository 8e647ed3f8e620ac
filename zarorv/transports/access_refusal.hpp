#pragma once

#include <string>
#include <vector>

namespace zarorv {

// A device node or an Ethernet adapter that the kernel would not let this process use: the devices
// behind it stay out of reach until the user is given access.
struct AccessRefusal {
    enum class Kind {
        DeviceNode,      // a USB serial port, a chip's tty, usbfs or hidraw node
        EthernetAdapter, // raw capture on the adapter
    };

    Kind kind = Kind::DeviceNode;
    std::string name; // the node's path, or the adapter's system name

    bool operator==(const AccessRefusal&) const = default;
};

// Collects the refusals that the transports meet on the creating thread while it lives: a search
// runs inside one. Scopes nest; the innermost one collects.
class AccessRefusalScope {
public:
    AccessRefusalScope();
    ~AccessRefusalScope();
    AccessRefusalScope(const AccessRefusalScope&) = delete;
    AccessRefusalScope& operator=(const AccessRefusalScope&) = delete;

    // Each refusal once, in the order met.
    const std::vector<AccessRefusal>& refusals() const { return noted; }

private:
    friend void noteAccessRefused(AccessRefusal refusal);

    AccessRefusalScope* outer;
    std::vector<AccessRefusal> noted;
};

// Hands a refusal to the calling thread's innermost scope; without one nobody asked, and it is dropped.
void noteAccessRefused(AccessRefusal refusal);

// Notes the node at `path` when `accessError` (an errno, 0 for none) says the kernel refused it.
void noteNodeRefusal(const std::string& path, int accessError);

} // namespace zarorv
