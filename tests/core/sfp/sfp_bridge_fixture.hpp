/*
 * Installs a fake HID backend for the length of one test and offers records that open its carrier.
 * The members depend on each other in order: served needs both backend and sim. The destructor
 * uninstalls the backend before any of them is destroyed.
 */
#pragma once

#include "devsim/sfp/simulated_carrier.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/dxx/served_carrier.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zar::core {

// A simulated carrier served in memory by a fake backend that stands in for the system's.
class sfp_bridge_fixture : public ::testing::Test {
protected:
    sfp_bridge_fixture() { zarorv::setDxxBackend(backend); }
    ~sfp_bridge_fixture() override { zarorv::setDxxBackend(nullptr); }

    dxx_found_device record() const { return record(served.path()); }
    dxx_found_device record(const std::string& path) const
    {
        dxx_found_device found{};
        // Copies at most one character less than the array holds; found starts zeroed, so path and
        // serial stay terminated even when cut.
        path.copy(found.path, sizeof found.path - 1);
        sim->serial().copy(found.serial, sizeof found.serial - 1);
        found.kind = dxx_kind_hid;
        return found;
    }

    std::shared_ptr<test_support::fake_dxx_backend> backend = std::make_shared<test_support::fake_dxx_backend>();
    std::shared_ptr<devsim::simulated_carrier> sim = std::make_shared<devsim::simulated_carrier>("KS0001");
    test_support::served_carrier served{*backend, sim};
};

} // namespace zar::core
