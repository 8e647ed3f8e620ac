/*
 * Checks how CDCACM::Find picks serial ports out of a sysfs tree and a dev folder that the test
 * builds in a temporary folder. The fixture points the transport's static search paths at that
 * tree, a test adds ports with chosen vendor and serial texts, and then Find fills a list of
 * FoundDevice records. Because the paths are shared by the whole process, they are set before each
 * search and cleared when the fixture goes away. The tests also cover what Find reports through
 * EventManager and AccessRefusalScope.
 */
#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/usb_vendor_id.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::devsim::fake_usb_sysfs;
using zar::devsim::usb_attributes;

// The vendor id in the text form the fake tree stores, so the cases below follow makerUsbVendorId
// if it changes.
const std::string maker = fake_usb_sysfs::vendor_text(makerUsbVendorId);

class CDCACMFindTest : public ::testing::Test {
protected:
    CDCACMFindTest() : tree(folder.path()) { CDCACM::setSearchPaths({tree.sysfs(), tree.dev()}); }
    // The search paths are static, so they must not keep pointing at this test's tree once the
    // test is over.
    ~CDCACMFindTest() override { CDCACM::setSearchPaths({}); }

    std::vector<FoundDevice> find()
    {
        std::vector<FoundDevice> found;
        CDCACM::Find(found);
        return found;
    }

    // Declared before tree, whose constructor takes this folder's path; swapping the two would
    // read an unconstructed member.
    zar::test_support::temp_folder folder;
    fake_usb_sysfs tree;
};

struct CdcAcmFindCase {
    const char* name;
    std::string tty;
    usb_attributes attributes;
    std::optional<std::string> serial; // empty: the port is skipped
};

void PrintTo(const CdcAcmFindCase& c, std::ostream* out)
{
    *out << c.name;
}

class CDCACMFindTable : public CDCACMFindTest, public ::testing::WithParamInterface<CdcAcmFindCase> {};

// One port goes into the tree, so the result is either an empty list or exactly one record. Handle
// and productId must be 0, and makeDriver must be set for the record to be usable for opening.
TEST_P(CDCACMFindTable, KeepsOnlyTheMakersPortsWithAFullSerial)
{
    const CdcAcmFindCase& c = GetParam();
    tree.add_port(c.tty, c.attributes);
    const auto found = find();
    if (!c.serial) {
        EXPECT_TRUE(found.empty());
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].serial, c.serial->c_str());
    EXPECT_EQ(found[0].handle, 0);
    EXPECT_EQ(found[0].productId, 0);
    EXPECT_TRUE(found[0].makeDriver);
}

// Serials are cut to six characters, so QQ0001XYZ gives QQ0001, while the five characters of QQ001
// are too few and the port is dropped. The vendor text must match as a whole: the maker's digits
// followed by an extra 0 would pass a prefix comparison.
INSTANTIATE_TEST_SUITE_P(
    Ports, CDCACMFindTable,
    ::testing::Values(
        CdcAcmFindCase{"SixCharacterSerial", "ttyACM0", {maker, "QQ0001"}, "QQ0001"},
        CdcAcmFindCase{"LongerSerialGivesItsFirstSix", "ttyACM0", {maker, "QQ0001XYZ"}, "QQ0001"},
        CdcAcmFindCase{"FiveCharacterSerialIsSkipped", "ttyACM0", {maker, "QQ001"}, std::nullopt},
        CdcAcmFindCase{"MissingSerialIsSkipped", "ttyACM0", {maker, std::nullopt}, std::nullopt},
        CdcAcmFindCase{"OtherVendorIsSkipped", "ttyACM0", {"1d6b", "QQ0001"}, std::nullopt},
        CdcAcmFindCase{"VendorTextWithMoreDigitsIsSkipped", "ttyACM0", {maker + "0", "QQ0001"}, std::nullopt},
        CdcAcmFindCase{"PortWithoutUsbDeviceIsSkipped", "ttyACM0", {std::nullopt, "QQ0001"}, std::nullopt},
        CdcAcmFindCase{"OtherTtyKindIsSkipped", "ttyUSB0", {maker, "QQ0001"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// As text, ttyACM10 sorts before ttyACM2, so expecting BB0002 ahead of CC0003 proves that the
// number is compared. The port of the other vendor adds nothing, which leaves the one record
// already held plus two.
TEST_F(CDCACMFindTest, AppendsInPortNumberOrderAfterWhatTheListHeld)
{
    tree.add_port("ttyACM10", {maker, "CC0003"});
    tree.add_port("ttyACM2", {maker, "BB0002"});
    tree.add_port("ttyACM1", {"1d6b", "ZZ0009"});
    std::vector<FoundDevice> found(1);
    copySerialField(found[0].serial, "AA0001");
    CDCACM::Find(found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_STREQ(found[0].serial, "AA0001");
    EXPECT_STREQ(found[1].serial, "BB0002");
    EXPECT_STREQ(found[2].serial, "CC0003");
}

TEST_F(CDCACMFindTest, NoTtyClassReportsASyscallErrorAndFindsNothing)
{
    CDCACM::setSearchPaths({folder.path() / "missing", tree.dev()});
    EXPECT_TRUE(find().empty());
    const auto error = EventManager::GetInstance().getLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->getType(), APIEvent::Type::SyscallError);
}

TEST_F(CDCACMFindTest, PortsRefusedToThisUserAreStillListedAndNoted)
{
    // EACCES and EPERM count as refusals to this user; EBUSY does not, though its port is still
    // listed. The name's text from index 6 is the port number, so ttyACM2 gets the serial QQ0002.
    const std::map<std::string, int> answers{{"ttyACM0", EACCES}, {"ttyACM1", EPERM}, {"ttyACM2", EBUSY}};
    for (const auto& [name, error] : answers)
        tree.add_port(name, {maker, "QQ000" + name.substr(6)});
    tree.add_port("ttyACM3", {maker, "QQ0003"});
    // The third search path member answers an access check with an errno value, or 0 for a port
    // without an entry, here ttyACM3. It holds answers by reference, so it must not be called
    // after this test's body ends.
    CDCACM::setSearchPaths({tree.sysfs(), tree.dev(), [&](const std::string& path) {
                                const auto answer = answers.find(std::filesystem::path(path).filename().string());
                                return answer == answers.end() ? 0 : answer->second;
                            }});

    // In place before the search, so that it can collect what Find notes.
    const AccessRefusalScope refusals;
    const auto found = find();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_STREQ(found[0].serial, "QQ0000");
    EXPECT_STREQ(found[3].serial, "QQ0003");
    const auto node = [&](const char* name) {
        return AccessRefusal{AccessRefusal::Kind::DeviceNode, (tree.dev() / name).string()};
    };
    EXPECT_EQ(refusals.refusals(), (std::vector<AccessRefusal>{node("ttyACM0"), node("ttyACM1")}));
}

TEST(CDCACMFind, FindFunctionIsFind)
{
    CDCACM driver([](APIEvent::Type, APIEvent::Severity) {}, "/dev/ttyACM0");
    // std::function::target gives null unless the named type is exactly the stored one, so this
    // signature has to follow that of Find.
    EXPECT_EQ(*driver.getFindFunction().target<void (*)(std::vector<FoundDevice>&)>(), &CDCACM::Find);
}

} // namespace
} // namespace zarorv
