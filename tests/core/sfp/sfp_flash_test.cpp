/*
 * Runs the PHY and controller firmware updaters against a simulated SFP module and checks what
 * they did from four sides: the recorded bus transfers, the status callbacks, the log lines and
 * the image left in the simulated module. A test opens a module through the fixture, builds an
 * updater on it with a clock that advances when asked to wait, sets any fault or bootloader state,
 * then calls flash, poll or update_required. Opening a module makes bus traffic of its own, so
 * tests that look at transfers clear the recording after opening and before flashing. Firmware for
 * the controller comes from an in-memory repository holding one image, while PHY images are passed
 * as plain bytes.
 */
#include "core/device/sfp/sfp_devices.hpp"
#include "core/device/sfp/sfp_phy_updater.hpp"
#include "core/device/sfp/sfp_software_updater.hpp"
#include "tests/core/sfp/sfp_device_fixture.hpp"

#include <map>
#include <optional>

namespace zar::core {
namespace {

using flash_bytes = std::vector<std::uint8_t>;
using flash_lines = std::vector<std::string>;

// One image by name, as a package holds it.
class single_image_repo : public fw_repo {
public:
    single_image_repo(std::string name, flash_bytes file) : name(std::move(name)), file(std::move(file)) {}
    // The name must match exactly. On a miss the caller's buffer is left as it was and false is
    // returned, which the "NoImage" package case relies on.
    bool get_file(const std::string& wanted, std::vector<std::uint8_t>& data) const override
    {
        if (wanted != name)
            return false;
        data = file;
        return true;
    }
    // No version is offered by the repository, so an updater that passes these tests has to take
    // the version from the image file itself.
    bool get_version(const std::string&, fw_version&) const override { return false; }
    const fw_version& version() const override { return none; }

private:
    std::string name;
    flash_bytes file;
    fw_version none{};
};

// Equality is memberwise, so a phase start with no progress (nullopt) differs from a report of
// 0.0, and progress values must match exactly.
struct status_line {
    std::string text;
    std::optional<double> progress;
    bool operator==(const status_line&) const = default;
};

// Owns what an updater works on: the simulated module, its carrier, the opened module, the time
// and the recorded statuses. Updaters in the tests are locals holding a pointer to the module, so
// they go away before the fixture does. Opening a second module in one test would destroy the
// first and leave such a pointer dangling.
class sfp_flash_test : public sfp_device_fixture {
protected:
    // The slot's module, its carrier found by the device search and the slot selected.
    sfp_module& open_module(int slot, const char* model, const char* serial)
    {
        // The simulated module has to be in its slot before the carriers are searched, and the
        // slot has to be selected before the module is built on that carrier. The at(0) throws if
        // the search finds no carrier.
        module_sim = put(slot, model, serial);
        carrier = refresh_carriers().at(0).second;
        carrier->select_slot(static_cast<std::uint8_t>(slot));
        module = std::make_unique<sfp_module>(carrier, &events, static_cast<std::uint8_t>(slot), "KS0001");
        EXPECT_TRUE(module->valid());
        return *module;
    }

    // A clock that never sleeps: a requested wait is added to `now`, and reading the time returns
    // `now`. Timeouts of a second or more therefore elapse at once and by the same amount on each
    // run. Both lambdas capture the fixture, so the clock must not outlive it.
    sfp_flash_clock stepped()
    {
        return {[this](std::chrono::milliseconds wait) { now += wait; }, [this] { return now; }};
    }

    // Appends text and progress in call order and drops the status type. The list is not cleared
    // between flashes, so statuses.front() is the first report of the first flash in a test.
    status_callback recorder()
    {
        return [this](zarorv::Device::OpenStatusType, const std::string& text, std::optional<double> progress) {
            statuses.push_back({text, progress});
        };
    }

    // Chunks sent to `address` with `code`, by length, and the chunk counts after which a commit came.
    std::pair<std::vector<std::size_t>, std::vector<std::size_t>>
    chunks_and_commits(std::uint8_t address, std::uint8_t chunk, std::uint8_t commit) const
    {
        std::vector<std::size_t> lengths;
        std::vector<std::size_t> commits;
        // The first byte of a write is its command. For a chunk, the length recorded leaves that
        // byte out; a commit counts only when it is a lone byte. Storing lengths.size() at a
        // commit tells how many chunks came before it: three chunks followed by one commit give
        // {3}.
        for (const auto& t : sim->transfers()) {
            if (t.address != address || t.read || t.bytes.empty())
                continue;
            if (t.bytes[0] == chunk)
                lengths.push_back(t.bytes.size() - 1);
            else if (t.bytes[0] == commit && t.bytes.size() == 1)
                commits.push_back(lengths.size());
        }
        return {lengths, commits};
    }

    flash_bytes ief_of(std::uint8_t major, std::uint8_t minor, std::vector<test_support::bytes> sectors)
    {
        test_support::ief_spec image{.major = major, .minor = minor};
        // The address is raised before use, so the first sector lands at 0x1000 and the second at
        // 0x2000, whatever their lengths. Short sectors thus leave gaps between them in the
        // address space.
        std::uint32_t target = 0;
        for (auto& sector : sectors)
            image.sectors.push_back({target += 0x1000, std::move(sector)});
        return test_support::build_ief(image);
    }

    std::shared_ptr<devsim::simulated_sfp_module> module_sim;
    // Declared before `module`, so on teardown the module built on this carrier is destroyed
    // first.
    std::shared_ptr<kapposfp_handle> carrier;
    std::unique_ptr<sfp_module> module;
    std::chrono::steady_clock::time_point now{};
    std::vector<status_line> statuses;
};

// The first three bytes carry the version, so the default image reads as 3.2.1 once flashed. The
// size must be at least 3, since those bytes are written without a check.
flash_bytes phy_image(std::size_t size, std::uint8_t major = 3)
{
    flash_bytes image(size, 0x5A);
    image[0] = major;
    image[1] = 2;
    image[2] = 1;
    return image;
}

struct chunk_case {
    std::size_t size;
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> commits;
};

class sfp_phy_chunks : public sfp_flash_test, public ::testing::WithParamInterface<chunk_case> {};

// Checks the split on the bus as well as the result: the image must arrive whole in the simulated
// module, and the version read back must be the one in its first bytes.
TEST_P(sfp_phy_chunks, SendsChunksOf128AndCommitsEvery2048Bytes)
{
    sfp_phy_updater_km_c updater(&open_module(1, "sfp-km-c", "SC0001"), stepped());
    const auto image = phy_image(GetParam().size);
    // Drops the traffic made while opening, so the lists below hold what flashing sent.
    sim->clear_transfers();
    ASSERT_TRUE(updater.flash(0, image, recorder()));
    const auto [lengths, commits] = chunks_and_commits(0x1C, 0x15, 0x16);
    EXPECT_EQ(lengths, GetParam().lengths);
    EXPECT_EQ(commits, GetParam().commits);
    EXPECT_EQ(module_sim->state().phy_image, image);
    EXPECT_EQ(updater.version(0), "3.2.1");
}

// 300 bytes make 128 + 128 + 44 and a single commit for the partial block. 4096 bytes are 32 full
// chunks, with commits after 16 and 32 because 16 * 128 = 2048, and no extra commit at the end.
// 2049 bytes leave one byte over, which needs its own chunk and its own commit, hence {16, 17}.
INSTANTIATE_TEST_SUITE_P(Sizes, sfp_phy_chunks,
                         ::testing::Values(chunk_case{300, {128, 128, 44}, {3}},
                                           chunk_case{4096, std::vector<std::size_t>(32, 128), {16, 32}},
                                           chunk_case{2049,
                                                      [] {
                                                          // Parentheses matter here: they make 16 elements of
                                                          // value 128, while braces would make a list of the
                                                          // two numbers 16 and 128.
                                                          std::vector<std::size_t> l(16, 128);
                                                          l.push_back(1);
                                                          return l;
                                                      }(),
                                                      {16, 17}}));

// Pins the whole report sequence. A phase opens with a line without progress, and all but flashing
// close with 1.0. Flashing reports the offset at which each chunk starts, so 300 bytes give 0,
// 128/300 and 256/300 and never reach 1.0.
TEST_F(sfp_flash_test, ReportsPhasesInPairsAndProgressBelowOne)
{
    sfp_phy_updater_km_e updater(&open_module(2, "sfp-km-e", "SE0001"), stepped());
    ASSERT_TRUE(updater.flash(0, phy_image(300), recorder()));
    EXPECT_EQ(statuses, (std::vector<status_line>{{"Erasing firmware...", std::nullopt},
                                                  {"Erasing firmware...", 1.0},
                                                  {"Flashing firmware...", std::nullopt},
                                                  {"Flashing firmware...", 0.0},
                                                  {"Flashing firmware...", 128.0 / 300},
                                                  {"Flashing firmware...", 256.0 / 300},
                                                  {"Switching to application...", std::nullopt},
                                                  {"Switching to application...", 1.0},
                                                  {"Verifying flashed firmware version...", std::nullopt},
                                                  {"Verifying flashed firmware version...", 1.0}}));
}

TEST_F(sfp_flash_test, ThePhyCannotFlashWhileTheControllerSitsInItsBootloader)
{
    sfp_phy_updater_km_c updater(&open_module(1, "sfp-km-c", "SC0001"), stepped());
    // The switch comes after opening, because open_module expects a valid module and the updater
    // is built on it.
    module_sim->start_in_bootloader();
    sim->clear_transfers();
    EXPECT_FALSE(updater.flash(0, phy_image(300), recorder()));
    EXPECT_EQ(lines(event_level::error), flash_lines{"Device cannot flash in bootloader mode"});
    // The full transfer list is compared: one write and one read at 0x50, then nothing. This
    // proves that flashing stopped before any chunk went to 0x1C.
    EXPECT_EQ(sim->transfers(), (std::vector<devsim::sfp_i2c_transfer>{{0x50, false, {126, 0, 0, 0, 0, 0, 0, 0}, 0},
                                                                       {0x50, true, {}, 1}}));
}

struct refused_image_case {
    const char* name;
    std::size_t size;
    const char* error;
};

class sfp_refused_phy_image : public sfp_flash_test, public ::testing::WithParamInterface<refused_image_case> {};

// The size is checked before the bus is touched, so a refused image leaves the module as it was.
// The oversize case is 256001 bytes, one past the limit named in its message.
TEST_P(sfp_refused_phy_image, IsRefusedBeforeAnyTraffic)
{
    sfp_phy_updater_km_e updater(&open_module(1, "sfp-km-e", "SE0001"), stepped());
    sim->clear_transfers();
    EXPECT_FALSE(updater.flash(0, flash_bytes(GetParam().size, 1), recorder()));
    EXPECT_EQ(lines(event_level::error), flash_lines{GetParam().error});
    EXPECT_TRUE(sim->transfers().empty());
}

INSTANTIATE_TEST_SUITE_P(Images, sfp_refused_phy_image,
                         ::testing::Values(refused_image_case{"Empty", 0, "Empty firmware binary"},
                                           refused_image_case{"Oversize", 256001,
                                                              "Firmware binary larger than 256000 bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct odd_version_case {
    const char* name;
    std::uint8_t first_byte;
};

class sfp_odd_phy_version : public sfp_flash_test, public ::testing::WithParamInterface<odd_version_case> {};

// The whole image is one repeated byte, so its version bytes are all 0x00 or all 0xFF. The single
// expected error shows that the earlier steps went through and that such a version is not accepted
// as proof of a good flash.
TEST_P(sfp_odd_phy_version, FailsVerification)
{
    sfp_phy_updater_km_c updater(&open_module(1, "sfp-km-c", "SC0001"), stepped());
    const std::uint8_t b = GetParam().first_byte;
    flash_bytes image(300, b);
    EXPECT_FALSE(updater.flash(0, image, recorder()));
    EXPECT_EQ(lines(event_level::error), flash_lines{"Failed to verify flashed version"});
}

INSTANTIATE_TEST_SUITE_P(Versions, sfp_odd_phy_version,
                         ::testing::Values(odd_version_case{"Zeros", 0x00}, odd_version_case{"Ones", 0xFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// One polling run: the statuses served in turn, the bits that must be set and clear, and the
// expected result, number of reads and log line. The level matters only when `line` is not null.
struct poll_case {
    const char* name;
    std::vector<std::uint8_t> statuses;
    std::chrono::milliseconds timeout;
    std::uint8_t set;
    std::uint8_t clear;
    bool result;
    std::size_t reads;
    const char* line; // null for none
    event_level level = event_level::error;
};

class sfp_poll : public sfp_flash_test, public ::testing::WithParamInterface<poll_case> {};

TEST_P(sfp_poll, WaitsForItsBits)
{
    const poll_case& c = GetParam();
    sfp_phy_updater_km_c updater(&open_module(1, "sfp-km-c", "SC0001"), stepped());
    std::size_t reads = 0;
    const auto reader = [&](std::uint8_t& status) {
        // The last status repeats once the list runs out, so a single entry stands for a status
        // that never changes. The list must not be empty, as size() - 1 would wrap and the index
        // would run past the end.
        status = c.statuses[std::min(reads, c.statuses.size() - 1)];
        ++reads;
        return true;
    };
    EXPECT_EQ(updater.poll(std::chrono::milliseconds(5), c.timeout, reader, c.set, c.clear), c.result);
    EXPECT_EQ(reads, c.reads);
    const auto logged = log.all();
    if (c.line == nullptr) {
        EXPECT_TRUE(logged.empty());
    } else {
        // An assertion rather than an expectation, so that logged[0] is not read when nothing was
        // logged.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], std::make_pair(std::string(c.line), c.level));
    }
}

// In the first case 0x22 has the wanted bit 0x20 but also 0x02, and the error wins over
// completion. In the second, 0x48 has 0x40 set but 0x08 not yet clear, 0x08 has neither condition
// met, and 0x40 meets both on the third read. The timeout case expects 100 reads in 100 ms, so the
// 5 ms argument is not the gap between reads. With a zero timeout one read is enough, and the
// result is true although 0x40 is not set.
INSTANTIATE_TEST_SUITE_P(
    Statuses, sfp_poll,
    ::testing::Values(
        poll_case{
            "ErrorBitFailsAtOnce", {0x22}, std::chrono::milliseconds(1000), 0x20, 0, false, 1, "Error status received"},
        poll_case{
            "WaitsForSetAndClear", {0x48, 0x08, 0x40}, std::chrono::milliseconds(1000), 0x40, 0x08, true, 3, nullptr},
        poll_case{"TimesOut",
                  {0x00},
                  std::chrono::milliseconds(100),
                  0x40,
                  0,
                  false,
                  100,
                  "Timeout while polling status",
                  event_level::warning},
        poll_case{"ZeroTimeoutChecksOnce", {0x00}, std::chrono::milliseconds(0), 0x40, 0, true, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(sfp_flash_test, AStatusThatCannotBeReadFailsThePoll)
{
    sfp_phy_updater_km_c updater(&open_module(1, "sfp-km-c", "SC0001"), stepped());
    const auto unreadable = [](std::uint8_t&) { return false; };
    // With both masks zero there are no bits to wait for, so the failure can come only from the
    // reader returning false.
    EXPECT_FALSE(updater.poll(std::chrono::milliseconds(0), std::chrono::milliseconds(10), unreadable, 0, 0));
    EXPECT_EQ(lines(event_level::error), flash_lines{"Failed to read status"});
}

// Follows a running controller through the whole update: into the bootloader, two sectors written,
// back to the application, and the new version listed. The 200-byte and 100-byte sectors sit at
// 0x1000 and 0x2000, yet the controller must end up with 300 contiguous bytes.
TEST_F(sfp_flash_test, TheControllerIsFlashedThroughItsBootloaderFromThePackage)
{
    sfp_software_updater updater(&open_module(1, "sfp-km-b", "SB0001"), stepped());
    const flash_bytes first(200, 0x11);
    flash_bytes second(100, 0x22);
    flash_bytes joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    // The first two bytes are the version the simulated controller reports after the flash. They
    // must agree with the 2.7 given to the IEF, or verification fails.
    joined[0] = 2;
    joined[1] = 7;
    const single_image_repo repo("sfp_km_b_mchip_ief", ief_of(2, 7,
                                                              {flash_bytes(joined.begin(), joined.begin() + 200),
                                                               flash_bytes(joined.begin() + 200, joined.end())}));
    sim->clear_transfers();
    ASSERT_TRUE(updater.flash(repo, recorder()));
    EXPECT_EQ(sim->transfers().front(), (devsim::sfp_i2c_transfer{0x50, false, {126, 0, 0, 0, 0, 0, 0, 0}, 0}));
    // A running controller is sent to its bootloader by a write to 0x1C, the third transfer. One
    // already in its bootloader gets a write to 0x57 at the same position instead, as the next
    // test shows.
    EXPECT_EQ(sim->transfers()[2], (devsim::sfp_i2c_transfer{0x1C, false, {0x01}, 0}));
    const auto state = module_sim->state();
    EXPECT_EQ(state.controller_image, joined);
    EXPECT_FALSE(state.in_bootloader);
    EXPECT_EQ(statuses.front(), (status_line{"Entering bootloader mode...", std::nullopt}));
    const auto versions = updater.component_versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].name, "MCHIP");
    EXPECT_EQ(versions[0].id, "sfp_km_b_mchip_ief");
    EXPECT_EQ(versions[0].version, (fw_version{2, 7, 0, 0, false}));
}

// When the controller already sits in its bootloader, the updater must not ask for it again: the
// first status and the third transfer are those of a bootloader reset, and the flash then succeeds
// as usual.
TEST_F(sfp_flash_test, AControllerInItsBootloaderIsResetNotEntered)
{
    sfp_software_updater updater(&open_module(1, "sfp-km-a", "SA0001"), stepped());
    module_sim->start_in_bootloader();
    flash_bytes image(64, 0);
    image[0] = 1;
    image[1] = 5;
    const single_image_repo repo("sfp_km_a_mchip_ief", ief_of(1, 5, {image}));
    sim->clear_transfers();
    ASSERT_TRUE(updater.flash(repo, recorder()));
    EXPECT_EQ(sim->transfers()[2], (devsim::sfp_i2c_transfer{0x57, false, {0x15}, 0}));
    EXPECT_EQ(statuses.front(), (status_line{"Resetting bootloader...", std::nullopt}));
}

// The IEF says 1.5 while the image bytes say 1.9, so the flash itself completes but the version
// read back differs from the one promised, and the update counts as failed.
TEST_F(sfp_flash_test, AnImageOfAnotherVersionFailsVerification)
{
    sfp_software_updater updater(&open_module(1, "sfp-km-a", "SA0001"), stepped());
    flash_bytes image(64, 0);
    image[0] = 1;
    image[1] = 9;
    ASSERT_FALSE(updater.flash(single_image_repo("sfp_km_a_mchip_ief", ief_of(1, 5, {image})), recorder()));
    EXPECT_EQ(lines(event_level::error), flash_lines{"Failed to verify flashed version"});
}

// A fault planted on one bootloader command, with the error and info lines expected from it.
struct step_fault_case {
    const char* name;
    std::uint8_t command;
    devsim::sfp_step_fault fault;
    flash_lines errors;
    flash_lines infos;
};

class sfp_controller_step_fault : public sfp_flash_test, public ::testing::WithParamInterface<step_fault_case> {};

TEST_P(sfp_controller_step_fault, StopsWithItsMessage)
{
    const step_fault_case& c = GetParam();
    sfp_software_updater updater(&open_module(1, "sfp-km-a", "SA0001"), stepped());
    // Planted after opening and before flashing, at the address the bootloader answers on, so the
    // update runs normally up to the chosen command.
    module_sim->fault_step(0x57, c.command, c.fault);
    flash_bytes image(300, 0);
    image[0] = 1;
    image[1] = 5;
    EXPECT_FALSE(updater.flash(single_image_repo("sfp_km_a_mchip_ief", ief_of(1, 5, {image})), recorder()));
    EXPECT_EQ(lines(event_level::error), c.errors);
    EXPECT_EQ(lines(event_level::info), c.infos);
    // A failed update leaves the controller in its bootloader, from which a later flash can start
    // again.
    EXPECT_TRUE(module_sim->state().in_bootloader);
}

// A step that reports an error logs two lines, one from the poll and one from the step. A stall
// logs just the step's error, because a poll timeout is a warning and warnings are not compared
// here. In the last case the flash still returns false, but the reason is logged as info and no
// error appears.
INSTANTIATE_TEST_SUITE_P(
    Steps, sfp_controller_step_fault,
    ::testing::Values(
        step_fault_case{"InitError",
                        0x17,
                        devsim::sfp_step_fault::error,
                        {"Error status received", "Failed to initialize flash"},
                        {}},
        step_fault_case{"EraseError",
                        0x20,
                        devsim::sfp_step_fault::error,
                        {"Error status received", "Failed to erase firmware"},
                        {}},
        step_fault_case{"EraseStall", 0x20, devsim::sfp_step_fault::stall, {"Failed to erase firmware"}, {}},
        step_fault_case{"CommitStall", 0x18, devsim::sfp_step_fault::stall, {"Failed to flash sent firmware"}, {}},
        step_fault_case{"StaysInBootloader", 0x21, devsim::sfp_step_fault::error, {}, {"Failed to update firmware"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct package_case {
    const char* name;
    std::string image_id;
    bool valid_ief;
    bool empty;
    flash_lines errors;
};

class sfp_package_error : public sfp_flash_test, public ::testing::WithParamInterface<package_case> {};

// The package is loaded and checked before any transfer, so a bad one cannot leave the controller
// stranded in its bootloader.
TEST_P(sfp_package_error, FailsBeforeTheBus)
{
    const package_case& c = GetParam();
    sfp_software_updater updater(&open_module(1, "sfp-km-a", "SA0001"), stepped());
    // An IEF whose one sector is empty, or holds two bytes.
    const test_support::bytes sector = c.empty ? test_support::bytes{} : test_support::bytes{1, 0};
    const flash_bytes file = c.valid_ief ? ief_of(1, 0, {sector}) : flash_bytes{0x55, 1, 0};
    sim->clear_transfers();
    EXPECT_FALSE(updater.flash(single_image_repo(c.image_id, file), recorder()));
    EXPECT_EQ(lines(event_level::error), c.errors);
    EXPECT_TRUE(sim->transfers().empty());
}

// The first two cases log the cause and then the loader's own line. In the third the IEF loads
// properly but its single sector has no bytes, so the sole error is about the empty result.
INSTANTIATE_TEST_SUITE_P(
    Packages, sfp_package_error,
    ::testing::Values(
        package_case{
            "NoImage", "other", true, false, {"Failed to get firmware binary", "Failed to load firmware binary"}},
        package_case{
            "NotAnIef", "sfp_km_a_mchip_ief", false, false, {"Failed to load IEF", "Failed to load firmware binary"}},
        package_case{"NoSectors", "sfp_km_a_mchip_ief", true, true, {"Empty firmware binary"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct update_case {
    const char* name;
    std::uint8_t major;
    std::uint8_t minor;
    bool in_bootloader;
    bool required;
};

class sfp_update_required : public sfp_flash_test, public ::testing::WithParamInterface<update_case> {};

// The sector bytes {1, 2, 3} do not spell the tested version, so the comparison must use the
// version given to the IEF. For "Same" that is 1.4 against 1.4, and no update is needed.
TEST_P(sfp_update_required, ComparesMajorAndMinor)
{
    const update_case& c = GetParam();
    sfp_software_updater updater(&open_module(1, "sfp-km-a", "SA0001"), stepped());
    // In its bootloader the controller's version cannot be read. An update is then required even
    // for an equal 1.4, and a warning is logged.
    if (c.in_bootloader)
        module_sim->start_in_bootloader();
    const single_image_repo repo("sfp_km_a_mchip_ief", ief_of(c.major, c.minor, {{1, 2, 3}}));
    EXPECT_EQ(updater.update_required(repo), c.required);
    EXPECT_EQ(lines(event_level::warning),
              c.in_bootloader ? flash_lines{"Failed to get device firmware version"} : flash_lines{});
}

// The simulated controller runs 1.4.
INSTANTIATE_TEST_SUITE_P(Versions, sfp_update_required,
                         ::testing::Values(update_case{"Same", 1, 4, false, false},
                                           update_case{"OtherMinor", 1, 5, false, true},
                                           update_case{"OtherMajor", 2, 4, false, true},
                                           update_case{"Unreadable", 1, 4, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers recovery through the device itself: opening it flashes a cached package without an
// updater being called by the test. open_module is not used, since the controller must be in its
// bootloader before the carrier search and the device is built by build_sfp_device.
TEST_F(sfp_flash_test, OpeningAModuleInItsBootloaderFlashesTheNewestLocalPackage)
{
    module_sim = put(1, "sfp-km-c", "SC0001");
    module_sim->start_in_bootloader();
    // Two versions of the same image are cached, each with its version in the first two bytes, so
    // the controller image checked below tells which one was chosen: 1, 7 means the newer.
    cache_package({1, 6, 0, 0}, "sfp_module_km_c_ief", {1, 6, 0xEE});
    cache_package({1, 7, 0, 0}, "sfp_module_km_c_ief", {1, 7, 0xEE});
    carrier = refresh_carriers().at(0).second;
    carrier->select_slot(1);
    const auto built = build_sfp_device(carrier, "KS0001", 1, &events, stepped());
    ASSERT_NE(built, nullptr);
    auto& block = *dynamic_cast<core::settings*>(built->component(component_type::settings));
    EXPECT_FALSE(block.available());
    ASSERT_TRUE(built->open(recorder(), 0));
    EXPECT_EQ(module_sim->state().controller_image, (flash_bytes{1, 7, 0xEE}));
    EXPECT_EQ(statuses.front(), (status_line{"Resetting bootloader...", std::nullopt}));
    // Settings are unavailable while the controller is in its bootloader. After the flash they are
    // refreshed before their availability is checked again.
    ASSERT_TRUE(block.refresh());
    EXPECT_TRUE(block.available());
}

} // namespace
} // namespace zar::core
