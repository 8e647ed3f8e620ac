#include "tests/e2e/direct_discovery.hpp"

#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/pcap.hpp"

#include <utility>

namespace zar::e2e {
namespace {

zarorv::DeviceFinder::Transports direct_transports(bool with_adapters)
{
    auto transports = zarorv::DeviceFinder::defaultTransports();
    if (!with_adapters)
        transports.direct = {&zarorv::CDCACM::Find};
    return transports;
}

} // namespace

direct_discovery::direct_discovery(const devsim::fake_usb_sysfs& serial_ports, std::vector<std::string> adapters)
    : finder(direct_transports(!adapters.empty()))
{
    zarorv::CDCACM::setSearchPaths({serial_ports.sysfs(), serial_ports.dev()});
    zarorv::PCAP::allowAdapters(std::move(adapters));
}

direct_discovery::~direct_discovery()
{
    zarorv::PCAP::allowAdapters({});
    zarorv::CDCACM::setSearchPaths({});
}

} // namespace zar::e2e
