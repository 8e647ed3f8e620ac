/*
 * Tests the system's own DXX backend against a fake sysfs tree: how it merges serial ports, raw
 * USB devices and HID interfaces into one list, and which nodes it opens. The HID part comes from
 * a function passed in by the test, so listings do not depend on the machine's hardware. Opening
 * is tried on a pseudo-terminal and on a path that does not exist.
 */
#include "devsim/pty/pseudo_terminal.hpp"
#include "devsim/usb/fake_usb_chip_sysfs.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/dxx/system_dxx_backend.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::devsim::fake_usb_chip_sysfs;
using zar::devsim::usb_chip;

constexpr uint16_t backendVid = 0x1234;

// The system's backend on a sysfs tree of the test's, with one HID interface listed beside it.
class SystemDxxBackendTest : public ::testing::Test {
protected:
    SystemDxxBackendTest() : tree(folder.path()) {}

    std::vector<DxxInterface> interfaces()
    {
        // A new backend for each call, reading whatever the tree holds at that moment. Its HID
        // function returns one fixed interface, so every count in the listing tests includes one
        // entry more than the tree provides.
        SystemDxxBackend backend({tree.sysfs(), tree.dev()}, [] {
            return std::vector<DxxInterface>{
                {"/dev/hidraw0", backendVid, 0x0009, "", DxxParent{backendVid, 0x0009, "H00001"}, 0}};
        });
        const auto listed = backend.interfaces();
        EXPECT_TRUE(listed.has_value());
        // A failed listing is already recorded by the expectation; value_or then gives an empty
        // list instead of reading an empty optional.
        return listed.value_or(std::vector<DxxInterface>{});
    }

    zar::test_support::temp_folder folder;
    fake_usb_chip_sysfs tree;
};

// The devices are added in a different order from the expected one, so the grouping comes from the
// backend. C00001 is added with true, where the F devices pass false, and must not show up: that
// leaves four entries, not five.
TEST_F(SystemDxxBackendTest, ListsSerialChipPortsThenUnclaimedDevicesThenHid)
{
    tree.add_usb_device({backendVid, 0x1201, "F00001"}, false);
    // Taken at once, because last_usb_node refers to the latest device and later additions would
    // change the answer.
    const std::string fifoNode = tree.last_usb_node().string();
    tree.add_serial_chip({backendVid, 0x0601, "S00001"}, 1);
    tree.add_usb_device({backendVid, 0x0002, "C00001"}, true);
    tree.add_usb_device({backendVid, 0x1202, "F00002"}, false);

    const auto listed = interfaces();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].path, (tree.dev() / "ttyUSB0").string());
    EXPECT_EQ(listed[0].vid, backendVid);
    EXPECT_EQ(listed[0].pid, 0x0601);
    EXPECT_EQ(listed[0].serial, "S00001");
    // A chip with one port is listed without a parent and carries its serial itself.
    EXPECT_FALSE(listed[0].parent.has_value());
    EXPECT_EQ(listed[1].path, fifoNode);
    EXPECT_EQ(listed[1].pid, 0x1201);
    EXPECT_EQ(listed[1].serial, "F00001");
    EXPECT_EQ(listed[2].path, tree.last_usb_node().string());
    EXPECT_EQ(listed[2].serial, "F00002");
    EXPECT_EQ(listed[3].path, "/dev/hidraw0");
}

// Two ports and the HID interface make three entries. Both ports name the same parent, and their
// function numbers 0 and 1 tell them apart.
TEST_F(SystemDxxBackendTest, EachPortOfAMultiPortChipIsAFunctionOfItsDevice)
{
    tree.add_serial_chip({backendVid, 0x0701, "D00001"}, 2);
    const auto listed = interfaces();
    ASSERT_EQ(listed.size(), 3u);
    for (unsigned port = 0; port < 2; ++port) {
        ASSERT_TRUE(listed[port].parent.has_value());
        EXPECT_EQ(listed[port].parent->vid, backendVid);
        EXPECT_EQ(listed[port].parent->pid, 0x0701);
        EXPECT_EQ(listed[port].parent->serial, "D00001");
        EXPECT_EQ(listed[port].function, port);
    }
}

// An empty optional means the listing failed, which callers can tell apart from a successful
// listing with no entries.
TEST_F(SystemDxxBackendTest, WithoutATtyClassNothingCanBeListed)
{
    SystemDxxBackend backend({folder.path() / "absent", tree.dev()}, [] { return std::vector<DxxInterface>{}; });
    EXPECT_FALSE(backend.interfaces().has_value());
}

// Kind 0 opens the given path as a tty, so the slave side of a pseudo-terminal can serve as the
// chip. The path need not be in the tree, since open does not ask for a listing first.
TEST_F(SystemDxxBackendTest, OpensASerialChipThroughItsTty)
{
    zar::devsim::pseudo_terminal terminal;
    SystemDxxBackend backend({tree.sysfs(), tree.dev()});
    EXPECT_NE(backend.open(terminal.slave_path(), 0), nullptr);
}

struct MissingCase {
    const char* name;
    uint32_t kind;
};

class SystemDxxBackendMissing : public ::testing::TestWithParam<MissingCase> {};

// Failure is a null result for each kind, including 3, for which the backend has no way of opening
// either.
TEST_P(SystemDxxBackendMissing, ADeviceThatIsNotThereDoesNotOpen)
{
    SystemDxxBackend backend;
    EXPECT_EQ(backend.open("/nonexistent/zar-chip", GetParam().kind), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SystemDxxBackendMissing,
                         ::testing::Values(MissingCase{"SerialChip", 0}, MissingCase{"FifoChip", 1},
                                           MissingCase{"Hid", 2}, MissingCase{"UnknownKind", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zarorv
