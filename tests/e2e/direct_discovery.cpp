/*
 * Sets up a device finder whose direct transports look at fakes, and resets those process-wide
 * settings on destruction, so two instances must not overlap.
 */
#include "tests/e2e/direct_discovery.hpp"

#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/dxx.hpp"
#include "zarorv/transports/pcap.hpp"

#include <utility>

namespace zar::e2e {
namespace {

zarorv::DeviceFinder::Transports direct_transports(bool with_adapters)
{
    auto transports = zarorv::DeviceFinder::defaultTransports();
    // Without adapters the default direct finders give way to these two.
    if (!with_adapters)
        transports.direct = {&zarorv::CDCACM::Find, &zarorv::DXX::Find};
    return transports;
}

} // namespace

direct_discovery::direct_discovery(const devsim::fake_usb_sysfs& serial_ports, std::vector<std::string> adapters,
                                   std::shared_ptr<test_support::fake_dxx_backend> usb_chips)
    : finder(direct_transports(!adapters.empty()))
{
    zarorv::CDCACM::setSearchPaths({serial_ports.sysfs(), serial_ports.dev()});
    // `finder` was initialized before this body, so its test for empty adapters ran before they
    // are moved from.
    zarorv::PCAP::allowAdapters(std::move(adapters));
    // Without chips an empty fake still takes the backend's place.
    zarorv::setDxxBackend(usb_chips ? std::move(usb_chips) : std::make_shared<test_support::fake_dxx_backend>());
}

direct_discovery::~direct_discovery()
{
    zarorv::setDxxBackend(nullptr);
    zarorv::PCAP::allowAdapters({});
    zarorv::CDCACM::setSearchPaths({});
}

} // namespace zar::e2e
