/*
 * Plays a tunnelled chip that receives its image as a byte stream. Chunks append to the stream, a
 * size announcement completes it and resets the progress, and polls then advance the programmed
 * count until it reaches that size. answer_tunnel reads the head without checking that it is
 * there, so tunnel_command_of must have accepted the body first.
 */
#include "devsim/bootloader/salk_tunnel_responder.hpp"

#include "devsim/bootloader/salk_answer.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint8_t tunnel_command = 0xCD;
constexpr std::uint8_t tunnel_marker = 0xEF;
constexpr std::size_t tunnel_head = 4; // marker, u16 inner length, inner command
constexpr std::uint8_t chunk_command = 0x00;
constexpr std::uint8_t size_command = 0x01;
constexpr std::uint8_t progress_command = 0x02;
constexpr std::size_t max_chunk = 1536;
constexpr std::size_t size_field = 4;

byte_vector acknowledge(std::uint8_t command)
{
    const byte_vector data{command};
    return salk_answer(salk_accepted, data);
}

byte_vector take_chunk(salk_chip& chip, byte_view data)
{
    if (data.size() > max_chunk) {
        ++chip.malformed;
        return salk_answer(salk_refused);
    }
    // A chunk after an announcement begins a new transfer.
    if (chip.announced) {
        // Dropping the announcement also means that polls are refused, and the chip is not
        // flashed, until the new size arrives.
        chip.stream.clear();
        chip.announced.reset();
    }
    put_bytes(chip.stream, data);
    return acknowledge(chunk_command);
}

byte_vector take_size(salk_chip& chip, byte_view data)
{
    if (data.size() != size_field) {
        ++chip.malformed;
        return salk_answer(salk_refused);
    }
    chip.announced = get_u32(data, 0);
    chip.programmed = 0;
    chip.polls = 0;
    return acknowledge(size_command);
}

byte_vector report_progress(const salk_faults& faults, salk_chip& chip)
{
    if (!chip.announced)
        return salk_answer(salk_refused);
    std::uint32_t count = 0;
    if (!faults.progress.empty()) {
        // Past the end of the list the last count repeats: with counts 10 and 20, polls report 10,
        // 20 and 20.
        count = faults.progress[std::min(chip.polls, faults.progress.size() - 1)];
    } else {
        // The sum is taken in 64 bits so it cannot wrap before the cap: with a step of 0x10000 and
        // 0x18000 announced, polls report 0x10000 and then 0x18000.
        chip.programmed = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(*chip.announced, std::uint64_t{chip.programmed} + chip.program_step));
        count = chip.programmed;
    }
    ++chip.polls;
    byte_vector data;
    put_u32(data, count);
    return salk_answer(salk_accepted, data);
}

} // namespace

std::optional<std::uint8_t> tunnel_command_of(byte_view body)
{
    if (body.size() <= tunnel_head || body[0] != tunnel_command || body[1] != tunnel_marker)
        return std::nullopt;
    return body[tunnel_head];
}

std::optional<byte_vector> answer_tunnel(const salk_faults& faults, salk_chip& chip, bool even_lengths, byte_view body)
{
    // The inner length covers only the data behind the inner command: a size announcement has 4,
    // so its body is 1 + 4 + 4 = 9 bytes, or 10 with the parity byte where lengths are even.
    const auto inner_size = get_u16(body, 2);
    const auto data = salk_frame_data(body, tunnel_head + inner_size, even_lengths);
    if (!data) {
        ++chip.malformed;
        return salk_answer(salk_refused);
    }
    const auto inner = data->subspan(tunnel_head);
    switch (body[tunnel_head]) {
    case chunk_command:
        return take_chunk(chip, inner);
    case size_command:
        return take_size(chip, inner);
    case progress_command:
        if (!inner.empty()) {
            ++chip.malformed;
            return salk_answer(salk_refused);
        }
        return report_progress(faults, chip);
    default:
        return salk_answer(salk_refused);
    }
}

} // namespace zar::devsim
