#include "devsim/models/model_profiles.hpp"
#include "devsim/pty/pty_server.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/direct_discovery.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/models/orvix/orvix_toven2.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A simulated device behind a USB interface chip, found by discovery through the chip access layer
// and used as a device: on a serial chip its tty is a pseudo-terminal, a FIFO chip is served in memory.
namespace zar::e2e {
namespace {

struct ChipKind {
    const char* name;
    uint32_t kind;
    uint16_t pid;
};

class UsbChipDeviceEndToEnd : public ::testing::TestWithParam<ChipKind> {
protected:
    UsbChipDeviceEndToEnd()
        : server([this](devsim::byte_view bytes) { return simulator.receive(bytes); }), ports(folder.path())
    {
        const std::string path = GetParam().kind == dxx_kind_serial ? server.port_path() : "/fake/fifo0";
        if (GetParam().kind != dxx_kind_serial)
            chips->serve(path, [this](devsim::byte_view bytes) { return simulator.receive(bytes); });
        // The chip names more than the device's serial; its first six characters are the serial.
        chips->add_interface(test_support::maker_chip(GetParam().pid, simulator.profile().serial + "-A", path));
    }

    std::shared_ptr<zarorv::Device> find_one()
    {
        const auto devices = discovery.find_all();
        return devices.size() == 1 ? devices[0] : nullptr;
    }

    devsim::simulated_device simulator{devsim::model_profile("toven2", "X60001")};
    devsim::pty_server server;
    test_support::temp_folder folder;
    devsim::fake_usb_sysfs ports;
    std::shared_ptr<test_support::fake_dxx_backend> chips = std::make_shared<test_support::fake_dxx_backend>();
    direct_discovery discovery{ports, {}, chips};
};

TEST_P(UsbChipDeviceEndToEnd, DiscoveryFindsTheDeviceBehindItsChipAsItsModel)
{
    const auto device = find_one();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<zarorv::OrvixTOVEN2*>(device.get()), nullptr);
    EXPECT_EQ(device->describe(), "Orvix TOVEN 2 X60001");
}

TEST_P(UsbChipDeviceEndToEnd, OpensAndItsSettingsAreReadWrittenAndRestored)
{
    const auto device = find_one();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(0, proceed));
    expect_settings_round_trip(*device, simulator.profile().default_settings);
    EXPECT_TRUE(device->close());
    EXPECT_FALSE(device->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Chips, UsbChipDeviceEndToEnd,
                         ::testing::Values(ChipKind{"SerialChip", dxx_kind_serial, 0x0601},
                                           ChipKind{"FifoChip", dxx_kind_fifo, 0x1201}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zar::e2e
