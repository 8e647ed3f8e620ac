/*
 * Checks what makeModelDevice gives for a serial: the class, type, product id and name of the
 * device, and the settings and disk drivers it is built of. Most tests walk through modelRows(),
 * the table of expected values, and build a new device for each row; serials with special names
 * and the descriptor's own rules have tests of their own. Classes are compared by dynamic type,
 * since the factory returns them all as Device.
 */
#include "tests/support/device/model_records.hpp"
#include "tests/zarorv/models/dynamic_type.hpp"
#include "tests/zarorv/models/model_rows.hpp"
#include "zarorv/device/device_type.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;

TEST(ModelIdentity, everyModelAnswersItsTypeProductIdAndName)
{
    // Holds each class once, however many rows name it, so the count at the end is of distinct
    // classes and not of rows.
    std::set<std::type_index> models;
    for (const auto& row : modelRows()) {
        const auto device = makeModelDevice(recordFor(row.serial));
        ASSERT_NE(device, nullptr) << row.serial;
        EXPECT_EQ(test::dynamicType(*device), row.model) << row.serial;
        EXPECT_EQ(uint32_t(device->data.type), row.type) << row.serial;
        EXPECT_EQ(device->getProductId(), row.productId) << row.serial;
        EXPECT_EQ(device->getProductName(), row.productName) << row.serial;
        // describe() joins the product name and the serial with a space.
        EXPECT_EQ(device->describe(), row.productName + ' ' + row.serial);
        models.insert(row.model);
    }
    // Guards the table itself: a class dropped from the rows would pass the checks in the loop
    // unnoticed. Adding a model class to the table means raising this number.
    EXPECT_EQ(models.size(), 40u);
}

TEST(ModelIdentity, theProductNameIsTheGenericNameOfTheType)
{
    for (const auto& row : modelRows())
        EXPECT_EQ(DeviceType::genericName(row.type), row.productName) << row.serial;
}

// The first characters of the serial choose the model, and for some models the last one then
// chooses a partner name. "U5000B" is a QK-200 and "U5000C" a QK-200-CLK, while "U5000E" falls
// back to Tesk-Lusk 2. "X7000A" shows that a final A alone isn't enough.
TEST(ModelIdentity, partnerNamesGoByTheSerialsLastCharacter)
{
    struct Case {
        std::string serial;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"X6000A", "Halvard QK-100"},     {"X6000B", "Orvix TOVEN 2"},      {"U5000A", "Halvard QK-200"},
        {"U5000B", "Halvard QK-200"},     {"U5000C", "Halvard QK-200-CLK"}, {"U5000D", "Halvard QK-200-CLK"},
        {"U5000E", "Tesk-Lusk 2"},        {"U5000a", "Tesk-Lusk 2"}, // case matters
        {"U6000C", "Halvard QK-200-CLK"}, {"U6000c", "Tesk-Lusk 2"},        {"J6000A", "Halvard QK-210"},
        {"J6000B", "Tesk-Brannock"},      {"Y8000A", "Halvard QK-300"},     {"Y8000B", "Halvard QK-300"},
        {"Y8000C", "Brelo 4-2"},          {"Y7000A", "Halvard QK-400-D26"}, {"Y7000B", "Halvard QK-400-MUL"},
        {"Y7000C", "Halvard QK-400-OBD"}, {"Y7000D", "Brelo 4-2EL"},        {"Z8000A", "Halvard QK-410-D26"},
        {"Z8000B", "Halvard QK-410-DB9"}, {"Z8000C", "Halvard QK-410-OBD"}, {"Z8000D", "Brelo 4-4"},
        {"K5ZZZA", "Tesk-Kelder 2"},      {"K6000A", "Tesk-Kelder 3"},      {"X7000A", "Orvix TOVEN 3"},
    };
    for (const auto& c : cases) {
        const auto device = makeModelDevice(recordFor(c.serial));
        ASSERT_NE(device, nullptr) << c.serial;
        EXPECT_EQ(device->getProductName(), c.name) << c.serial;
    }
}

// Type 5 and product id 0x1B are the same for both, so code that must tell them apart can't go by
// either value.
TEST(ModelIdentity, theLusk2AndLusk2ZLDifferOnlyByClass)
{
    const auto lusk2 = makeModelDevice(recordFor("U51234"));
    const auto lusk2zl = makeModelDevice(recordFor("U61234"));
    EXPECT_EQ(uint32_t(lusk2->data.type), 5u);
    EXPECT_EQ(uint32_t(lusk2zl->data.type), 5u);
    EXPECT_EQ(lusk2->getProductId(), 0x1B);
    EXPECT_EQ(lusk2zl->getProductId(), 0x1B);
    EXPECT_NE(test::dynamicType(*lusk2), test::dynamicType(*lusk2zl));
}

// makeOrvdevice fills in the handle, type and serial but leaves device null; the pointer is set
// only when a Device is built around the descriptor.
TEST(ModelIdentity, aFreshDescriptorHasNoDeviceUntilTheDeviceIsBuilt)
{
    const auto record = recordFor("X71234", 17);
    const auto descriptor = makeOrvdevice(record, DeviceType::OrvixTOVEN3);
    EXPECT_EQ(static_cast<Device*>(descriptor.device), nullptr);
    EXPECT_EQ(int32_t(descriptor.handle), 17);
    EXPECT_EQ(uint32_t(descriptor.type), DeviceType::OrvixTOVEN3);
    EXPECT_EQ(std::string(descriptor.serial), "X71234");
    // Six characters fill indexes 0 to 5, so the closing zero is at 6.
    EXPECT_EQ(descriptor.serial[6], '\0');

    const auto device = makeModelDevice(record);
    // The pointer leads back to the very object that holds the descriptor.
    EXPECT_EQ(static_cast<Device*>(device->data.device), device.get());
    EXPECT_EQ(int32_t(device->data.handle), 17);
}

TEST(ModelIdentity, aDescriptorNeverTakesASerialWithoutItsZero)
{
    auto record = recordFor("X71234");
    // The literal has seven characters before its zero, so a seven-byte field is filled completely
    // and has no terminator.
    std::memcpy(record.serial, "X712345", sizeof record.serial);
    const auto descriptor = makeOrvdevice(record, DeviceType::OrvixTOVEN3);
    // The length is passed so that the whole field is compared, zeros included. The serial is
    // refused outright: all seven bytes are zero, rather than the first six characters being kept.
    EXPECT_EQ(std::string(descriptor.serial, sizeof descriptor.serial), std::string(7, '\0'));
}

// The reader and writer are compared as const void pointers from dynamic_cast, which gives the
// address of the complete object. Plain pointers could differ even if both led to one object, as
// they may point to different bases of it.
TEST(ModelParts, everyModelIsBuiltOfItsSettingsAndDiskDrivers)
{
    for (const auto& row : modelRows()) {
        const auto device = makeModelDevice(recordFor(row.serial));
        ASSERT_NE(device, nullptr) << row.serial;
        ASSERT_NE(device->settings, nullptr) << row.serial;
        EXPECT_EQ(test::dynamicType(*device->settings), row.settings) << row.serial;
        EXPECT_EQ(device->settings->structSize, row.structSize) << row.serial;
        ASSERT_NE(device->diskReadDriver, nullptr) << row.serial;
        ASSERT_NE(device->diskWriteDriver, nullptr) << row.serial;
        EXPECT_EQ(test::dynamicType(*device->diskReadDriver), row.diskRead) << row.serial;
        EXPECT_EQ(test::dynamicType(*device->diskWriteDriver), row.diskWrite) << row.serial;
        // Two objects even where one class does both.
        EXPECT_NE(dynamic_cast<const void*>(device->diskReadDriver.get()),
                  dynamic_cast<const void*>(device->diskWriteDriver.get()))
            << row.serial;
        ASSERT_NE(device->com, nullptr) << row.serial;
        EXPECT_NE(device->com->packetizer, nullptr) << row.serial;
        // Building a device sets up its link and packetizer but doesn't open it.
        EXPECT_FALSE(device->isOpen()) << row.serial;
    }
}

} // namespace
} // namespace zarorv
