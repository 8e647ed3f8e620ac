#pragma once

#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/dxx/system_dxx_backend.hpp"

#include <memory>
#include <string>

namespace zar::e2e {

// The system's USB chip backend for the scope of a test, seeing only the HID devices a simulator
// serves on the socket in a private folder: no serial chip, no FIFO chip, no hidraw node.
class sfp_hid_socket {
public:
    sfp_hid_socket()
    {
        zarorv::setDxxBackend(std::make_shared<zarorv::SystemDxxBackend>(
            zarorv::SerialSearchPaths{sysfs.sysfs(), sysfs.dev()}, [] { return std::vector<zarorv::DxxInterface>{}; }));
    }
    ~sfp_hid_socket() { zarorv::setDxxBackend(nullptr); }
    sfp_hid_socket(const sfp_hid_socket&) = delete;
    sfp_hid_socket& operator=(const sfp_hid_socket&) = delete;

    const std::string& path() const { return socket; }

private:
    test_support::temp_folder folder;
    devsim::fake_usb_sysfs sysfs{folder.path() / "sysfs"};
    std::string socket = (folder.path() / "hid").string();
    test_support::scoped_env variable{"ZAR_HID_SIM_SOCKET", socket};
};

} // namespace zar::e2e
