/*
 * Tests the disk formatter against a simulated TOVEN 3, whose model has two disks, and against a
 * model with none. Details are read from the device, changed and sent back through update_config
 * or format, and a format reports its progress through a callback that can end it. What really
 * happened is judged from the simulator: the extended commands it received and whether a format is
 * running. That is how a refusal before sending is told from one by the device.
 */
#include "core/device/orvix/orvix_disk_formatter.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/wire/host_command.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/models/model_classes.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using namespace std::chrono_literals;
using disk = disk_details::disk;
using calls = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Ids of the extended commands that the tests count in the simulator's record.
constexpr std::uint16_t format_start = 0x11;
constexpr std::uint16_t format_stop = 0x12;
constexpr std::uint16_t set_config = 0x14;

// A TOVEN 3, two disks by its model, playing the simulated device `adjust` makes of its profile.
template <class Adjust>
std::shared_ptr<zarorv::OrvixTOVEN3> toven3_device(Adjust adjust)
{
    auto library = test_support::simulatedModel<zarorv::OrvixTOVEN3>("X71234", [&](devsim::device_profile& p) {
        // Replaces the whole profile, so adjust has to run after it or its changes would be lost.
        p = devsim::model_profile("toven3", "X71234");
        adjust(p);
    });
    // Only the communication is opened, which is enough for the formatter's requests.
    library->com->open();
    return library;
}

std::shared_ptr<zarorv::OrvixTOVEN3> toven3_device()
{
    return toven3_device([](devsim::device_profile&) {});
}

// How often the device received the extended command `id`.
std::size_t extended_count(zarorv::Device& library, std::uint16_t id)
{
    const auto commands = test_support::simulatorOf(library).commands();
    return std::count_if(commands.begin(), commands.end(), [&](const devsim::host_command& command) {
        // Yields nothing for a command that is not an extended one, so it must be tested before
        // the id is read.
        const auto extended = devsim::extended_of(command);
        return extended && extended->id == id;
    });
}

// What the first test expects to read, and the filled record with which other tests show that a
// failed read changes nothing.
const disk_details two_disks{1, 1, {{true, true, true, 1000, 512}, {true, false, false, 0, 4096}}};

TEST(OrvixDiskFormatter, DetailsCopyEveryFieldAndDropSurplusRecords)
{
    const auto library = toven3_device([](devsim::device_profile& p) {
        p.disks = devsim::disk_layout{1, true, {{true, true, true, 1000, 512}, {true, false, false, 0, 4096}}};
    });
    orvix_disk_formatter formatter{library, 0ms};
    // Starts with wrong values in every field and four records instead of two, so a field left
    // uncopied or a surplus record left in place makes the comparison fail.
    disk_details out{0, 0, std::vector<disk>(4, disk{true, true, true, 9, 9})};
    ASSERT_TRUE(formatter.details(out));
    EXPECT_EQ(out, two_disks);
    EXPECT_EQ(formatter.disk_count(), 2u);
}

TEST(OrvixDiskFormatter, DetailsWithoutAnAnswerLeaveTheRecordAsItWas)
{
    // A profile without a disk layout makes the simulator give no answer, although the model
    // itself has disks.
    const auto library = toven3_device([](devsim::device_profile& p) { p.disks.reset(); });
    orvix_disk_formatter formatter{library, 0ms};
    auto out = two_disks;
    EXPECT_FALSE(formatter.details(out));
    EXPECT_EQ(out, two_disks);
}

TEST(OrvixDiskFormatter, AModelWithoutDisksHasNoneToDescribe)
{
    const auto library = test_support::test_device::make(test_support::sample_profile());
    ASSERT_TRUE(library->com->open());
    orvix_disk_formatter formatter{library, 0ms};
    // A filled record rather than an empty one, as clearing it on failure would otherwise go
    // unnoticed.
    auto out = two_disks;
    EXPECT_EQ(formatter.disk_count(), 0u);
    EXPECT_FALSE(formatter.details(out));
    EXPECT_EQ(out, two_disks);
}

// The device fits one disk where its model has two: the second slot reads as empty, and a
// configuration naming one disk is refused before it is sent.
TEST(OrvixDiskFormatter, ADiskCountThatDiffersFromTheModelIsRefused)
{
    const auto library = toven3_device([](devsim::device_profile& p) { p.disks->disks.resize(1); });
    orvix_disk_formatter formatter{library, 0ms};
    disk_details out;
    ASSERT_TRUE(formatter.details(out));
    // The number of records follows the model, which has 2, and not the 1 the device fits.
    ASSERT_EQ(out.disks.size(), 2u);
    EXPECT_TRUE(out.disks[0].present);
    EXPECT_EQ(out.disks[1], disk{});

    // One record against the model's two. The record itself is valid, so the count is the only
    // ground for refusing it.
    disk_details one{0, 0, {{true, true, true, 1000, 512}}};
    EXPECT_FALSE(formatter.update_config(one));
    EXPECT_FALSE(formatter.format(one, [](std::uint64_t, std::uint64_t) { return true; }));
    EXPECT_EQ(extended_count(*library, set_config), 0u);
    EXPECT_EQ(extended_count(*library, format_start), 0u);
}

TEST(OrvixDiskFormatter, UpdateConfigStoresLayoutFormatChoiceAndEnables)
{
    const auto library = toven3_device();
    orvix_disk_formatter formatter{library, 0ms};
    disk_details details;
    // Reading first gives a record with the right number of disks; only the three values below are
    // then changed.
    ASSERT_TRUE(formatter.details(details));
    details.layout = 1;
    details.full_format = 1;
    details.disks[1].enabled = false;
    ASSERT_TRUE(formatter.update_config(details));

    disk_details stored;
    ASSERT_TRUE(formatter.details(stored));
    EXPECT_EQ(stored, details);
    // Storing a configuration must not start a format.
    EXPECT_FALSE(test_support::simulatorOf(*library).state().format.running);
}

TEST(OrvixDiskFormatter, AFormatReportsItsProgressUntilTheDeviceIsDone)
{
    const auto library = toven3_device();
    orvix_disk_formatter formatter{library, 0ms};
    disk_details details;
    ASSERT_TRUE(formatter.details(details));
    calls seen;
    EXPECT_TRUE(formatter.format(details, [&](std::uint64_t done, std::uint64_t total) {
        seen.emplace_back(done, total);
        return true;
    }));
    // The callback runs at each poll, the last time with done equal to total: 1000, 2000, then
    // 3000 of 3000.
    EXPECT_EQ(seen, (calls{{1000, 3000}, {2000, 3000}, {3000, 3000}}));
    // A format that runs to its end needs no stop command.
    EXPECT_EQ(extended_count(*library, format_stop), 0u);
}

TEST(OrvixDiskFormatter, AProgressThatSaysNoOrThrowsStopsTheFormatAtThatPoll)
{
    const struct {
        const char* name;
        disk_formatter::progress_callback progress;
    } cases[] = {
        {"false", [](std::uint64_t, std::uint64_t) { return false; }},
        {"throws", [](std::uint64_t, std::uint64_t) -> bool { throw std::runtime_error("page gone"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto library = toven3_device();
        orvix_disk_formatter formatter{library, 0ms};
        disk_details details;
        ASSERT_TRUE(formatter.details(details));
        std::size_t polls = 0;
        EXPECT_FALSE(formatter.format(details, [&](std::uint64_t done, std::uint64_t total) {
            // Counted before the call is passed on, so a poll whose callback throws is counted
            // too.
            ++polls;
            return c.progress(done, total);
        }));
        EXPECT_EQ(polls, 1u);
        // The stop goes out without waiting for an answer.
        EXPECT_TRUE(test_support::eventually([&] { return extended_count(*library, format_stop) == 1; }));
        // Read only once the stop has been seen at the simulator; asked earlier, the format could
        // still be running.
        EXPECT_FALSE(test_support::simulatorOf(*library).state().format.running);
    }
}

TEST(OrvixDiskFormatter, WithoutAProgressFunctionNothingIsFormatted)
{
    const auto library = toven3_device();
    orvix_disk_formatter formatter{library, 0ms};
    disk_details details;
    ASSERT_TRUE(formatter.details(details));
    // The details were just read from the device and are valid, so the missing callback alone
    // causes the refusal, and it does so before the start command is sent.
    EXPECT_FALSE(formatter.format(details, nullptr));
    EXPECT_EQ(extended_count(*library, format_start), 0u);
}

} // namespace
} // namespace zar::core
