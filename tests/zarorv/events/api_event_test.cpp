/*
 * Checks how an APIEvent turns its type, severity and device into text, and how it tells which
 * device it is about. The event does not keep its device alive: the serial is copied at
 * construction and outlives the device, while describe, isAbout and matchesSerial give a device's
 * answer only as long as it lives. Several tests therefore build an event on a device, drop the
 * last owner with reset and ask the same question again. The text tests need no device and go from
 * raw codes straight to the expected strings.
 */
#include "tests/zarorv/events/fake_device.hpp"
#include "zarorv/events/api_event.hpp"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::makeDevice;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr const char* invalidText = "An invalid internal error occurred.";

// Lets the tests pass raw numbers, including those that belong to no known type.
Type code(uint32_t value)
{
    return static_cast<Type>(value);
}

TEST(APIEvent, knowsExactlyTheVocabularyAndNothingBetween)
{
    int known = 0;
    // Wrapping the text in a std::string makes this compare characters; two plain pointers would
    // compare addresses. Each known code adds 1. The loop ends at 0xFFFF, so the three known codes
    // from 0xFFFFFFFD up are not among the 130, and a type added below that bound changes the
    // count.
    for (uint32_t value = 0; value <= 0xFFFF; ++value)
        known += APIEvent::textForType(code(value)) != std::string(invalidText);
    EXPECT_EQ(known, 130);
    // Numbers between or beside known codes; 0xFFFFFFFC lies just below the three at the top,
    // where the loop above does not reach.
    for (const uint32_t gap : {0x0u, 0x100Au, 0x100Fu, 0x101Au, 0x102Au, 0x200Au, 0x205Au, 0x3007u, 0x3101u, 0x3111u,
                               0x5007u, 0x600Cu, 0x6105u, 0xFFFFFFFCu})
        EXPECT_STREQ(APIEvent::textForType(code(gap)), invalidText) << std::hex << gap;
}

TEST(APIEvent, textsAreExact)
{
    // Texts are compared character for character, so a change of wording in the library has to be
    // made here as well.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0x1000, "The provided orvdevice_t object was invalid."},
        {0x1006, "The device is currently closed."},
        {0x1029, "Attempted to configure device with a macsec configuration for a different device"},
        {0x2000, "Too many messages have been recieved for the polling message buffer, some have been lost!"},
        {0x2022, "The device was disconnected."},
        {0x2048, "The max amound of signals to subscribe to for live data has been reached."},
        {0x2059, "Disk format config disk count is mismatched with device disk count."},
        {0x3005, "The transmit buffer is full and the device is set to non-blocking."},
        {0x3110, "The MDIO message was too long."},
        {0x5006, "Unknown error in QLR read API."},
        {0x600B, "Could not reach Mobrel; ensure it is installed and running"},
        {0x6104, "Invalid arg passed to DXX"},
        {0xFFFFFFFD, "No errors were found."},
        {0xFFFFFFFE, "Too many events have occurred. The list has been truncated."},
        {0xFFFFFFFF, "An unknown internal error occurred."},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(APIEvent::textForType(code(value)), text) << std::hex << value;
}

TEST(APIEvent, describesWithoutDevice)
{
    struct Case {
        uint32_t type;
        uint8_t severity;
        std::string expected;
    };
    // A severity outside the known ones, such as 0x42, reads "Any" just as 0x00 does. An unknown
    // type gets its code appended in lowercase hex without padding, so 0xABCDEF ends in
    // "(0xabcdef)", while 0xFFFFFFFF has a text of its own and gets no number.
    const std::vector<Case> cases = {
        {0x3001, 0x30, "API Error: A write operation failed."},
        {0x3001, 0x20, "API Warning: A write operation failed."},
        {0x2022, 0x10, "API Info: The device was disconnected."},
        {0x1014, 0x00, "API Any: The timeout was reached."},
        {0x1014, 0x42, "API Any: The timeout was reached."},
        {0x7777, 0x20, "API Warning: An invalid internal error occurred. (0x7777)"},
        {0x0, 0x10, "API Info: An invalid internal error occurred. (0x0)"},
        {0xFFFFFFFF, 0x30, "API Error: An unknown internal error occurred."},
        {0xABCDEF, 0x30, "API Error: An invalid internal error occurred. (0xabcdef)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(APIEvent(code(c.type), static_cast<Severity>(c.severity)).describe(), c.expected);
}

TEST(APIEvent, describesLiveDeviceAndFallsBackToApiOnceItIsGone)
{
    auto device = makeDevice("XQ0001", "Tesk-Morvane 2");
    const APIEvent event(Type::DeviceDisconnected, Severity::Warning, device);
    EXPECT_EQ(event.describe(), "Tesk-Morvane 2 XQ0001 Warning: The device was disconnected.");
    // This was the only owner, so the event's reference expires here and the name and serial give
    // way to "API".
    device.reset();
    EXPECT_EQ(event.describe(), "API Warning: The device was disconnected.");
    EXPECT_EQ(event.getSerialText(), "XQ0001"); // taken at construction
}

TEST(APIEvent, copiesTheSerialIntoItsFields)
{
    struct Case {
        std::string serial;
        std::string field;
    };
    // The field returned by getSerial holds at most seven characters: "16796159" is cut to
    // "1679615", while getSerialText keeps all eight.
    for (const auto& c : std::vector<Case>{{"XQ0001", "XQ0001"}, {"16796159", "1679615"}, {"", ""}}) {
        const auto device = makeDevice(c.serial);
        const APIEvent event(Type::FailedToRead, Severity::Info, device);
        EXPECT_EQ(std::string(event.getSerial()), c.field);
        EXPECT_EQ(event.getSerialText(), c.serial);
    }
}

TEST(APIEvent, hasEmptySerialWithoutLiveDevice)
{
    // The temporary owner is gone at the end of this statement, so the reference has already
    // expired when the event is built.
    std::weak_ptr<const DeviceIdentity> dead = makeDevice();
    const APIEvent event(Type::FailedToRead, Severity::Info, dead);
    EXPECT_STREQ(event.getSerial(), "");
    EXPECT_EQ(event.getSerialText(), "");
    EXPECT_EQ(event.lockDevice(), nullptr);
}

// Counts the owners it has while an event asks for its serial.
class OwnerCountingDevice : public test::FakeDevice {
public:
    OwnerCountingDevice() : FakeDevice("Orvix TOVEN 3", "XQ0001") {}
    std::string getSerial() const override
    {
        // Sampled inside the call, because an owner the event took only while asking for the
        // serial would be gone again afterwards.
        ownersSeen = self.use_count();
        return FakeDevice::getSerial();
    }
    // Weak, so that the device neither adds to the count it measures nor keeps itself alive.
    std::weak_ptr<const DeviceIdentity> self;
    mutable long ownersSeen = 0;
};

TEST(APIEvent, aDeviceReportingAboutItselfIsNeverOwnedByTheEvent)
{
    const auto device = std::make_shared<OwnerCountingDevice>();
    // Set only now, since no shared owner exists yet while the constructor runs.
    device->self = device;
    const APIEvent event(Type::FailedToRead, Severity::Info, device->self, *device);
    // The one owner is the test's own pointer; an event that locked the reference during the call
    // would make it 2. The field starts at 0, so 1 also shows that the serial was asked for.
    EXPECT_EQ(device->ownersSeen, 1);
    EXPECT_EQ(event.getSerialText(), "XQ0001");
    EXPECT_TRUE(event.isAbout(device.get()));
    EXPECT_TRUE(event.matchesSerial("XQ0001"));

    // While it is built or destroyed, nothing owns it: such events name no device.
    const APIEvent unowned(Type::FailedToRead, Severity::Info, std::weak_ptr<const DeviceIdentity>(), *device);
    // The object passed is alive, but the empty reference decides: no serial is taken and even the
    // right address does not match.
    EXPECT_EQ(unowned.getSerialText(), "");
    EXPECT_FALSE(unowned.isAbout(device.get()));
}

TEST(APIEvent, isAboutOnlyItsLiveDevice)
{
    auto device = makeDevice("XQ0001");
    // The same serial on purpose, so that only the object's identity can tell the two apart.
    const auto other = makeDevice("XQ0001");
    const DeviceIdentity* address = device.get();
    const APIEvent event(Type::FailedToRead, Severity::Info, device);
    EXPECT_TRUE(event.isAbout(address));
    EXPECT_FALSE(event.isAbout(other.get()));
    EXPECT_FALSE(event.isAbout(nullptr));
    device.reset();
    // The address is unchanged but its device is gone. A later object placed at the same address
    // must not be taken for the old one.
    EXPECT_FALSE(event.isAbout(address));
}

TEST(APIEvent, matchesSerialOnlyOfLiveDeviceAndNonEmptyText)
{
    auto device = makeDevice("XQ0001");
    const APIEvent event(Type::FailedToRead, Severity::Info, device);
    EXPECT_TRUE(event.matchesSerial("XQ0001"));
    EXPECT_FALSE(event.matchesSerial("XQ0002"));
    // The comparison is case-sensitive.
    EXPECT_FALSE(event.matchesSerial("xq0001"));
    EXPECT_FALSE(event.matchesSerial(""));
    device.reset();
    EXPECT_FALSE(event.matchesSerial("XQ0001"));

    const auto unnamed = makeDevice("");
    // Both serials are empty and thus equal, yet an empty text matches no device.
    EXPECT_FALSE(APIEvent(Type::FailedToRead, Severity::Info, unnamed).matchesSerial(""));
}

TEST(APIEvent, timestampIsTheTimePointInSeconds)
{
    // Readings on both sides bracket the event's own time; equal values are allowed because the
    // clock may not advance between them.
    const auto before = std::chrono::system_clock::now();
    const APIEvent event(Type::FailedToRead, Severity::Info);
    const auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, event.getTimePoint());
    EXPECT_LE(event.getTimePoint(), after);
    // The cast drops the fraction, so the timestamp is in whole seconds since the clock's epoch.
    EXPECT_EQ(event.getTimestamp(),
              std::chrono::duration_cast<std::chrono::seconds>(event.getTimePoint().time_since_epoch()).count());
}

} // namespace
} // namespace zarorv
