/*
 * Checks the C-style dxx_find interface and its getters on a fake backend. Interfaces pass through
 * the caller's filters and then through the serial and path rules, and the survivors are handed
 * out as a list that the caller must release with dxx_free_list. The fixture installs the backend
 * globally and its helper copies the records before releasing them. The remaining tests look at
 * the output parameters on empty, failed and invalid calls.
 */
#include "tests/support/dxx/fake_dxx_backend.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"
#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::fake_dxx_backend;

constexpr uint16_t vid = 0x1234;

// All chips share one path and vendor, so a case differs only in product, serial, parent and
// function number. Without a parent the interface stands for a whole device.
DxxInterface chip(uint16_t pid, std::string serial, std::optional<DxxParent> parent = {}, unsigned function = 0)
{
    return {"/dev/chip", vid, pid, std::move(serial), std::move(parent), function};
}

class DxxFindTest : public ::testing::Test {
protected:
    // The backend is process-wide, so the destructor takes it out again to keep one test's chips
    // away from the next.
    DxxFindTest() { setDxxBackend(backend); }
    ~DxxFindTest() override { setDxxBackend(nullptr); }

    // What dxx_find hands out, copied before the list is released.
    std::vector<dxx_found_device> find(const std::vector<dxx_filter>& filters, int expected = dxx_ok)
    {
        dxx_found_device** list = nullptr;
        size_t count = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure count is still 0, so the copy loop is skipped.
        EXPECT_EQ(dxx_find(filters.data(), filters.size(), &list, &count), expected);
        std::vector<dxx_found_device> records;
        // Records are copied by value because the pointers in the list are not to be used after
        // dxx_free_list.
        for (size_t i = 0; i < count; ++i)
            records.push_back(*list[i]);
        EXPECT_EQ(dxx_free_list(list), dxx_ok);
        return records;
    }

    std::shared_ptr<fake_dxx_backend> backend = std::make_shared<fake_dxx_backend>();
};

struct DxxFindCase {
    const char* name;
    DxxInterface interface;
    std::vector<dxx_filter> filters;
    std::optional<uint32_t> kind; // empty: the interface is not listed
    std::string serial;
};

void PrintTo(const DxxFindCase& c, std::ostream* out)
{
    *out << c.name;
}

class DxxFindTable : public DxxFindTest, public ::testing::WithParamInterface<DxxFindCase> {};

// Kind comes from the filter that matched, not from the chip. A case without a kind expects the
// interface to be left out entirely.
TEST_P(DxxFindTable, ListsWhatTheFirstMatchingFilterAndTheSerialRulesAllow)
{
    const DxxFindCase& c = GetParam();
    backend->add_interface(c.interface);
    const auto records = find(c.filters);
    if (!c.kind) {
        EXPECT_TRUE(records.empty());
        return;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, *c.kind);
    EXPECT_EQ(std::string(records[0].serial), c.serial);
    EXPECT_EQ(std::string(records[0].path), "/dev/chip");
}

// A parent with the same vendor and product as the 0x0601 chips below, which is what makes such an
// interface count as one function of a composite device.
const DxxParent composite{vid, 0x0601, "PARENT1"};

// For a composite, function 0 takes the parent's serial, so 7&abc&0 becomes PARENT1, and function
// 1 is skipped so the device appears once. A parent with other ids changes nothing, even for
// function 1. Fifteen serial bytes plus the terminator fill 16, so a sixteenth byte drops the
// interface instead of being cut off. That limit applies to the parent's serial when it replaces a
// short own one such as X.
INSTANTIATE_TEST_SUITE_P(
    Rules, DxxFindTable,
    ::testing::Values(
        DxxFindCase{
            "FirstFilterDecidesKind", chip(0x0601, "X60001"), {{1, vid, 0x0601}, {2, vid, 0x0601}}, 1, "X60001"},
        DxxFindCase{"LaterFilterMatches", chip(0x0601, "X60001"), {{0, vid, 0x0005}, {2, vid, 0x0601}}, 2, "X60001"},
        DxxFindCase{"NoFilterMatches", chip(0x0601, "X60001"), {{0, vid, 0x0602}, {0, 0x4321, 0x0601}}, {}, ""},
        DxxFindCase{"CompositeFirstFunctionTakesParentSerial",
                    chip(0x0601, "7&abc&0", composite, 0),
                    {{2, vid, 0x0601}},
                    2,
                    "PARENT1"},
        DxxFindCase{
            "CompositeSecondFunctionIsSkipped", chip(0x0601, "7&abc&1", composite, 1), {{2, vid, 0x0601}}, {}, ""},
        DxxFindCase{"CompositeParentWithoutSerialLeavesOwn",
                    chip(0x0601, "OWN", DxxParent{vid, 0x0601, ""}, 0),
                    {{2, vid, 0x0601}},
                    2,
                    "OWN"},
        DxxFindCase{"ParentOfOtherIdsIsNoComposite",
                    chip(0x0601, "X60001", DxxParent{vid, 0x0602, "HUB"}, 1),
                    {{0, vid, 0x0601}},
                    0,
                    "X60001"},
        DxxFindCase{"NoSerial", chip(0x0601, ""), {{0, vid, 0x0601}}, 0, ""},
        DxxFindCase{
            "SerialOfFifteenBytesFits", chip(0x0601, "X60001ABCDEFGHI"), {{0, vid, 0x0601}}, 0, "X60001ABCDEFGHI"},
        DxxFindCase{"SerialOfSixteenBytesIsSkipped", chip(0x0601, "X60001ABCDEFGHIJ"), {{0, vid, 0x0601}}, {}, ""},
        DxxFindCase{"LongParentSerialIsSkipped",
                    chip(0x0601, "X", DxxParent{vid, 0x0601, "X60001ABCDEFGHIJK"}, 0),
                    {{0, vid, 0x0601}},
                    {},
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The filters name 0x0005 first, yet B00002 comes first because the backend listed it first. The
// chip 0x9999 matches no filter and leaves no gap.
TEST_F(DxxFindTest, KeepsTheListingOrderAndHandsOutIdsAndKind)
{
    backend->add_interface(chip(0x1201, "B00002"));
    backend->add_interface(chip(0x9999, "C00003"));
    backend->add_interface(chip(0x0005, "A00001"));
    const auto records = find({{0, vid, 0x0005}, {1, vid, 0x1201}});
    ASSERT_EQ(records.size(), 2u);

    char serial[16];
    uint16_t ids[2];
    // Starts at a value no filter uses, so a getter that wrote nothing would be noticed.
    uint32_t kind = 9;
    EXPECT_EQ(dxx_get_serial(&records[0], serial), dxx_ok);
    EXPECT_EQ(std::string(serial), "B00002");
    EXPECT_EQ(dxx_get_ids(&records[0], ids), dxx_ok);
    EXPECT_EQ(ids[0], vid);
    EXPECT_EQ(ids[1], 0x1201);
    EXPECT_EQ(dxx_get_kind(&records[0], &kind), dxx_ok);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(std::string(records[1].serial), "A00001");
}

TEST_F(DxxFindTest, APathThatDoesNotFitIsSkipped)
{
    DxxInterface longPath = chip(0x0005, "A00001");
    // Five characters plus 507 make a path of 512, or 513 bytes with its terminator. Such an
    // interface is left out rather than listed with a shortened path that could not be opened.
    longPath.path = "/dev/" + std::string(507, 'p');
    backend->add_interface(longPath);
    EXPECT_TRUE(find({{0, vid, 0x0005}}).empty());
}

TEST_F(DxxFindTest, NothingFoundHandsOutAnEmptyList)
{
    // A non-null pointer that is never followed; it shows that dxx_find itself sets the list to
    // null, just as it turns the count from 7 into 0. Finding nothing is still dxx_ok, and a null
    // list may be released.
    dxx_found_device** list = reinterpret_cast<dxx_found_device**>(this);
    size_t count = 7;
    const dxx_filter filter{0, vid, 0x0005};
    EXPECT_EQ(dxx_find(&filter, 1, &list, &count), dxx_ok);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(dxx_free_list(nullptr), dxx_ok);
}

// On a system error count keeps its old 7, unlike the empty success above where it becomes 0.
// Callers must therefore look at the result before using count.
TEST_F(DxxFindTest, AFailedListingHandsOutNothing)
{
    backend->add_interface(chip(0x0005, "A00001"));
    backend->fail_listing(true);
    dxx_found_device** list = nullptr;
    size_t count = 7;
    const dxx_filter filter{0, vid, 0x0005};
    EXPECT_EQ(dxx_find(&filter, 1, &list, &count), dxx_system_error);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 7u);
}

// Each dxx_find and getter call leaves out one pointer while the others are valid, so the error
// can be traced to that argument. The null filter array is passed with a count of 1, so the call
// would have had to read from it.
TEST_F(DxxFindTest, MissingOutputsAreInvalidArguments)
{
    dxx_found_device** list = nullptr;
    size_t count = 0;
    const dxx_filter filter{0, vid, 0x0005};
    const dxx_found_device record{};
    char serial[16];
    uint16_t ids[2];
    uint32_t kind = 0;
    EXPECT_EQ(dxx_find(&filter, 1, nullptr, &count), dxx_invalid_argument);
    EXPECT_EQ(dxx_find(&filter, 1, &list, nullptr), dxx_invalid_argument);
    EXPECT_EQ(dxx_find(nullptr, 1, &list, &count), dxx_invalid_argument);
    EXPECT_EQ(dxx_get_serial(nullptr, serial), dxx_invalid_argument);
    EXPECT_EQ(dxx_get_serial(&record, nullptr), dxx_invalid_argument);
    EXPECT_EQ(dxx_get_ids(nullptr, ids), dxx_invalid_argument);
    EXPECT_EQ(dxx_get_ids(&record, nullptr), dxx_invalid_argument);
    EXPECT_EQ(dxx_get_kind(nullptr, &kind), dxx_invalid_argument);
    EXPECT_EQ(dxx_open(nullptr, nullptr), dxx_invalid_argument);
}

} // namespace
} // namespace zarorv
