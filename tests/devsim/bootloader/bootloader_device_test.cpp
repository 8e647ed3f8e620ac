/*
 * Drives simulated devices over a shared bootloader state and checks what survives a restart, what
 * gets answered in which mode, and which firmware versions are reported. A restart is played by
 * building another simulated_device on the same bootloader_device: the old object stays silent,
 * while mode, flashed images and counters live in the shared memory. Tests set up that memory
 * through with() and read it back through snapshot(). The last two tests stand apart from the
 * fixture: one checks the version rules on bare memory, the other a profile that has no
 * bootloader.
 */
#include "devsim/sim/faulty_device.hpp"
#include "tests/devsim/bootloader/bootloader_wire.hpp"
#include "tests/devsim/sim/delivery_printer.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace test;

// An extended request with id 0x001A and no data. Its length field is 10, four argument bytes plus
// 6, and the closing 0x41 is the pad needed because the packet would otherwise be nine bytes.
const byte_vector ask_components{0xAA, 0x0B, 0x0A, 0x00, 0xF0, 0x1A, 0x00, 0x00, 0x00, 0x41};
// The last byte brings the two before it to 0x100: 0x1B + 0xA3 + 0x42.
const byte_vector ask_app_versions{0xAA, 0x1B, 0xA3, 0x42};

class bootloader_restart : public testing::Test {
protected:
    bootloader_restart()
    {
        // With no polls to wait out, a start is complete at once, so write_chip can send its data
        // right behind it. A test that needs an unfinished start raises this again.
        bootloader->with([](bootloader_memory& memory) { memory.script.start_polls = 0; });
    }

    // Each call returns a new profile around the same shared bootloader, which is how a later
    // device finds the state an earlier one left. The app version gives ask_app_versions something
    // to answer with.
    device_profile profile() const
    {
        auto p = bootloader_profile(bootloader);
        p.versions = {app_version{4, 2}};
        return p;
    }

    // Announces two bytes for chip 0x61 and sends them in one piece. It stops short of validation,
    // so the chip holds the image but does not yet report a new version.
    void write_chip(simulated_device& device)
    {
        device.receive(update_packet({0x61, update_code::start, 0, 0, 2}));
        device.receive(update_packet({0x61, update_code::write_data, 0, 0, 2}, byte_vector{7, 8}));
    }

    std::shared_ptr<bootloader_device> bootloader = std::make_shared<bootloader_device>();
};

TEST_F(bootloader_restart, enter_bootloader_restarts_the_device_and_its_link_goes_silent)
{
    simulated_device device(profile());
    EXPECT_TRUE(device.receive(command_packet(0xA0)).empty());
    EXPECT_TRUE(device.restarted());
    EXPECT_EQ(bootloader->snapshot().mode, device_mode::bootloader);
    EXPECT_EQ(bootloader->restarts(), 1u);
    EXPECT_TRUE(device.receive(ask_app_versions).empty());
}

// Three device objects follow one another here: the first enters the bootloader, the second
// flashes and starts the application, the third runs it. Both commands restart the device, hence
// two restarts at the end. The image outlives the restart, but the transfer does not.
TEST_F(bootloader_restart, a_device_found_again_holds_what_was_flashed_and_starts_its_application)
{
    simulated_device before(profile());
    before.receive(command_packet(0xA0));
    simulated_device after(profile());
    // The restarted flag belongs to the device object, so a new one begins with it clear even
    // though the shared bootloader has counted a restart.
    EXPECT_FALSE(after.restarted());
    write_chip(after);
    EXPECT_TRUE(after.receive(extended_packet_of(start_application_id)).empty());
    EXPECT_TRUE(after.restarted());
    EXPECT_EQ(bootloader->snapshot().mode, device_mode::application);

    simulated_device again(profile());
    EXPECT_FALSE(again.receive(ask_app_versions).empty());
    const auto memory = bootloader->snapshot();
    EXPECT_EQ(memory.chips.at(0x61).image, (byte_vector{7, 8}));
    EXPECT_FALSE(memory.chips.at(0x61).transfer);
    EXPECT_EQ(memory.restarts, 2u);
}

TEST_F(bootloader_restart, a_restart_ends_the_step_under_way)
{
    simulated_device device(profile());
    // Three polls keep the start pending, so the restart below interrupts a step that is really
    // under way. Afterwards both asking for progress and writing data are refused with -1, since
    // the new device knows of no start.
    bootloader->with([](bootloader_memory& memory) { memory.script.start_polls = 3; });
    device.receive(update_packet({0x61, update_code::start, 0, 0, 9}));
    device.receive(command_packet(0xA0));
    simulated_device again(profile());
    EXPECT_EQ(again.receive(update_packet({0x61, update_code::progress, 0, 0, 0})), update_return_packet(-1));
    EXPECT_EQ(again.receive(update_packet({0x61, update_code::write_data, 0, 0, 1}, byte_vector{1})),
              update_return_packet(-1));
}

// The same device is asked twice, with the kept components set in between, so the shared memory
// must be consulted at the time of the request and not only at construction.
TEST_F(bootloader_restart, reports_the_component_versions_it_keeps_in_place_of_the_profiles)
{
    auto p = profile();
    p.components = {{true, 0, 0, 0x61, 0x01000000, 0}};
    simulated_device device(p);
    const auto from_profile = device.receive(ask_components);
    bootloader->with([](bootloader_memory& memory) {
        memory.components = std::vector<component_version>{{true, 0, 0, 0x61, 0x02030000, 0}};
    });
    const auto kept = device.receive(ask_components);
    ASSERT_EQ(kept.size(), from_profile.size());
    // Bytes 20 to 23 of the answer carry the version of the first component, low byte first:
    // 0x02030000 arrives as 00 00 03 02.
    EXPECT_EQ(byte_vector(kept.begin() + 20, kept.begin() + 24), (byte_vector{0x00, 0x00, 0x03, 0x02}));
    EXPECT_EQ(byte_vector(from_profile.begin() + 20, from_profile.begin() + 24), (byte_vector{0x00, 0x00, 0x00, 0x01}));
}

TEST_F(bootloader_restart, an_answer_the_device_sends_later_waits_its_own_pause_and_any_fault_delay)
{
    using namespace std::chrono_literals;
    faulty_device device(profile());
    device.faults.delay = {{1, 30ms}};
    const auto validate = update_packet({0x61, update_code::validate_component, 0, 0, 0});
    // The -4 goes out at once and the final result follows. Its 50 ms are the 30 ms of the fault
    // delay on top of the 20 ms the answer waits by itself, so the two add up and neither replaces
    // the other.
    EXPECT_EQ(device.receive(validate),
              (std::vector<delivery>{{0ms, update_return_packet(-4)}, {50ms, update_return_packet(0)}}));
}

TEST_F(bootloader_restart, in_its_bootloader_a_silent_device_answers_only_its_bootloader_and_status_requests)
{
    bootloader->with([](bootloader_memory& memory) {
        memory.mode = device_mode::bootloader;
        memory.silent_in_bootloader = true;
    });
    simulated_device device(profile());
    EXPECT_TRUE(device.receive(ask_app_versions).empty());
    EXPECT_FALSE(device.receive(command_packet(0xBC)).empty());
    EXPECT_EQ(device.receive(update_packet({0x61, update_code::start, 0, 0, 2})), update_return_packet(0));
    // The unanswered version request is recorded too: silence affects the answer, not the log of
    // received commands.
    EXPECT_EQ(device.commands().size(), 3u);

    device.receive(extended_packet_of(start_application_id));
    simulated_device again(profile());
    EXPECT_FALSE(again.receive(ask_app_versions).empty());
}

// Writing alone must leave the whole components answer unchanged, byte for byte. Only after
// validate_component does chip 0x61 switch from its listed version to the one in flashed_versions.
TEST_F(bootloader_restart, reports_a_chips_new_version_once_its_flash_was_validated)
{
    auto p = profile();
    p.components = {{true, 0, 0, 0x61, 0x01000000, 0}, {true, 0, 0, 0x62, 0x01000000, 0}};
    bootloader->with([](bootloader_memory& memory) {
        memory.flashed_versions = {{0x61, 0x02030000}, {0x62, 0x02030000}};
    });
    simulated_device device(p);
    const auto before = device.receive(ask_components);
    write_chip(device);
    EXPECT_EQ(device.receive(ask_components), before);
    device.receive(update_packet({0x61, update_code::validate_component, 0, 0, 0}));
    const auto after = device.receive(ask_components);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(byte_vector(before.begin() + 20, before.begin() + 24), (byte_vector{0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(byte_vector(after.begin() + 20, after.begin() + 24), (byte_vector{0x00, 0x00, 0x03, 0x02}));
}

// Of everything sent, only the version request made inside the bootloader counts. The components
// request before it, the 0xA0 command itself, the 0xBC status request, the update commands and the
// start of the application are left out, as are requests made once the application is back.
TEST_F(bootloader_restart, counts_the_other_requests_from_its_bootloader_request_until_its_application_is_back)
{
    simulated_device device(profile());
    device.receive(ask_components);
    device.receive(command_packet(0xA0));
    EXPECT_EQ(bootloader->requests_while_flashing(), 0u);

    simulated_device in_bootloader(profile());
    in_bootloader.receive(ask_app_versions);
    in_bootloader.receive(command_packet(0xBC));
    write_chip(in_bootloader);
    in_bootloader.receive(extended_packet_of(start_application_id));
    EXPECT_EQ(bootloader->requests_while_flashing(), 1u);

    simulated_device again(profile());
    again.receive(ask_components);
    again.receive(ask_app_versions);
    EXPECT_EQ(bootloader->requests_while_flashing(), 1u);
}

TEST(bootloader, a_chip_reports_the_version_it_was_told_else_its_devices_once_its_flash_is_complete)
{
    constexpr std::uint32_t listed = 0x0100;
    constexpr std::uint32_t held = 0x0200;
    struct version_case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*flash)(bootloader_memory&);
        std::uint32_t reported;
    };
    // A version told to the chip wins over the one held for it, with the first number in the high
    // byte: {3, 1} is reported as 0x0301. Without one, the held version appears only when the
    // flash is complete: validated for an ordinary chip, ended for a SALK chip, and all announced
    // bytes programmed for a tunnelled one, so 99 of 100 still reports the listed version.
    const version_case cases[] = {
        {"not flashed", [](bootloader_memory&) {}, listed},
        {"written, not validated", [](bootloader_memory& m) { m.chips[0x61].image = {1}; }, listed},
        {"validated", [](bootloader_memory& m) { m.chips[0x61].validated = true; }, held},
        {"validated, told its version",
         [](bootloader_memory& m) {
             m.chips[0x61].validated = true;
             m.chips[0x61].firmware_version = app_version{3, 1};
         },
         0x0301},
        {"raw chip told its version",
         [](bootloader_memory& m) {
             m.chips[0x61].validated = true;
             m.chips[0x61].announced_version = app_version{4, 5};
         },
         0x0405},
        {"SALK chip started", [](bootloader_memory& m) { m.salk_chips[0x61].started = true; }, listed},
        {"SALK chip ended", [](bootloader_memory& m) { m.salk_chips[0x61].ended = true; }, held},
        {"tunnelled chip part programmed",
         [](bootloader_memory& m) {
             auto& chip = m.salk_chips[0x61];
             chip.tunnelled = true;
             chip.announced = 100;
             chip.programmed = 99;
         },
         listed},
        {"tunnelled chip programmed whole",
         [](bootloader_memory& m) {
             auto& chip = m.salk_chips[0x61];
             chip.tunnelled = true;
             chip.announced = 100;
             chip.programmed = 100;
         },
         held},
    };
    for (const auto& c : cases) {
        // Memory is built anew for each case and then moved into the device, so no flash state
        // leaks from one case into the next.
        bootloader_memory memory;
        memory.flashed_versions[0x61] = held;
        c.flash(memory);
        const bootloader_device device(std::move(memory));
        const auto reported =
            device.reported_components({{true, 0, 0, 0x61, listed, 0}, {true, 0, 0, 0x62, listed, 0}});
        ASSERT_EQ(reported.size(), 2u) << c.what;
        EXPECT_EQ(reported[0].version, c.reported) << c.what;
        // Chip 0x62 has no entry in flashed_versions and must keep its listed version whatever
        // happens to its neighbour.
        EXPECT_EQ(reported[1].version, listed) << c.what;
    }
}

// Without a bootloader in the profile, the same commands that restart or flash other devices get
// no answer, and the 0xA0 command leaves restarted() false.
TEST(bootloader, a_device_without_one_leaves_its_commands_unanswered_and_never_restarts)
{
    device_profile p;
    p.serial = "TV1234";
    simulated_device device(p);
    EXPECT_TRUE(device.receive(command_packet(0xA0)).empty());
    EXPECT_TRUE(device.receive(update_packet({0x61, update_code::finalize, 0, 0, 0})).empty());
    EXPECT_TRUE(device.receive(extended_packet_of(start_application_id)).empty());
    EXPECT_FALSE(device.restarted());
}

} // namespace
} // namespace zar::devsim
