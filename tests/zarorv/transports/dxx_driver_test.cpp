/*
 * Tests the DXX driver on top of a fake backend that stands in for the chip library. Find turns
 * the backend's listed interfaces into FoundDevice records, a record's makeDriver builds a driver
 * for one serial, and open lists the interfaces again to locate that serial before any bytes move.
 * The backend is installed globally, so each fixture sets its own and takes it out afterwards.
 * Fake nodes answer with reversed bytes, while the hang-up test uses a real pseudo-terminal.
 */
#include "devsim/pty/pseudo_terminal.hpp"
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/transports/hang_bound.hpp"
#include "tests/zarorv/transports/library_events.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/dxx.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using test::LibraryEvents;
using zar::test_support::eventually;
using zar::test_support::fake_dxx_backend;
using zar::test_support::maker_chip;
using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;

using test::hangBound;

class DXXTest : public ::testing::Test {
protected:
    // The member initialiser has already created backend when this body runs. The same object is
    // shared with the library, so tests can change the listing or refuse a node after installing
    // it.
    DXXTest()
    {
        setDxxBackend(backend);
        // The device in memory answers each chunk with its bytes reversed.
        backend->serve("/fake/fifo0", [](zar::devsim::byte_view bytes) { return Bytes(bytes.rbegin(), bytes.rend()); });
        backend->serve("/fake/fifo1", [](zar::devsim::byte_view bytes) { return Bytes(bytes.rbegin(), bytes.rend()); });
    }
    ~DXXTest() override { setDxxBackend(nullptr); }

    std::vector<FoundDevice> find()
    {
        std::vector<FoundDevice> found;
        DXX::Find(found);
        return found;
    }

    // Builds the driver as a caller would: the serial found goes into an orvdevice_t, and the
    // record's own factory receives it. There is one record per fixture, and each call overwrites
    // its serial.
    std::unique_ptr<Driver> driverFor(FoundDevice& found)
    {
        copySerialField(record.serial, serialFieldText(found.serial));
        return found.makeDriver([](Type, APIEvent::Severity) {}, record);
    }

    // Collects until count bytes have come or a read fails, so a missing answer ends in a short
    // result after hangBound instead of an endless wait.
    Bytes receive(Driver& driver, size_t count)
    {
        Bytes all;
        Bytes chunk;
        while (all.size() < count && driver.readAvailable(chunk, hangBound, 1))
            all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    // False as well when no error is stored, so the optional is not dereferenced empty.
    static bool lastErrorIs(Type type)
    {
        const auto error = EventManager::GetInstance().getLastError();
        return error && error->getType() == type;
    }

    std::shared_ptr<fake_dxx_backend> backend = std::make_shared<fake_dxx_backend>();
    // A fixture member rather than a local of driverFor, so it outlives the drivers that the test
    // bodies hold.
    orvdevice_t record;
};

struct ChipCase {
    const char* name;
    DxxInterface chip;
    const char* serial; // null: not found
};

void PrintTo(const ChipCase& c, std::ostream* out)
{
    *out << c.name;
}

class DXXFindTable : public DXXTest, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(DXXFindTable, FindsTheMakersChipsBySixCharacterSerial)
{
    backend->add_interface(GetParam().chip);
    const auto found = find();
    if (GetParam().serial == nullptr) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].serial, GetParam().serial);
    EXPECT_EQ(found[0].handle, 0);
    EXPECT_EQ(found[0].productId, 0);
    EXPECT_TRUE(found[0].makeDriver);
}

// Keeps a product id that is accepted for the maker, 0x0601, so the vendor id alone can be the
// reason for leaving the chip out. The sum is an int, hence the cast back to 16 bits.
DxxInterface otherVendor()
{
    DxxInterface chip = maker_chip(0x0601, "X60001", "/dev/ttyUSB0");
    chip.vid = static_cast<uint16_t>(makerUsbVendorId + 1);
    return chip;
}

// The product ids sit on the edges of the accepted set: 0x1201 and 0x1210 are found, 0x1211 is one
// past the end and is not. X60001ABCDEF is reported by its first six characters.
INSTANTIATE_TEST_SUITE_P(
    Table, DXXFindTable,
    ::testing::Values(ChipCase{"FirstSerialChip", maker_chip(0x0005, "X60001", "/dev/ttyUSB0"), "X60001"},
                      ChipCase{"LastSerialChip", maker_chip(0x1000, "X60001", "/dev/ttyUSB0"), "X60001"},
                      ChipCase{"FirstFifoChip", maker_chip(0x1201, "X60001", "/fake/fifo0"), "X60001"},
                      ChipCase{"LastFifoChip", maker_chip(0x1210, "X60001", "/fake/fifo0"), "X60001"},
                      ChipCase{"LongSerialGivesItsFirstSix", maker_chip(0x0601, "X60001ABCDEF", "/dev/ttyUSB0"),
                               "X60001"},
                      ChipCase{"UnlistedProduct", maker_chip(0x1211, "X60001", "/dev/ttyUSB0"), nullptr},
                      ChipCase{"OtherVendor", otherVendor(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A chip is present, so the empty result comes from the failed listing and not from having nothing
// to list.
TEST_F(DXXTest, AFailedListingIsReportedAndFindsNothing)
{
    const LibraryEvents events;
    backend->add_interface(maker_chip(0x0601, "X60001", "/dev/ttyUSB0"));
    backend->fail_listing(true);
    EXPECT_TRUE(find().empty());
    EXPECT_EQ(events.types(), std::vector<Type>{Type::DXXSystemError});
}

TEST_F(DXXTest, OpenFindsTheDeviceAgainBySerialWhereverItIsNow)
{
    backend->add_interface(maker_chip(0x1201, "Y00002", "/fake/fifo0"));
    backend->add_interface(maker_chip(0x1201, "X60001", "/fake/fifo0"));
    auto found = find();
    ASSERT_EQ(found.size(), 2u);
    // The second record is chosen on purpose: a driver that opened the first listed chip would get
    // Y00002.
    const auto driver = driverFor(found[1]);

    // Re-plugged: the same chip is listed again at another node.
    backend->remove_interfaces();
    // The wrong chip now has a node that is not served and X60001 has moved to fifo1, so open
    // succeeds only by looking up the serial afresh. The longer X60001EXTRA still matches, since
    // six characters are compared.
    backend->add_interface(maker_chip(0x1201, "Y00002", "/fake/absent"));
    backend->add_interface(maker_chip(0x1201, "X60001EXTRA", "/fake/fifo1"));
    ASSERT_TRUE(driver->open());
    ASSERT_TRUE(driver->write({1, 2, 3}));
    // The reversed bytes show that the exchange really passed through the served node.
    EXPECT_EQ(receive(*driver, 3), (Bytes{3, 2, 1}));
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
}

TEST_F(DXXTest, OpenOfADeviceNoLongerListedReportsItDisconnected)
{
    backend->add_interface(maker_chip(0x1201, "X60001", "/fake/fifo0"));
    auto found = find();
    ASSERT_EQ(found.size(), 1u);
    const auto driver = driverFor(found[0]);

    // The empty text stands for no chip at all. In the second round another chip sits at the very
    // node where X60001 was, and the driver must not take it on the strength of its path.
    for (const char* other : {"", "X60002"}) {
        backend->remove_interfaces();
        if (*other != '\0')
            backend->add_interface(maker_chip(0x1201, other, "/fake/fifo0"));
        EXPECT_FALSE(driver->open());
        EXPECT_FALSE(driver->isOpen());
        EXPECT_TRUE(lastErrorIs(Type::DeviceDisconnected));
    }
}

// Listed but not openable is a system error, unlike a serial missing from the list, which counts
// as disconnected.
TEST_F(DXXTest, OpenOfAChipThatCannotBeOpenedFails)
{
    backend->add_interface(maker_chip(0x1201, "X60001", "/fake/absent"));
    auto found = find();
    ASSERT_EQ(found.size(), 1u);
    const auto driver = driverFor(found[0]);
    EXPECT_FALSE(driver->open());
    EXPECT_FALSE(driver->isOpen());
    EXPECT_TRUE(lastErrorIs(Type::DXXSystemError));
}

TEST_F(DXXTest, AChipRefusedToThisUserIsListedNotedAndFailsToOpenAsASystemError)
{
    // Three chips, two of them refused with different errno values. All three are listed, and the
    // refusals appear in listing order with their node paths; the third node leaves no note.
    backend->add_interface(maker_chip(0x1201, "X60001", "/fake/fifo0"));
    backend->add_interface(maker_chip(0x0601, "X60002", "/dev/ttyUSB7"));
    backend->add_interface(maker_chip(0x1201, "X60003", "/fake/fifo1"));
    backend->refuse("/fake/fifo0", EACCES);
    backend->refuse("/dev/ttyUSB7", EPERM);

    const AccessRefusalScope refusals;
    auto found = find();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(refusals.refusals(), (std::vector<AccessRefusal>{{AccessRefusal::Kind::DeviceNode, "/fake/fifo0"},
                                                               {AccessRefusal::Kind::DeviceNode, "/dev/ttyUSB7"}}));
    // The chip is there: its open fails for want of access, not as a device gone.
    const auto driver = driverFor(found[0]);
    EXPECT_FALSE(driver->open());
    EXPECT_TRUE(lastErrorIs(Type::DXXSystemError));
    // A refusal on one chip must not keep another chip from opening.
    const auto granted = driverFor(found[2]);
    ASSERT_TRUE(granted->open());
    EXPECT_TRUE(granted->close());
}

TEST_F(DXXTest, CloseEndsTheWaitingReaderAndTheDriverOpensAgain)
{
    const LibraryEvents events;
    backend->add_interface(maker_chip(0x1201, "X60001", "/fake/fifo0"));
    auto found = find();
    ASSERT_EQ(found.size(), 1u);
    const auto driver = driverFor(found[0]);
    ASSERT_TRUE(driver->open());
    // Fails because the driver is already open, and gives the single DeviceCurrentlyOpen event
    // expected at the end.
    EXPECT_FALSE(driver->open());
    EXPECT_TRUE(driver->close());
    // The exchange after reopening shows that the first close left nothing behind that stops the
    // new reader or writer.
    ASSERT_TRUE(driver->open());
    ASSERT_TRUE(driver->write({7, 8}));
    EXPECT_EQ(receive(*driver, 2), (Bytes{8, 7}));
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isDisconnected());
    // Only the second open complained; closing a reader in its transfer reports nothing.
    EXPECT_EQ(events.types(), std::vector<Type>{Type::DeviceCurrentlyOpen});
}

// A serial chip is opened through its tty path, so a pseudo-terminal can take its place and be
// hung up from the master side.
TEST_F(DXXTest, TheHangUpOfASerialChipDisconnectsWithOneWarning)
{
    zar::devsim::pseudo_terminal terminal;
    backend->add_interface(maker_chip(0x0601, "X60001", terminal.slave_path()));
    auto found = find();
    ASSERT_EQ(found.size(), 1u);
    const auto driver = driverFor(found[0]);
    ASSERT_TRUE(driver->open());

    // Listening starts after open, so the list holds just what the hang-up and the close cause.
    // The loss alone sets isDisconnected; the driver remains open until close.
    const LibraryEvents events;
    terminal.hang_up();
    ASSERT_TRUE(eventually([&] { return driver->isDisconnected(); }));
    EXPECT_TRUE(driver->isOpen());
    EXPECT_TRUE(driver->close());
    EXPECT_EQ(events.types(), std::vector<Type>{Type::DXXSystemError});
}

} // namespace
} // namespace zarorv
