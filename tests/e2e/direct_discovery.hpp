#pragma once

#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zar::e2e {

// Discovery through the direct transports for the scope of one test, seeing only what the test
// serves: the device-sharing service is switched off, USB serial ports are looked for in
// `serial_ports` alone, USB interface chips are those `usb_chips` lists (none given: none), and raw
// Ethernet searches just `adapters` (none given: it is left out, so no real adapter is ever
// touched). It holds a finder of its own.
class direct_discovery {
public:
    direct_discovery(const devsim::fake_usb_sysfs& serial_ports, std::vector<std::string> adapters,
                     std::shared_ptr<test_support::fake_dxx_backend> usb_chips = nullptr);
    ~direct_discovery();
    direct_discovery(const direct_discovery&) = delete;
    direct_discovery& operator=(const direct_discovery&) = delete;

    std::vector<std::shared_ptr<zarorv::Device>> find_all() { return finder.findAll(); }

private:
    test_support::scoped_env no_service{"REVEDIZAZ_USE_MOBREL", "0"};
    zarorv::DeviceFinder finder;
};

} // namespace zar::e2e
