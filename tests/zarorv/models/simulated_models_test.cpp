#include "tests/support/device/model_records.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/models/model_rows.hpp"
#include "zarorv/link/multi_channel_communication.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

namespace zarorv {
namespace {

using zar::test_support::recordFor;

TEST(SimulatedModels, aSimulatedDeviceCanPlayEveryModel)
{
    for (const auto& row : modelRows()) {
        auto profile = zar::test_support::sample_profile();
        profile.serial = row.serial;
        profile.type = row.type;
        profile.model = row.productName;
        // The models that send no checksum are played by a device that does not check it.
        const auto probe = makeModelDevice(recordFor(profile));
        profile.verifies_checksum = !probe->com->packetizer->disableChecksum;
        // The multi-channel models are played by a device that speaks in records.
        profile.channel_records = dynamic_cast<MultiChannelCommunication*>(probe->com.get()) != nullptr;
        const auto device = makeModelDevice(recordFor(profile));
        ASSERT_NE(device, nullptr) << row.serial;
        EXPECT_EQ(uint32_t(device->data.type), profile.type) << row.serial;

        ASSERT_TRUE(device->com->open()) << row.serial;
        const auto reply = device->com->getSerialNumberSync(std::chrono::milliseconds(2000));
        ASSERT_NE(reply, nullptr) << row.serial;
        EXPECT_EQ(reply->serial, device->getSerial());
        EXPECT_TRUE(device->com->close()) << row.serial;
    }
}

} // namespace
} // namespace zarorv
