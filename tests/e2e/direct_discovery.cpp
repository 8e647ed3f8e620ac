#include "tests/e2e/direct_discovery.hpp"

#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/pcap.hpp"

#include <utility>

namespace zar::e2e {

direct_discovery::direct_discovery(const devsim::fake_usb_sysfs& serial_ports, std::vector<std::string> adapters)
{
    zarorv::CDCACM::setSearchPaths({serial_ports.sysfs(), serial_ports.dev()});
    auto transports = zarorv::DeviceFinder::defaultTransports();
    if (adapters.empty())
        transports.direct = {&zarorv::CDCACM::Find};
    zarorv::PCAP::allowAdapters(std::move(adapters));
    zarorv::DeviceFinder::setTransports(std::move(transports));
}

direct_discovery::~direct_discovery()
{
    zarorv::DeviceFinder::setTransports(zarorv::DeviceFinder::defaultTransports());
    zarorv::PCAP::allowAdapters({});
    zarorv::CDCACM::setSearchPaths({});
}

} // namespace zar::e2e
