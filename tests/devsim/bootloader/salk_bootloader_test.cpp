/*
 * Feeds framed requests to a simulated bootloader and compares its answers, and the state it keeps
 * for each chip, with what is expected. One helper frames a plain command, another wraps a command
 * for the tunnelled chip inside such a frame. The fixture plants keys and two chips in a
 * bootloader memory that the simulated device answers from, so a test changes the memory, sends,
 * then reads a snapshot back. Several devices may be built on the same bootloader, and what they
 * record there adds up.
 */
#include "devsim/bootloader/salk_answer.hpp"
#include "devsim/sim/replies.hpp"
#include "tests/devsim/bootloader/bootloader_wire.hpp"
#include "tests/devsim/sim/delivery_printer.hpp"

#include <gtest/gtest.h>
#include <numeric>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;
using namespace test;

constexpr std::uint8_t chip_id = 0x27;
constexpr std::uint8_t tunnelled_id = 0x29;

// A host's frame: AA, chip, 00, the body length, the body, and 0x55 when the parity needs it.
byte_vector frame(std::uint8_t chip, std::uint8_t command, byte_view data = {}, bool even = false)
{
    byte_vector body{command};
    put_bytes(body, data);
    // By default the body has to end up odd: command 0x12 alone is 1 byte and goes as it is, while
    // a command with 11 data bytes makes 12 and gets the pad, so the length sent is 13. With even
    // set the rule turns round.
    if ((body.size() % 2 == 0) != even)
        body.push_back(0x55);
    byte_vector out{0xAA, chip, 0x00};
    put_u16(out, static_cast<std::uint16_t>(body.size()));
    put_bytes(out, body);
    return out;
}

byte_vector tunnel(std::uint8_t command, byte_view data = {})
{
    // The inner length counts the data alone, without the command byte behind it. With no data the
    // inner part is 4 bytes, 5 with 0xCD in front, so no pad follows.
    byte_vector inner{0xEF};
    put_u16(inner, static_cast<std::uint16_t>(data.size()));
    inner.push_back(command);
    put_bytes(inner, data);
    return frame(tunnelled_id, 0xCD, inner);
}

byte_vector joined(const std::vector<byte_vector>& parts)
{
    byte_vector out;
    for (const auto& part : parts)
        put_bytes(out, part);
    return out;
}

class salk_bootloader : public testing::Test {
protected:
    salk_bootloader()
    {
        bootloader->with([&](bootloader_memory& memory) {
            memory.keys = keys;
            memory.salk_chips[chip_id] = {};
            memory.salk_chips[tunnelled_id].tunnelled = true;
        });
    }

    salk_chip chip(std::uint8_t id = chip_id) const { return bootloader->snapshot().salk_chips.at(id); }
    template <class F>
    void set(F f)
    {
        bootloader->with([&](bootloader_memory& memory) { f(memory); });
    }

    const bootloader_keys keys = drawn_keys();
    // Declared ahead of the device because members are built in this order and the device's
    // profile takes the bootloader.
    std::shared_ptr<bootloader_device> bootloader = std::make_shared<bootloader_device>();
    simulated_device device{bootloader_profile(bootloader)};
};

TEST_F(salk_bootloader, tells_its_frames_from_the_hosts_packets_however_the_bytes_are_cut)
{
    const auto serial_packet = command_packet(0xA1);
    const auto bytes = joined({serial_packet, frame(chip_id, 0x20), serial_packet, frame(chip_id, 0x16)});
    const auto expected =
        joined({device_packet(command_network, serial_reply(device.profile())), salk_answer(salk_accepted),
                device_packet(command_network, serial_reply(device.profile())), salk_answer(salk_accepted)});
    EXPECT_EQ(device.receive(bytes), expected);
    // Shares the bootloader with the first device, so the commands of both runs land in one list
    // and the pair 0x20, 0x16 shows up twice.
    simulated_device bytewise{bootloader_profile(bootloader)};
    byte_vector answered;
    for (const auto b : bytes)
        put_bytes(answered, bytewise.receive(byte_vector{b}));
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(chip().commands, (std::vector<std::uint8_t>{0x20, 0x16, 0x20, 0x16}));
}

TEST_F(salk_bootloader, takes_only_frames_of_its_length_parity)
{
    struct probe {
        std::uint32_t type;
        byte_vector bytes;
        bool accepted;
    };
    const byte_vector odd_info{0xAA, chip_id, 0x00, 0x01, 0x00, 0x12};
    const byte_vector even_info{0xAA, chip_id, 0x00, 0x02, 0x00, 0x12, 0x55};
    const byte_vector even_bad_pad{0xAA, chip_id, 0x00, 0x02, 0x00, 0x12, 0x00};
    const probe probes[] = {
        {0, odd_info, true},
        {0, even_info, false},
        {toven2_device_type, even_info, true},
        {toven2_device_type, odd_info, false},
        {toven2_device_type, even_bad_pad, false},
    };
    // Each probe needs its own device, as the type is part of the profile, but all of them write
    // to one bootloader: the three refusals bring malformed to 3.
    for (const auto& p : probes) {
        auto profile = bootloader_profile(bootloader);
        profile.type = p.type;
        simulated_device sim{profile};
        const auto answer = sim.receive(p.bytes);
        ASSERT_GE(answer.size(), 4u);
        EXPECT_EQ(answer[1], p.accepted ? salk_accepted : salk_refused) << p.type << " " << p.bytes.size();
    }
    EXPECT_EQ(chip().malformed, 3u);
}

TEST_F(salk_bootloader, reports_its_information_in_24_bytes)
{
    set([](bootloader_memory& memory) {
        memory.salk_chips[chip_id].hardware_revision = {4, 2};
        memory.salk_chips[chip_id].max_sector_size = 1024;
    });
    // Revision in bytes 0 and 1, sector size in 7 and 8, serial number in 13 to 20; the rest stays
    // zero.
    byte_vector info(24);
    info[0] = 4;
    info[1] = 2;
    set_u16(info, 7, 1024);
    set_u64(info, 13, serial_number);
    EXPECT_EQ(device.receive(frame(chip_id, 0x12)), salk_answer(salk_accepted, info));
}

TEST_F(salk_bootloader, answers_an_unlock_with_the_nonce_it_deciphers)
{
    std::array<std::uint32_t, 2> nonce{0x01234567, 0x89ABCDEF};
    auto block = nonce;
    // Model key first, serial key over it: the device has to undo the serial key before the model
    // key to get the nonce back.
    xtea_encipher(block, *keys.model_key);
    xtea_encipher(block, keys.serial_key(serial_number));
    byte_vector data{0x09, 0x00, 0x00};
    put_u32(data, block[0]);
    put_u32(data, block[1]);
    byte_vector answer{0x00};
    put_u32(answer, nonce[0]);
    put_u32(answer, nonce[1]);
    EXPECT_EQ(device.receive(frame(chip_id, 0x13, data)), salk_answer(salk_accepted, answer));
    EXPECT_EQ(bootloader->snapshot().nonces, (std::vector{nonce}));
}

TEST_F(salk_bootloader, stores_a_sector_only_behind_a_header_that_fits_its_target)
{
    set([](bootloader_memory& memory) { memory.salk_chips[chip_id].max_sector_size = 16; });
    byte_vector sector(16);
    std::iota(sector.begin(), sector.end(), std::uint8_t{1});
    const auto packet = [&](std::uint8_t flag, std::uint32_t target) {
        byte_vector data{flag, 0, 0, 0};
        put_u32(data, target);
        put_bytes(data, sector);
        return frame(chip_id, 0x14, data);
    };
    // Before a 0x20 command even a fitting header is refused, and that refusal does not count as
    // malformed.
    EXPECT_EQ(device.receive(packet(0, 3)), salk_answer(salk_refused));
    device.receive(frame(chip_id, 0x20));
    EXPECT_EQ(device.receive(packet(0, 3)), salk_answer(salk_accepted));
    EXPECT_EQ(device.receive(packet(1, 0x80000004)), salk_answer(salk_accepted));
    // The flag has to agree with the top bit of the target: 0 goes with 3 and 1 with 0x80000004.
    // The two crossed pairs here are refused and make up the malformed count of 2.
    EXPECT_EQ(device.receive(packet(0, 0x80000005)), salk_answer(salk_refused));
    EXPECT_EQ(device.receive(packet(1, 6)), salk_answer(salk_refused));
    EXPECT_EQ(chip().sectors, (std::map<std::uint32_t, byte_vector>{{3, sector}, {0x80000004, sector}}));
    EXPECT_EQ(chip().malformed, 2u);
}

TEST_F(salk_bootloader, deciphers_the_sectors_of_an_encrypting_chip)
{
    set([](bootloader_memory& memory) {
        memory.salk_chips[chip_id].max_sector_size = 16;
        memory.encrypting_chips.insert(chip_id);
    });
    byte_vector sector(16);
    std::iota(sector.begin(), sector.end(), std::uint8_t{1});
    byte_vector data{0, 0, 0};
    put_u32(data, 9);
    auto enciphered = sector;
    // XTEA works on 8 bytes at a time, so the 16-byte sector is two blocks, enciphered separately
    // under the same key.
    encipher_bytes(enciphered.data(), keys.serial_key(serial_number));
    encipher_bytes(enciphered.data() + 8, keys.serial_key(serial_number));
    put_bytes(data, enciphered);
    device.receive(frame(chip_id, 0x20));
    EXPECT_EQ(device.receive(frame(chip_id, 0x14, data)), salk_answer(salk_accepted));
    EXPECT_EQ(chip().sectors.at(9), sector);
}

TEST_F(salk_bootloader, takes_a_tunnelled_image_and_reports_its_programming)
{
    set([](bootloader_memory& memory) { memory.salk_chips[tunnelled_id].program_step = 2000; });
    byte_vector image(3000);
    std::iota(image.begin(), image.end(), std::uint8_t{5});
    const byte_view whole(image);
    // The image goes in chunks of 1536 and 1464 bytes, and each answer repeats the inner command.
    EXPECT_EQ(device.receive(tunnel(0x00, whole.first(1536))), salk_answer(salk_accepted, byte_vector{0x00}));
    EXPECT_EQ(device.receive(tunnel(0x00, whole.subspan(1536))), salk_answer(salk_accepted, byte_vector{0x00}));
    byte_vector size;
    put_u32(size, 3000);
    EXPECT_EQ(device.receive(tunnel(0x01, size)), salk_answer(salk_accepted, byte_vector{0x01}));
    byte_vector count;
    put_u32(count, 2000);
    // Each poll moves the programming on by the step of 2000 but not past the size: 2000, then
    // 3000 rather than 4000.
    EXPECT_EQ(device.receive(tunnel(0x02)), salk_answer(salk_accepted, count));
    EXPECT_EQ(device.receive(tunnel(0x02)), salk_answer(salk_accepted, size));
    EXPECT_EQ(chip(tunnelled_id).stream, image);
    // One byte more than the largest chunk taken above.
    EXPECT_EQ(device.receive(tunnel(0x00, byte_vector(1537))), salk_answer(salk_refused));
}

TEST_F(salk_bootloader, splits_its_answers_in_three_when_told_to)
{
    set([](bootloader_memory& memory) { memory.salk.split_answers = true; });
    const auto pieces = device.deliveries(frame(chip_id, 0x12));
    ASSERT_EQ(pieces.size(), 3u);
    byte_vector whole;
    for (const auto& piece : pieces)
        put_bytes(whole, piece.bytes);
    // 4 bytes in front of the information and its 24 bytes, the same total as in one piece.
    EXPECT_EQ(whole.size(), 4u + 24u);
}

TEST_F(salk_bootloader, restarts_into_the_application_once_it_has_answered_0x21)
{
    set([](bootloader_memory& memory) { memory.mode = device_mode::bootloader; });
    EXPECT_EQ(device.receive(frame(chip_id, 0x21)), salk_answer(salk_accepted));
    EXPECT_TRUE(device.restarted());
    EXPECT_EQ(bootloader->snapshot().mode, device_mode::application);
}

} // namespace
} // namespace zar::devsim
