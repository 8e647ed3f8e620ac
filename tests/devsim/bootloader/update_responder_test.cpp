/*
 * Drives the simulated device through firmware update requests and checks the answer packets,
 * their delays and what the chip memory then holds. A request is a 14-byte header of chip, code,
 * target, value and total, with data behind it. A start is normally answered pending, and progress
 * polls then report a rising total until the last one also brings the final return. The script in
 * the shared memory sets how many polls that takes and the faults spoil chosen answers, so tests
 * set both before sending.
 */
#include "tests/devsim/bootloader/bootloader_wire.hpp"
#include "tests/devsim/sim/delivery_printer.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;
using namespace test;
using pieces = std::vector<delivery>;

constexpr std::int32_t ok = 0;
constexpr std::int32_t pending = -4;
constexpr std::int32_t refused = -7;

// What value and total mean goes with the code: a start announces the image size in total, while a
// write puts its offset in value and the length of its data in total.
command_header header(update_code code, std::uint32_t value = 0, std::uint32_t total = 0, std::uint32_t chip = 0x61)
{
    return {chip, code, 3, value, total};
}

delivery now(byte_vector bytes)
{
    return {0ms, std::move(bytes)};
}

class update_responder : public testing::Test {
protected:
    update_responder()
    {
        // Refusals answer with the failure code the memory holds, so a test that makes its own
        // bootloader has to plant it again.
        bootloader->with([](bootloader_memory& memory) { memory.faults.failure_code = refused; });
    }

    pieces send(const command_header& h, byte_view data = {}) { return device.deliveries(update_packet(h, data)); }
    pieces poll() { return send(header(update_code::progress)); }
    chip_memory chip(std::uint32_t id = 0x61) const { return bootloader->snapshot().chips.at(id); }
    template <class F>
    void set(F f)
    {
        bootloader->with([&](bootloader_memory& memory) { f(memory); });
    }

    std::shared_ptr<bootloader_device> bootloader = std::make_shared<bootloader_device>();
    simulated_device device{bootloader_profile(bootloader)};
};

TEST_F(update_responder, answers_ok_and_pending_as_generic_returns_on_the_extended_network)
{
    // Byte 2 counts the whole packet, 16 here and 24 for the progress packet below. Byte 8 counts
    // the 6 bytes after its field: 0x1B in two and the return in four, low byte first, so that -4
    // reads FC FF FF FF.
    EXPECT_EQ(send(header(update_code::finalize)),
              pieces{now({0xAA, 0x00, 0x10, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x06, 0x00, 0x1B, 0x00, 0, 0, 0, 0})});
    EXPECT_EQ(send(header(update_code::start, 0, 300)), pieces{now({0xAA, 0x00, 0x10, 0x00, 0xF0, 0x00, 0x00, 0x00,
                                                                    0x06, 0x00, 0x1B, 0x00, 0xFC, 0xFF, 0xFF, 0xFF})});
    const byte_vector progress{0xAA, 0x00, 0x18, 0x00, 0xF0, 0x00, 0x1B, 0x00, 0x0E, 0x00, // type, length 14
                               0x61, 0x00, 0x00, 0x00, 0x01, 0x03,                         // chip, Start, target
                               0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00};            // value 0, total 100
    EXPECT_EQ(poll(), pieces{now(progress)});
}

TEST_F(update_responder, start_erases_the_chip_and_finishes_at_the_last_poll_with_rising_progress)
{
    set([](bootloader_memory& memory) { memory.chips[0x61].image = {1, 2, 3}; });
    const auto start = header(update_code::start, 0, 300);
    EXPECT_EQ(send(start), pieces{now(update_return_packet(pending))});
    // The erasing is done when the start is taken, before the first poll, and leaves the image
    // empty rather than filled with 0xFF.
    EXPECT_TRUE(chip().image.empty());
    EXPECT_EQ(chip().announced, 300u);
    // Each of the three polls adds a third of the announced 300.
    EXPECT_EQ(poll(), pieces{now(progress_packet(start, 100))});
    EXPECT_EQ(poll(), pieces{now(progress_packet(start, 200))});
    // The poll that reaches the announced size gets two packets, the progress first and then the
    // return that ends the step.
    EXPECT_EQ(poll(), (pieces{now(progress_packet(start, 300)), now(update_return_packet(ok))}));
    // A poll that crosses the final answer still sees the whole progress.
    EXPECT_EQ(poll(), pieces{now(progress_packet(start, 300))});
}

TEST_F(update_responder, start_without_polls_is_answered_ok_at_once)
{
    set([](bootloader_memory& memory) { memory.script.start_polls = 0; });
    // With no polls to wait for, the pending answer is left out and the transfer is open after one
    // exchange; the write tests use this to skip the polling.
    EXPECT_EQ(send(header(update_code::start, 0, 300)), pieces{now(update_return_packet(ok))});
    EXPECT_TRUE(chip().transfer);
}

TEST_F(update_responder, answers_each_step_by_its_script)
{
    struct step {
        const char* name;
        command_header request;
        byte_vector data;
        pieces answer;
    };
    // The rows run in order on one device: the poll goes first, while nothing is pending, and no
    // row sends a start, so the write has no transfer to go to. Validate component gets its final
    // return 20 ms later without a poll.
    const step steps[] = {
        {"poll with no step pending", header(update_code::progress), {}, {now(update_return_packet(refused))}},
        {"package version", header(update_code::package_version, 0, 4), {3, 9, 1, 2}, {now(update_return_packet(ok))}},
        {"package version of 3 bytes",
         header(update_code::package_version, 0, 3),
         {3, 9, 1},
         {now(update_return_packet(refused))}},
        {"validate component",
         header(update_code::validate_component),
         {},
         {now(update_return_packet(pending)), {20ms, update_return_packet(ok)}}},
        {"finalize", header(update_code::finalize), {}, {now(update_return_packet(ok))}},
        {"validate firmware", header(update_code::validate_firmware, 0, 2), {4, 7}, {now(update_return_packet(ok))}},
        {"validate firmware of 1 byte",
         header(update_code::validate_firmware, 0, 1),
         {4},
         {now(update_return_packet(refused))}},
        {"write before any start", header(update_code::write_data, 0, 2), {1, 2}, {now(update_return_packet(refused))}},
        {"unknown code 3", header(static_cast<update_code>(3)), {}, {now(update_return_packet(refused))}},
    };
    for (const auto& s : steps)
        EXPECT_EQ(send(s.request, s.data), s.answer) << s.name;
    // The requests of wrong length came after the good ones, so these values also show that a
    // refused request leaves what was stored before.
    const auto held = chip();
    EXPECT_EQ(held.package_version, (std::array<std::uint8_t, 4>{3, 9, 1, 2}));
    EXPECT_EQ(held.firmware_version->major, 4);
    EXPECT_EQ(held.firmware_version->minor, 7);
    EXPECT_TRUE(held.validated);
    EXPECT_TRUE(held.finalized);
}

TEST_F(update_responder, stores_written_data_at_its_offset_over_erased_bytes)
{
    set([](bootloader_memory& memory) { memory.script.start_polls = 0; });
    send(header(update_code::start, 0, 6));
    // The higher offset goes first, so the image grows to 6 bytes at once and the gap at 2 and 3
    // shows the erased value 0xFF.
    EXPECT_EQ(send(header(update_code::write_data, 4, 2), byte_vector{5, 6}), pieces{now(update_return_packet(ok))});
    EXPECT_EQ(send(header(update_code::write_data, 0, 2), byte_vector{1, 2}), pieces{now(update_return_packet(ok))});
    EXPECT_EQ(chip().image, (byte_vector{1, 2, 0xFF, 0xFF, 5, 6}));
    EXPECT_EQ(chip().writes, 2u);
}

TEST_F(update_responder, refuses_a_write_whose_total_is_not_its_length_or_that_ends_beyond_the_flash)
{
    set([](bootloader_memory& memory) { memory.script.start_polls = 0; });
    send(header(update_code::start, 0, 6));
    EXPECT_EQ(send(header(update_code::write_data, 0, 3), byte_vector{1, 2}),
              pieces{now(update_return_packet(refused))});
    // The end, 0xFFFFFFF2, still fits in 32 bits, so the write fails on the size of the flash and
    // not on a wrapped sum.
    EXPECT_EQ(send(header(update_code::write_data, 0xFFFFFFF0, 2), byte_vector{1, 2}),
              pieces{now(update_return_packet(refused))});
    EXPECT_TRUE(chip().image.empty());
}

TEST_F(update_responder, deciphers_the_data_of_an_encrypting_chip_with_the_data_key)
{
    const auto keys = drawn_keys();
    set([&](bootloader_memory& memory) {
        memory.script.start_polls = 0;
        memory.keys = keys;
        memory.encrypting_chips = {0x61};
    });
    byte_vector plain(16);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i * 7 + 1);
    auto sent = plain;
    // The serial number is the first of the four key words and the data words are the other three,
    // so the key differs from one serial number to the next.
    const xtea_key data_key{serial_number, (*keys.data_words)[0], (*keys.data_words)[1], (*keys.data_words)[2]};
    encipher_bytes(sent.data(), data_key);
    encipher_bytes(sent.data() + 8, data_key);
    send(header(update_code::start, 0, 16));
    EXPECT_EQ(send(header(update_code::write_data, 0, 16), sent), pieces{now(update_return_packet(ok))});
    EXPECT_EQ(chip().image, plain);
    // 12 bytes are a block and a half of the cipher; the refused write leaves the 16 deciphered
    // bytes as they were.
    EXPECT_EQ(send(header(update_code::write_data, 16, 12), byte_vector(12)),
              pieces{now(update_return_packet(refused))});
    EXPECT_EQ(chip().image, plain);
}

TEST_F(update_responder, refuses_enciphered_data_while_it_lacks_the_data_key_words)
{
    set([](bootloader_memory& memory) {
        memory.script.start_polls = 0;
        memory.encrypting_chips = {0x61};
    });
    send(header(update_code::start, 0, 8));
    // Eight bytes make one whole block, so the length is no reason to refuse; the start before it
    // needs no key.
    EXPECT_EQ(send(header(update_code::write_data, 0, 8), byte_vector(8)), pieces{now(update_return_packet(refused))});
}

TEST_F(update_responder, refuses_the_kth_write_after_start_and_keeps_the_others)
{
    set([](bootloader_memory& memory) {
        memory.script.start_polls = 0;
        // Counted from 0, so this is the second write.
        memory.faults.reject_write = 1;
    });
    send(header(update_code::start, 0, 6));
    EXPECT_EQ(send(header(update_code::write_data, 0, 2), byte_vector{1, 2}), pieces{now(update_return_packet(ok))});
    EXPECT_EQ(send(header(update_code::write_data, 2, 2), byte_vector{3, 4}),
              pieces{now(update_return_packet(refused))});
    EXPECT_EQ(send(header(update_code::write_data, 4, 2), byte_vector{5, 6}), pieces{now(update_return_packet(ok))});
    // The refused write leaves its two bytes erased, and the third is still stored at its own
    // offset.
    EXPECT_EQ(chip().image, (byte_vector{1, 2, 0xFF, 0xFF, 5, 6}));
}

TEST_F(update_responder, spoils_the_answers_its_fault_aims_at)
{
    const auto start = header(update_code::start, 0, 300);
    // Cut after the header's value, before its total.
    const auto cut = long_packet(extended_command_network, byte_view(progress_packet(start, 100)).subspan(6, 14));
    auto wrong_length = progress_packet(start, 100);
    // Byte 8 is the low byte of the progress length: 12 is announced while all 14 bytes still
    // follow.
    wrong_length[8] = 12;
    struct spoiled {
        update_fault fault;
        pieces answer;
        pieces poll_answer;
    };
    // The first three faults spoil the answer to the start and leave nothing pending, so the poll
    // after it is refused. The last three let the start through and show up in the answer to the
    // poll.
    const spoiled table[] = {
        {update_fault::silence, {}, {now(update_return_packet(refused))}},
        {update_fault::wrong_command,
         {now(long_packet(extended_command_network, generic_return(0x1A, ok)))},
         {now(update_return_packet(refused))}},
        {update_fault::bad_code, {now(update_return_packet(refused))}, {now(update_return_packet(refused))}},
        {update_fault::stall, {now(update_return_packet(pending))}, {now(progress_packet(start, 0))}},
        {update_fault::wrong_progress_length, {now(update_return_packet(pending))}, {now(wrong_length)}},
        {update_fault::short_payload, {now(update_return_packet(pending))}, {now(cut)}},
    };
    for (const auto& row : table) {
        // A bootloader for each row, as a start left pending would otherwise carry over into the
        // next.
        auto spoiled_bootloader = std::make_shared<bootloader_device>();
        spoiled_bootloader->with([&](bootloader_memory& memory) {
            memory.faults.fault = row.fault;
            memory.faults.failure_code = refused;
        });
        simulated_device spoiled_device(bootloader_profile(spoiled_bootloader));
        EXPECT_EQ(spoiled_device.deliveries(update_packet(start)), row.answer) << int(row.fault);
        EXPECT_EQ(spoiled_device.deliveries(update_packet(header(update_code::progress))), row.poll_answer)
            << int(row.fault);
    }
}

TEST_F(update_responder, a_stalled_step_stays_pending_for_every_poll)
{
    set([](bootloader_memory& memory) { memory.faults.fault = update_fault::stall; });
    const auto validate = header(update_code::validate_component);
    EXPECT_EQ(send(validate), pieces{now(update_return_packet(pending))});
    // Five polls are more than the three a start takes by default, and none of them brings a final
    // return.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(poll(), pieces{now(progress_packet(validate, 0))});
}

TEST_F(update_responder, a_fault_aimed_at_one_step_leaves_the_others_alone)
{
    set([](bootloader_memory& memory) {
        memory.faults.fault = update_fault::silence;
        memory.faults.only = update_code::finalize;
    });
    EXPECT_TRUE(send(header(update_code::finalize)).empty());
    EXPECT_EQ(send(header(update_code::validate_firmware, 0, 2), byte_vector{1, 0}),
              pieces{now(update_return_packet(ok))});
}

TEST_F(update_responder, refuses_a_request_shorter_than_its_header)
{
    // 13 bytes, one short of the header; the device answers with a refusal rather than staying
    // silent.
    EXPECT_EQ(device.deliveries(extended_packet_of(update_command_id, byte_vector(13))),
              pieces{now(update_return_packet(refused))});
}

TEST(update_request, reads_the_little_endian_header_and_keeps_the_data)
{
    const byte_vector bytes{0x78, 0x56, 0x34, 0x12, 0x00, 0x05, 0x00, 0x10,
                            0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0xAB, 0xCD};
    const auto request = update_request_of(bytes);
    ASSERT_TRUE(request);
    // A total of 0x1000 with only 2 data bytes passes here: matching the total to the data is left
    // to the handling of a write.
    EXPECT_EQ(request->header, (command_header{0x12345678, update_code::write_data, 5, 0x1000, 0x1000}));
    EXPECT_EQ(request->data, (byte_vector{0xAB, 0xCD}));
    EXPECT_FALSE(update_request_of(byte_view(bytes).first(13)));
}

} // namespace
} // namespace zar::devsim
