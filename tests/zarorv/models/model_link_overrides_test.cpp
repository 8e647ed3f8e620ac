/*
 * Runs single models against an in-process simulated device and compares what the host put on the
 * wire with exact expectations. simulatedModel builds the device from a serial, the test opens it
 * or asks it to go online, and simulatorOf gives access to the log of both directions. Because
 * message lists are compared in order, an extra, missing or reordered message fails the test.
 */
#include "tests/support/device/model_sim.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/link/multi_channel_communication.hpp"
#include "zarorv/models/model_classes.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::lastError;
using test::noHandler;
using zar::devsim::device_profile;
using zar::test_support::simulatedModel;
using zar::test_support::simulatorOf;
using Strings = std::vector<std::string>;

TEST(TovenOpen, wakesTheDeviceWithABare41BeforeAskingForItsSerial)
{
    const auto device = simulatedModel<OrvixTOVEN>("50000");
    ASSERT_TRUE(device->open(1, noHandler));
    std::vector<uint8_t> first;
    // The raw log is searched because the lone 0x41 does not appear in the decoded traffic, whose
    // first entry below is the 07 message. If the host sent nothing, first stays empty and the
    // comparison fails.
    for (const auto& record : simulatorOf(*device).wire_log()) {
        if (!record.from_device) {
            first = record.bytes;
            break;
        }
    }
    EXPECT_EQ(first, std::vector<uint8_t>{0x41});
    const auto traffic = test::hostTrafficWithoutBeats(simulatorOf(*device));
    ASSERT_GE(traffic.size(), 2u);
    EXPECT_EQ(traffic[0], "07 00 00 00 00 00 00 00 00");
    EXPECT_EQ(traffic[1], "A1");
    EXPECT_TRUE(device->close());
}

TEST(Lusk2Online, goesOnlineWithOneByteAndNothingElse)
{
    for (const char* serial : {"U51234", "U61234"}) { // Lusk 2 and Lusk 2ZL
        SCOPED_TRACE(serial);
        const auto device =
            simulatedModel<TeskLusk2Base>(serial, [](device_profile& profile) { profile.verifies_checksum = false; });
        ASSERT_TRUE(device->open(1, noHandler));
        // Decoding must follow the model's own framing: U51234 has checksums disabled, so this is
        // false, while for U61234 it is true.
        const bool checksums = !device->com->packetizer->disableChecksum;
        // Opening already produced messages; their number is the offset from which the later log
        // is compared.
        const auto seen = test::hostTrafficWithoutBeats(simulatorOf(*device), checksums).size();

        ASSERT_TRUE(device->goOnline());
        EXPECT_TRUE(device->isOnline());
        EXPECT_EQ(device->deviceState, 16);
        EXPECT_EQ(device->periodicTask, nullptr);
        EXPECT_FALSE(device->clientId);
        ASSERT_TRUE(device->com->getSerialNumberSync(std::chrono::seconds(2))); // all sent has arrived
        const auto traffic = test::hostTrafficWithoutBeats(simulatorOf(*device), checksums);
        // The closing A1 belongs to the serial request just above, not to goOnline.
        EXPECT_EQ(Strings(traffic.begin() + static_cast<ptrdiff_t>(seen), traffic.end()),
                  (Strings{"07 01", "A7 10", "A1"}));
        EXPECT_TRUE(device->close());
    }
}

TEST(Lusk2Online, aFailedSendLeavesItOffline)
{
    const auto device = simulatedModel<TeskLusk2>("U51234");
    EXPECT_FALSE(device->goOnline()); // the link is not open
    EXPECT_FALSE(device->isOnline());
    EXPECT_EQ(device->deviceState, 0);
}

TEST(MarloOnline, refusesBothWaysAndSendsNothing)
{
    const auto device = simulatedModel<Marlo>("N61234");
    // Opens the link alone, since device->open would put its own messages in the log that must end
    // up empty.
    ASSERT_TRUE(device->com->open());
    EXPECT_FALSE(device->goOnline());
    EXPECT_EQ(lastError(), APIEvent::Type::OnlineNotSupported);
    // Without this, the error left by goOnline would satisfy the check after goOffline even if
    // goOffline reported nothing.
    EventManager::GetInstance().add(APIEvent::Type::UnknownError, APIEvent::Severity::Error); // a mark
    EXPECT_FALSE(device->goOffline());
    EXPECT_EQ(lastError(), APIEvent::Type::OnlineNotSupported);
    EXPECT_FALSE(device->isOnline());
    EXPECT_TRUE(test::hostTraffic(simulatorOf(*device)).empty());
    device->com->close();
}

TEST(MultiChannelModels, openThroughAOneChannelRecordLink)
{
    for (const char* serial : {"401234", "301234"}) { // QUIM and KRILON
        SCOPED_TRACE(serial);
        const auto device =
            simulatedModel<Durnal>(serial, [](device_profile& profile) { profile.channel_records = true; });
        const auto* link = dynamic_cast<MultiChannelCommunication*>(device->com.get());
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->numChannels, 1u);

        ASSERT_TRUE(device->open(1, noHandler));
        EXPECT_TRUE(device->isOpen());
        bool allRecords = true;
        // A record must begin with 0x21 exactly when it comes from the device, so a host record
        // starting with 0x21 fails as well.
        for (const auto& record : simulatorOf(*device).wire_log())
            allRecords = allRecords && record.from_device == (record.bytes.front() == 0x21);
        EXPECT_TRUE(allRecords);
        EXPECT_TRUE(device->close());
    }
}

} // namespace
} // namespace zarorv
