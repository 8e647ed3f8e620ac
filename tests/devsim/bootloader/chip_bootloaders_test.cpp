/*
 * Exercises two chip bootloaders reached through a simulated device: a raw one that takes bytes
 * straight from the link after a two-part wake-up, and one whose commands travel inside ordinary
 * device packets. Each test prepares a bootloader_memory, moves it into a chip_device, sends
 * requests as bytes and compares the answers, then looks at the snapshot for what the chip stored.
 * Raw requests work only once both wake-up parts have arrived, in order.
 */
#include "devsim/bootloader/command_bootloader.hpp"
#include "tests/devsim/bootloader/bootloader_wire.hpp"

#include <gtest/gtest.h>

namespace zar::devsim::test {
namespace {

// The wake-up comes in two parts: this one gets no answer, and the handshake answer follows the
// second.
const byte_vector wake_up{0xAA, 0x1B, 0xA0, 0xAF};
const byte_vector wake_up_again{0x1B, 0xA0};

// Declares bootloader ahead of device because the device's profile is built from it. Tests keep
// using the shared pointer to look inside while the device handles the traffic.
struct chip_device {
    explicit chip_device(bootloader_memory memory)
        : bootloader(std::make_shared<bootloader_device>(std::move(memory))), device(bootloader_profile(bootloader))
    {}

    std::shared_ptr<bootloader_device> bootloader;
    simulated_device device;
};

bootloader_memory raw_memory(bool extended)
{
    bootloader_memory memory;
    memory.keys = drawn_keys();
    memory.raw = raw_bootloader_script{.extended = extended, .chip_id = 0x6E};
    return memory;
}

// Puts the four marker bytes and a 16-bit body length, low byte first, before the body: {1}
// becomes AA AA 55 55 01 00 01. The length covers the body alone.
byte_vector extended_frame(byte_vector body)
{
    byte_vector frame{0xAA, 0xAA, 0x55, 0x55};
    put_u16(frame, static_cast<std::uint16_t>(body.size()));
    put_bytes(frame, body);
    return frame;
}

TEST(RawBootloader, TheHandshakeAnswerTellsTheFraming)
{
    for (const bool extended : {true, false}) {
        chip_device chip(raw_memory(extended));
        EXPECT_TRUE(chip.device.receive(wake_up).empty());
        const auto answer = chip.device.receive(wake_up_again);
        // Only the extended bootloader sends these exact bytes. The other one also answers with
        // six, so a host has to tell the framing from their content and not from the length.
        EXPECT_EQ(answer == (byte_vector{0xA0, 0x01, 0xAA, 0xAA, 0x55, 0x55}), extended);
        EXPECT_EQ(answer.size(), 6u);
    }
}

TEST(RawBootloader, AnAsleepBootloaderTakesNoRequest)
{
    chip_device chip(raw_memory(false));
    EXPECT_TRUE(chip.device.receive(byte_vector{1}).empty());
    EXPECT_TRUE(chip.bootloader->snapshot().chip_requests.empty());
}

TEST(RawBootloader, AnAwakeBootloaderAnswersFramedRequestsAndLeavesPacketsToTheApplication)
{
    chip_device chip(raw_memory(true));
    chip.device.receive(wake_up);
    chip.device.receive(wake_up_again);
    const auto info = chip.device.receive(extended_frame({1}));
    ASSERT_EQ(info.size(), 26u);
    EXPECT_EQ(info[0], 1);
    EXPECT_EQ(info[1], 1);
    EXPECT_EQ(info[25], 0x6E);
    // A length field that does not match is no request.
    auto broken = extended_frame({1});
    // Changes the low byte of the length, so the frame claims two body bytes while carrying one.
    broken[4] = 2;
    EXPECT_TRUE(chip.device.receive(broken).empty());
    // The serial number request is a packet for the device's application.
    EXPECT_FALSE(chip.device.receive(command_packet(0xA1)).empty());
    // The two are the second half of the wake-up and the valid frame. The first half, the broken
    // frame and the application's packet are not recorded as chip requests.
    EXPECT_EQ(chip.bootloader->snapshot().chip_requests.size(), 2u);
}

TEST(RawBootloader, WritesThatArriveTogetherAreTakenOneByOne)
{
    chip_device chip(raw_memory(true));
    // A byte stream brings the wake-up, its second half and two framed requests in one piece.
    byte_vector together = wake_up;
    put_bytes(together, wake_up_again);
    put_bytes(together, extended_frame({3}));
    put_bytes(together, extended_frame({7}));
    // Three answers joined in request order: six handshake bytes, then 3, 1, then 7, 1 with a
    // 32-bit size of zero, as no image has been sent yet.
    EXPECT_EQ(chip.device.receive(together), (byte_vector{0xA0, 0x01, 0xAA, 0xAA, 0x55, 0x55, 3, 1, 7, 1, 0, 0, 0, 0}));
    EXPECT_EQ(chip.bootloader->snapshot().chip_requests,
              (std::vector<byte_vector>{wake_up_again, extended_frame({3}), extended_frame({7})}));
    // Once awake, an application packet behind nothing is still the application's.
    EXPECT_FALSE(chip.device.receive(command_packet(0xA1)).empty());
}

// Request 7 returns the image size, here 7, as a 32-bit number with the low byte first. Request 11
// carries four bytes to compare with the end of the image: 6, 5, 4, 3 match and give 1, while a
// final 2 gives 0. The check leaves the stored image as it was.
TEST(RawBootloader, TheImageIsReassembledAndItsSizeAndTailChecked)
{
    chip_device chip(raw_memory(true));
    chip.device.receive(wake_up);
    chip.device.receive(wake_up_again);
    EXPECT_EQ(chip.device.receive(extended_frame({3})), (byte_vector{3, 1}));
    const byte_vector image{9, 8, 7, 6, 5, 4, 3};
    byte_vector chunk{4};
    put_bytes(chunk, image);
    // Chip 0x6E acknowledges its chunks.
    EXPECT_EQ(chip.device.receive(extended_frame(chunk)), (byte_vector{4, 1, 0, 0}));
    EXPECT_EQ(chip.device.receive(extended_frame({7})), (byte_vector{7, 1, 7, 0, 0, 0}));
    EXPECT_EQ(chip.device.receive(extended_frame({11, 6, 5, 4, 3})), (byte_vector{11, 1, 1, 0}));
    EXPECT_EQ(chip.device.receive(extended_frame({11, 6, 5, 4, 2})), (byte_vector{11, 1, 0, 0}));
    EXPECT_EQ(chip.bootloader->snapshot().chips.at(0x6E).image, image);
}

// This bootloader is not extended, so requests go out bare, without the frame. The image is 4
// bytes long and the polls report 2 and then 4; the chip counts as validated only at the second.
TEST(RawBootloader, TheChipTakesItsImageOnlyOnceProgrammingReachedItsEnd)
{
    chip_device chip(raw_memory(false));
    chip.device.receive(wake_up);
    chip.device.receive(wake_up_again);
    // Takes a new snapshot at each call, so it sees the current state. The lookup throws if chip
    // 0x6E has no entry, so it is first used after a transfer.
    const auto validated = [&] { return chip.bootloader->snapshot().chips.at(0x6E).validated; };
    for (const auto& request : {byte_vector{3}, byte_vector{4, 1, 2, 3, 4}, byte_vector{5}, byte_vector{6}})
        chip.device.receive(request);
    // Two polls make the whole image; the first reports half of it.
    EXPECT_EQ(chip.device.receive(byte_vector{8}), (byte_vector{8, 1, 2, 0, 0, 0}));
    EXPECT_FALSE(validated());
    EXPECT_EQ(chip.device.receive(byte_vector{8}), (byte_vector{8, 1, 4, 0, 0, 0}));
    EXPECT_TRUE(validated());
    // A new transfer makes it wait for its programming again.
    chip.device.receive(byte_vector{3});
    EXPECT_FALSE(validated());
}

TEST(RawBootloader, FaultsSpoilTheAnswersTheyHit)
{
    auto memory = raw_memory(false);
    // The fault is limited to request 7: request 3 still gets its full answer, while the size
    // answer loses its last byte and arrives with five instead of six.
    memory.chip_faults = {.fault = chip_link_fault::short_answer, .only = 7};
    chip_device chip(std::move(memory));
    chip.device.receive(wake_up);
    chip.device.receive(wake_up_again);
    EXPECT_EQ(chip.device.receive(byte_vector{3}), (byte_vector{3, 1}));
    EXPECT_EQ(chip.device.receive(byte_vector{7}), (byte_vector{7, 1, 0, 0, 0}));
}

bootloader_memory command_memory(device_mode mode)
{
    bootloader_memory memory;
    memory.keys = drawn_keys();
    memory.mode = mode;
    memory.command = command_bootloader_script{};
    return memory;
}

// Wraps a chip command in a device packet. The leading 0x44 names the chip, and a written sector
// is later found under that same number.
byte_vector chip_request(std::uint8_t command, byte_vector data = {})
{
    byte_vector arguments{0x44, command};
    put_bytes(arguments, data);
    return command_packet(chip_bootloader_command, arguments);
}

TEST(CommandBootloader, TheModeAnswerTellsWhereTheChipRuns)
{
    chip_device application(command_memory(device_mode::application));
    // The fifth byte tells the mode: 0xAF while the application runs, 0xFE in the bootloader.
    EXPECT_EQ(application.device.receive(chip_request(0xAD)), (byte_vector{0xAD, 1, 0, 0, 0xAF, 0}));
    chip_device bootloader(command_memory(device_mode::bootloader));
    EXPECT_EQ(bootloader.device.receive(chip_request(0xAD)), (byte_vector{0xAD, 1, 0, 0, 0xFE, 0}));
    EXPECT_EQ(bootloader.device.receive(chip_request(0x16, {0})), (byte_vector{0x16, 1, 0x77}));
}

TEST(CommandBootloader, EnteringTheBootloaderRestartsTheDeviceUnlessItIsStuck)
{
    for (const bool stuck : {false, true}) {
        auto memory = command_memory(device_mode::application);
        memory.chip_faults.stuck_in_application = stuck;
        chip_device chip(std::move(memory));
        EXPECT_TRUE(chip.device.receive(chip_request(0x02)).empty());
        EXPECT_TRUE(chip.device.restarted());
        // A stuck chip restarts like the other one but comes back in its application, so the
        // restart alone does not prove that the bootloader was entered.
        EXPECT_EQ(chip.bootloader->snapshot().mode, stuck ? device_mode::application : device_mode::bootloader);
    }
}

// A sector of 1029 bytes goes out in two requests. The first holds three zero bytes, the sector
// number 5 in four bytes and 1024 enciphered bytes, and is left unanswered. The second brings the
// last five bytes unenciphered and gets the answer. The stored sector must equal the plain one.
TEST(CommandBootloader, ASectorIsDecipheredFromItsTwoParts)
{
    chip_device chip(command_memory(device_mode::bootloader));
    const auto keys = chip.bootloader->snapshot().keys;
    // Uses the key value of a default script, which matches the chip because command_memory
    // installs a default script too.
    const auto key = keys.serial_key(command_bootloader_script{}.key_value);
    EXPECT_EQ(chip.device.receive(chip_request(0x20)), (byte_vector{0x20, 1, 0x77}));
    byte_vector sector(1029);
    for (std::size_t i = 0; i < sector.size(); ++i)
        sector[i] = static_cast<std::uint8_t>(i * 3);
    byte_vector head{0, 0, 0};
    put_u32(head, 5);
    head.insert(head.end(), sector.begin(), sector.begin() + 1024);
    // Starts behind the seven leading bytes, which stay readable. The 1024 bytes after them make
    // exactly 128 blocks of eight, so the last block ends with the buffer; a part whose size is
    // not a multiple of eight would be overrun.
    for (std::size_t at = 7; at < head.size(); at += 8)
        encipher_bytes(head.data() + at, key);
    EXPECT_TRUE(chip.device.receive(chip_request(0x14, head)).empty());
    const byte_vector rest(sector.begin() + 1024, sector.end());
    EXPECT_EQ(chip.device.receive(chip_request(0x14, rest)), (byte_vector{0x14, 1, 0x77}));
    EXPECT_EQ(chip.bootloader->snapshot().chips.at(0x44).sectors.at(5), sector);
}

} // namespace
} // namespace zar::devsim::test
