/*
 * Checks how the software updater takes a device through flashing, closing, reopening and
 * rereading its settings, and how it turns the library's version reports into entries of its own.
 * The flash tests run it against a simulated device with the chip flasher replaced by a recording
 * fake, while an extension on the device notes the opens and can make one fail. What was sent is
 * judged from the simulated driver's command log, counted from a mark taken after the set-up's
 * open. The version tests build devices of their own and compare the library's reports, its chip
 * list and the device's records with the resulting entries.
 */
#include "core/device/orvix/orvix_software_updater.hpp"
#include "devsim/wire/host_command.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/events/event_manager.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zar::core {
namespace {

using kind = zarorv::Device::OpenStatusType;
using status_line = std::tuple<kind, std::string, std::optional<double>>;

constexpr std::uint8_t serial_request = 0xA1;
constexpr std::uint8_t settings_request = 0xC7;
constexpr std::uint16_t component_versions_request = 0x1A;

// One image, "zchip_img", of release 1.2.3.4.
class memory_repo : public fw_repo {
public:
    bool get_file(const std::string& name, std::vector<std::uint8_t>& data) const override
    {
        // Another name fails and leaves `data` as it was.
        if (name != "zchip_img")
            return false;
        data = image;
        return true;
    }
    bool get_version(const std::string&, fw_version&) const override { return false; }
    const fw_version& version() const override { return release; }

    std::vector<std::uint8_t> image{0xDE, 0xAD, 0xBE, 0xEF};
    fw_version release{1, 2, 3, 4};
};

// Stands in for the library's flashing: records how it was asked, reports one line and does to the
// device what `meanwhile` says.
class fake_flasher : public chip_flasher {
public:
    struct call {
        bool in_bootloader;
        bool force;
        std::vector<std::uint8_t> image;
    };

    // The lines go out in order and `meanwhile` runs last, so a change it makes to the device
    // meets the updater's next step and not the reporting. With `flashed` false the lines are
    // still reported and `meanwhile` still runs; just the result differs.
    bool flash_chips(zarorv::Device& device, zarorv::Bootloader::FWRepo& repo,
                     const zarorv::Device::OpenHandler& handler, bool in_bootloader, bool force) override
    {
        call made{in_bootloader, force, {}};
        // Read through the library's repository interface, so the bytes show that the updater
        // passed its own repository on. The result is ignored because a read that fills nothing
        // fails the comparison in the test.
        repo.getFile("zchip_img", made.image);
        calls.push_back(made);
        for (const auto& [text, progress] : lines)
            directives.push_back(handler(kind::Progress, text, progress));
        if (meanwhile)
            meanwhile(device);
        return flashed;
    }

    bool update_required(zarorv::Device&, zarorv::Bootloader::FWRepo& repo) override
    {
        const auto* version = repo.version();
        // Takes four numbers from the pointer, so the repository has to hand over at least that
        // many. They are copied because the repository object need not outlive the call.
        release_seen.assign(version, version + 4);
        return required;
    }

    std::vector<call> calls;
    // The lines the flashing reports.
    std::vector<std::pair<std::string, std::optional<double>>> lines{{"Flashing ZCHIP", 0.5}};
    // The handler's answers. The fixture's status callback returns nothing, so a Proceed found
    // here comes from the updater.
    std::vector<zarorv::Device::OpenDirective> directives;
    // Empty unless a test sets it, and checked before the call because calling an empty
    // std::function throws.
    std::function<void(zarorv::Device&)> meanwhile;
    bool flashed = true;
    bool required = false;
    std::vector<std::uint8_t> release_seen;
};

// Reports a line to whoever opens the device, and lets the open go on while `accept` holds.
class reporting_extension : public zarorv::DeviceExtension {
public:
    using DeviceExtension::DeviceExtension;

    const char* getName() const override { return "Reporting"; }
    // The flags are noted before the outcome is decided, so a refused open counts as an open too.
    // A refusal also adds a timeout error event, which gives the updater a reason to put in its
    // failure message.
    bool onDeviceOpen(zarorv::Device::OpenFlags flags, const zarorv::Device::OpenHandler& handler) override
    {
        open_flags.push_back(flags);
        handler(kind::Progress, "Checking firmware", std::nullopt);
        if (!accept)
            zarorv::EventManager::GetInstance().add(zarorv::APIEvent::Type::Timeout, zarorv::APIEvent::Severity::Error);
        return accept;
    }

    std::vector<zarorv::Device::OpenFlags> open_flags;
    bool accept = true;
};

class OrvixSoftwareUpdater : public ::testing::Test {
protected:
    // The extension has to be in place before the open, so that `open_flags` begins with this
    // open's 0. The command mark is taken afterwards, which keeps this open's own requests out of
    // the later counts.
    void SetUp() override
    {
        library->addExtension(extension);
        ASSERT_TRUE(library->open(
            0, [](kind, const std::string&, std::optional<double>) { return zarorv::Device::OpenDirective::Proceed; }));
        commands_before = library->driver().commands().size();
    }
    void TearDown() override { library->close(); }

    bool flash()
    {
        return updater.flash(repo, [this](kind type, const std::string& text, std::optional<double> progress) {
            status.emplace_back(type, text, progress);
        });
    }

    // How often the device was sent `command` since the fixture opened it.
    std::size_t sent_since_open(std::uint8_t command) const
    {
        // One copy of the log serves both ends of the range, since iterators from two copies could
        // not be compared. The mark must not lie beyond the log's size, which holds as long as the
        // log just grows.
        const auto commands = library->driver().commands();
        return std::count_if(commands.begin() + static_cast<std::ptrdiff_t>(commands_before), commands.end(),
                             [&](const auto& c) { return c.command == command; });
    }

    std::shared_ptr<test_support::test_device> library =
        test_support::test_device::make(test_support::sample_profile());
    std::shared_ptr<reporting_extension> extension = std::make_shared<reporting_extension>(*library);
    // Owned by `updater` through the unique_ptr; this pointer lets the tests arrange and inspect
    // it. It must stay declared before `updater`, because members are initialised in declaration
    // order and the updater is built from its value.
    fake_flasher* flasher = new fake_flasher;
    orvix_software_updater updater{library, std::unique_ptr<chip_flasher>(flasher)};
    memory_repo repo;
    std::vector<status_line> status;
    std::size_t commands_before = 0;
};

TEST_F(OrvixSoftwareUpdater, FlashesEveryChipFromTheApplicationThenOpensAndReadsTheDeviceAgain)
{
    EXPECT_TRUE(flash());

    ASSERT_EQ(flasher->calls.size(), 1u);
    EXPECT_FALSE(flasher->calls[0].in_bootloader);
    EXPECT_TRUE(flasher->calls[0].force);
    EXPECT_EQ(flasher->calls[0].image, repo.image);
    EXPECT_EQ(flasher->directives, std::vector{zarorv::Device::OpenDirective::Proceed});
    // The flashing's line only: the reopen's report stays out.
    EXPECT_EQ(status, (std::vector<status_line>{{kind::Progress, "Flashing ZCHIP", 0.5}}));

    EXPECT_TRUE(library->isOpen());
    // The 0 is the fixture's open and the 1 the updater's reopen, so this also shows that there
    // was exactly one reopen.
    EXPECT_EQ(extension->open_flags, (std::vector<zarorv::Device::OpenFlags>{0, 1}));
    EXPECT_GE(sent_since_open(serial_request), 1u);
    // The open reads the settings, and the updater once more.
    EXPECT_EQ(sent_since_open(settings_request), 2u);
}

// One device and one updater serve the cases in turn, so each round puts back what the last one
// changed before arranging its own failure. The expected counts start after that preparation. A
// failed flashing gives 0 opens and 0 settings reads because the later steps are not reached; a
// refused reopen gives 1 and 1, where a successful one gives two reads.
TEST_F(OrvixSoftwareUpdater, StopsAtTheFirstStepThatFails)
{
    struct expectation {
        bool open_after;
        std::size_t opens;
        std::size_t settings_reads;
    };
    const struct {
        const char* name;
        std::function<void(fake_flasher&)> arrange;
        expectation expected;
    } cases[] = {
        // Left as the flashing left it: open, neither closed nor opened again.
        {"flashing", [](fake_flasher& f) { f.flashed = false; }, {true, 0, 0}},
        {"closing", [](fake_flasher& f) { f.meanwhile = [](zarorv::Device& d) { d.close(); }; }, {false, 0, 0}},
        // Opened without success, and the block read all the same.
        {"reopening",
         [this](fake_flasher& f) { f.meanwhile = [this](zarorv::Device&) { extension->accept = false; }; },
         {true, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the open below, which a refusing extension would fail. For the same
        // reason the reopening case turns `accept` off through `meanwhile`, after that open is
        // done.
        extension->accept = true;
        extension->open_flags.clear();
        flasher->flashed = true;
        flasher->meanwhile = nullptr;
        c.arrange(*flasher);
        // The closing case leaves the device closed, so the round after it has to open it again.
        if (!library->isOpen()) {
            ASSERT_TRUE(library->open(0, [](kind, const std::string&, std::optional<double>) {
                return zarorv::Device::OpenDirective::Proceed;
            }));
        }
        // Cleared once more because the open above may have added an entry. The command mark is
        // moved for the same reason.
        extension->open_flags.clear();
        commands_before = library->driver().commands().size();

        EXPECT_FALSE(flash());
        EXPECT_EQ(library->isOpen(), c.expected.open_after);
        EXPECT_EQ(extension->open_flags.size(), c.expected.opens);
        EXPECT_EQ(sent_since_open(settings_request), c.expected.settings_reads);
    }
}

// The message joins the chip names taken from the status lines with the reason for the failed
// reopen. Here seven lines give two names: ZCHIP appears in three of them and MCHIP in three, and
// each is listed once, in the order of flashing. The closing words are the text of the timeout
// event that the extension adds when it refuses the open.
TEST_F(OrvixSoftwareUpdater, AReopenThatFailsAfterFlashingNamesTheFlashedChipsAndWhy)
{
    // A chip's steps and a skipped chip are no chips flashed; each flashed chip is named once.
    flasher->lines = {{"Flashing ZCHIP", 0.0}, {"Flashing ZCHIP: Erasing", 1.0},
                      {"Flashing ZCHIP", 1.0}, {"Skipping SCHIP: it runs this firmware already", 1.0},
                      {"Flashing MCHIP", 0.5}, {"Flashing MCHIP", 1.0},
                      {"Flashing MCHIP", 1.0}};
    flasher->meanwhile = [this](zarorv::Device&) { extension->accept = false; };

    EXPECT_FALSE(flash());

    EXPECT_EQ(updater.failure(), "The firmware was flashed to ZCHIP, MCHIP, but the device could not be opened "
                                 "again afterwards: The timeout was reached.");
    // A later flash that fails in the flashing itself has nothing more to tell.
    flasher->flashed = false;
    // `meanwhile` would still refuse a reopen, but the failed flashing ends the call before one is
    // tried. The text of the earlier failure must be gone by then.
    EXPECT_FALSE(flash());
    EXPECT_EQ(updater.failure(), "");
}

// Both answers are tried, so a constant result would fail. The release numbers have to reach the
// flasher through the repository that the updater passes on, and asking must not start a flashing.
TEST_F(OrvixSoftwareUpdater, UpdateRequiredIsTheFlashersAnswerOverTheRepository)
{
    for (const bool required : {true, false}) {
        flasher->required = required;
        EXPECT_EQ(updater.update_required(repo), required);
        EXPECT_EQ(flasher->release_seen, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    }
    EXPECT_TRUE(flasher->calls.empty());
}

// The sample model has no bootloader pipeline: the library flashes nothing and touches no chip.
TEST(LibraryChipFlasher, AModelWithoutABootloaderPipelineIsNotFlashed)
{
    const auto library = test_support::test_device::make(test_support::sample_profile());
    ASSERT_TRUE(library->com->open());
    // Built without a flasher, so the updater's default one is at work here instead of the fake.
    orvix_software_updater updater{library};
    memory_repo repo;
    std::size_t lines = 0;
    EXPECT_FALSE(updater.flash(repo, [&](kind, const std::string&, std::optional<double>) { ++lines; }));
    EXPECT_FALSE(updater.update_required(repo));
    EXPECT_EQ(lines, 0u);
    // A flashing that fails leaves the connection open, since the close and reopen come only after
    // success.
    EXPECT_TRUE(library->isOpen());
    library->com->close();
}

// ---- component versions ----

zarorv::ChipInfo chip(std::uint8_t id, const char* name, const char* image)
{
    zarorv::ChipInfo info;
    info.id = id;
    info.name = name;
    info.imageName = image;
    return info;
}

// A device whose library reports the entries `reports`, after reading the component versions anew
// as the library does.
class reporting_device : public test_support::test_device {
public:
    using test_device::test_device;

    std::vector<zarorv::VersionReport> getComponentVersions(bool refresh) override
    {
        // The result is dropped; the call is made for the request it sends, which
        // `component_requests` counts, and for the records it brings in. Naming the class avoids
        // virtual dispatch, which would lead back into this method without end.
        Device::getComponentVersions(refresh);
        return reports;
    }

    std::vector<zarorv::VersionReport> reports;
};

// `records` is what the simulated device answers with, while the chip list is set on the library's
// side. `reports` stays empty until a test fills it, so reports and records can be made to differ.
std::shared_ptr<reporting_device> reporting_library(std::vector<devsim::component_version> records)
{
    auto profile = test_support::sample_profile();
    profile.components = std::move(records);
    auto device = std::make_shared<reporting_device>(profile, zarorv::HeartbeatTiming{});
    device->chips = {chip(0x83, "ZCHIP", "zchip_img"), chip(0x84, "MCHIP", "mchip_img")};
    return device;
}

// Counts over the whole log, with no mark for the open. The id sits in a command's extended part,
// so commands without one are passed over before the id is read.
std::size_t component_requests(test_support::test_device& device)
{
    const auto commands = device.driver().commands();
    return std::count_if(commands.begin(), commands.end(), [](const auto& c) {
        const auto extended = devsim::extended_of(c);
        return extended && extended->id == component_versions_request;
    });
}

// Names and versions come from `reports`, image ids from the chip list and info bytes from the
// records. For chip 0x83 the record 0x183 comes first, and 0x183 & 0xFF is 0x83, so its 7 wins
// over the 9 of the valid record after it. Chip 0x99 keeps its name and version but gets an empty
// id and no properties.
TEST(OrvixSoftwareUpdaterVersions, EachEntryTakesItsChipsImageIdAndItsFirstRecordsInfoByte)
{
    // The first record of chip 0x83 is marked invalid and counts all the same; 0x183 is 0x83 by its
    // low byte. Chip 0x99 is in neither the chip list nor the records.
    const auto library = reporting_library(
        {{false, 7, 0, 0x183, 0x01020304}, {true, 9, 0, 0x83, 0x01020304}, {true, 0x22, 0, 0x84, 0x0506}});
    library->reports = {{0x83, "ZCHIP", 1, 2, 3, 4}, {0x84, "MCHIP", 5, 6, 0, 0}, {0x99, "Other", 0, 0, 0, 1}};
    ASSERT_TRUE(library->com->open());
    orvix_software_updater updater{library};

    const auto versions = updater.component_versions();
    const struct {
        const char* name;
        const char* id;
        fw_version version;
        std::optional<std::uint64_t> info;
    } expected[] = {
        {"ZCHIP", "zchip_img", {1, 2, 3, 4}, 7},
        {"MCHIP", "mchip_img", {5, 6, 0, 0}, 0x22},
        {"Other", "", {0, 0, 0, 1}, std::nullopt},
    };
    // Ends the test on a wrong count, because the loop uses one index for both lists.
    ASSERT_EQ(versions.size(), std::size(expected));
    for (std::size_t i = 0; i < versions.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(versions[i].name, expected[i].name);
        EXPECT_EQ(versions[i].id, expected[i].id);
        EXPECT_EQ(versions[i].version, expected[i].version);
        EXPECT_FALSE(versions[i].version.beta);
        if (expected[i].info) {
            ASSERT_EQ(versions[i].properties.size(), 1u);
            EXPECT_EQ(versions[i].properties.at("component_info").get_unsigned(), *expected[i].info);
        } else {
            EXPECT_TRUE(versions[i].properties.empty());
        }
    }
    library->com->close();
}

// Two calls must give exactly two requests: an empty answer is not remembered as a reason to skip
// the next one, and opening the connection this way adds no request of its own.
TEST(OrvixSoftwareUpdaterVersions, EveryCallAsksTheDeviceAgain)
{
    const auto library = reporting_library({});
    ASSERT_TRUE(library->com->open());
    orvix_software_updater updater{library};
    EXPECT_TRUE(updater.component_versions().empty());
    EXPECT_TRUE(updater.component_versions().empty());
    EXPECT_EQ(component_requests(*library), 2u);
    library->com->close();
}

TEST(OrvixSoftwareUpdaterVersions, TheLibrarysOwnReportsFollowTheValidRecordsOfTheChipList)
{
    const auto library = test_support::test_device::make(test_support::sample_profile());
    library->chips = {chip(0x83, "ZCHIP", "zchip_img")};
    ASSERT_TRUE(library->com->open());
    // The entries are held by value, so they outlive the temporary updater.
    const auto versions = orvix_software_updater{library}.component_versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].name, "ZCHIP");
    EXPECT_EQ(versions[0].id, "zchip_img");
    EXPECT_EQ(versions[0].version, (fw_version{1, 2, 3, 0}));
    EXPECT_EQ(versions[0].properties.at("component_info").get_unsigned(), 0x11u);
    library->com->close();
}

} // namespace
} // namespace zar::core
