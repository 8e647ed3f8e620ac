/*
 * Checks which events an EventFilter lets through. A field left at zero or empty accepts
 * everything, and an event must satisfy all fields that are set. One test runs a table of filters
 * against four events that differ in type, device and severity; the other shows that the device
 * conditions stop matching once the device is destroyed.
 */
#include "tests/zarorv/events/fake_device.hpp"
#include "zarorv/events/event_filter.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::makeDevice;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

TEST(EventFilter, matchesByTypeDeviceSeverityAndSerial)
{
    const auto mine = makeDevice("XQ0001");
    const auto other = makeDevice("XQ0002");
    const APIEvent mineDisconnect(Type::DeviceDisconnected, Severity::Warning, mine);
    const APIEvent otherDisconnect(Type::DeviceDisconnected, Severity::Warning, other);
    const APIEvent apiDisconnect(Type::DeviceDisconnected, Severity::Warning);
    const APIEvent mineReadInfo(Type::FailedToRead, Severity::Info, mine);

    struct Case {
        const char* name;
        EventFilter filter;
        // A reference to one of the events above, which must therefore outlive the table.
        const APIEvent& event;
        bool expected;
    };
    const auto filter = [](Type type, Severity severity, bool onPtr, const DeviceIdentity* device, std::string serial) {
        return EventFilter{type, severity, onPtr, device, std::move(serial)};
    };
    // Zero stands for no condition on the type, as Severity::Any does for the severity.
    const Type any = static_cast<Type>(0);
    // Most rows set a single condition, so a failing name points at the field at fault. The
    // pointer counts only with its flag: with it, a null pointer does not match even an event that
    // has no device; without it, another device's pointer is ignored. The serial row for an event
    // without a device fails although no other condition is set.
    const std::vector<Case> cases = {
        {"all zero matches", EventFilter{}, apiDisconnect, true},
        {"type equal", filter(Type::DeviceDisconnected, Severity::Any, false, nullptr, ""), otherDisconnect, true},
        {"type differs", filter(Type::DeviceDisconnected, Severity::Any, false, nullptr, ""), mineReadInfo, false},
        {"same device object", filter(any, Severity::Any, true, mine.get(), ""), mineDisconnect, true},
        {"other device object", filter(any, Severity::Any, true, mine.get(), ""), otherDisconnect, false},
        {"no device on event", filter(any, Severity::Any, true, mine.get(), ""), apiDisconnect, false},
        {"null pointer never matches", filter(any, Severity::Any, true, nullptr, ""), apiDisconnect, false},
        {"pointer ignored without flag", filter(any, Severity::Any, false, mine.get(), ""), otherDisconnect, true},
        {"severity equal", filter(any, Severity::Info, false, nullptr, ""), mineReadInfo, true},
        {"severity differs", filter(any, Severity::Warning, false, nullptr, ""), mineReadInfo, false},
        {"serial equal", filter(any, Severity::Any, false, nullptr, "XQ0001"), mineDisconnect, true},
        {"serial differs", filter(any, Severity::Any, false, nullptr, "XQ0001"), otherDisconnect, false},
        {"serial without device", filter(any, Severity::Any, false, nullptr, "XQ0001"), apiDisconnect, false},
        {"all fields", filter(Type::DeviceDisconnected, Severity::Warning, true, mine.get(), "XQ0001"), mineDisconnect,
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.match(c.event), c.expected) << c.name;
}

TEST(EventFilter, serialNeedsTheDeviceAlive)
{
    auto device = makeDevice("XQ0001");
    const APIEvent event(Type::DeviceDisconnected, Severity::Warning, device);
    // One filter per way of naming the device, so that each is seen to fail by itself after the
    // reset.
    const EventFilter bySerial{Type::DeviceDisconnected, Severity::Any, false, nullptr, "XQ0001"};
    const EventFilter byPointer{Type::DeviceDisconnected, Severity::Any, true, device.get(), ""};
    EXPECT_TRUE(bySerial.match(event));
    EXPECT_TRUE(byPointer.match(event));
    // The type still matches and the event still holds the serial text it copied, but both filters
    // need the live device. The pointer in byPointer dangles from here on and serves only as an
    // address to compare.
    device.reset();
    EXPECT_FALSE(bySerial.match(event));
    EXPECT_FALSE(byPointer.match(event));
}

} // namespace
} // namespace zarorv
