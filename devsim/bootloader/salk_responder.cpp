/*
 * Plays the SALK bootloader for chips reached directly and hands tunnelled chips on to
 * answer_tunnel. answer_salk_frame looks up the chip, records the command, applies the refuse and
 * stall faults, and only then lets a handler check the body and act on it. The handlers share the
 * chip's record: start opens a transfer, sector fills it and end closes it, so a sector outside
 * that span is refused. A handler that returns no answer keeps the bootloader silent.
 */
#include "devsim/bootloader/salk_responder.hpp"

#include "devsim/bootloader/salk_answer.hpp"
#include "devsim/bootloader/salk_tunnel_responder.hpp"
#include "devsim/bootloader/sim_xtea.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint8_t info_command = 0x12;
constexpr std::uint8_t unlock_command = 0x13;
constexpr std::uint8_t sector_command = 0x14;
constexpr std::uint8_t end_command = 0x16;
constexpr std::uint8_t start_transfer_command = 0x20;
constexpr std::uint8_t application_command = 0x21;
constexpr std::uint8_t version_command = 0x27;

constexpr std::size_t info_answer_size = 24;
constexpr std::size_t unlock_size = 11;
constexpr std::uint8_t unlock_kind = 0x09;
constexpr std::size_t version_size = 4;
// The sector header: three zero bytes and the target, behind a flag byte unless enciphered.
constexpr std::size_t enciphered_header = 7;
constexpr std::size_t plain_header = 8;

// One frame's context, passed through the handlers. It borrows the memory, the chip and the
// frame's body, so it must not outlive the call that made it. start_application is how a handler
// reports a restart besides its answer.
struct request {
    bootloader_memory& memory;
    salk_chip& chip;
    std::uint8_t chip_id;
    std::uint32_t serial;
    bool even_lengths;
    byte_view body;
    bool start_application = false;
};

byte_vector refusal()
{
    return salk_answer(salk_refused);
}

byte_vector acceptance(byte_view data = {})
{
    return salk_answer(salk_accepted, data);
}

// A wrong shape gets the same code as a wrong state, but is also counted, so the two can be told
// apart afterwards.
byte_vector malformed(request& r)
{
    ++r.chip.malformed;
    return refusal();
}

std::optional<byte_view> data_of(const request& r, std::size_t size)
{
    return salk_frame_data(r.body, size, r.even_lengths);
}

byte_vector info(request& r)
{
    if (!data_of(r, 0))
        return malformed(r);
    byte_vector data(info_answer_size);
    data[0] = r.chip.hardware_revision.major;
    data[1] = r.chip.hardware_revision.minor;
    set_u16(data, 7, r.chip.max_sector_size);
    set_u64(data, 13, r.chip.serial.value_or(r.serial));
    // The fields are set at full size so they stay in bounds; this then cuts or zero-extends the
    // data to the configured size, and the answer's length field follows.
    data.resize(r.memory.salk.info_size);
    return acceptance(data);
}

std::optional<byte_vector> unlock(request& r)
{
    const auto data = data_of(r, unlock_size);
    if (!data || (*data)[0] != unlock_kind || (*data)[1] != 0 || (*data)[2] != 0)
        return malformed(r);
    // answer_salk_frame has already recorded this request, so the first unlock sees a count of 1;
    // a malformed first one uses that count up.
    if (r.memory.salk.ignore_first_unlock && r.chip.count(unlock_command) == 1)
        return std::nullopt;
    const auto& keys = r.memory.keys;
    if (!keys.model_key || !keys.data_words)
        return refusal();
    std::array<std::uint32_t, 2> nonce{get_u32(*data, 3), get_u32(*data, 7)};
    // The serial key comes off first and the model key second, so the host must have enciphered
    // with the model key first and the serial key last.
    xtea_decipher(nonce, keys.serial_key(r.serial));
    xtea_decipher(nonce, *keys.model_key);
    // Recorded before the fault can flip the lowest bit, so the memory holds the nonce as
    // deciphered.
    r.memory.nonces.push_back(nonce);
    if (r.memory.faults.wrong_nonce)
        nonce[0] ^= 1;
    byte_vector answer{0x00};
    put_u32(answer, nonce[0]);
    put_u32(answer, nonce[1]);
    answer.resize(r.memory.salk.unlock_answer_size);
    return acceptance(answer);
}

// The header's flag byte (plain sectors only) tells a target with bit 31 set; the rest is zero.
bool header_fits(byte_view header, std::uint32_t target)
{
    // A plain header for target 0x80000002 is 01 00 00 00 and then the target; an enciphered one
    // has no flag byte to compare.
    const std::size_t zeros_from = header.size() == plain_header ? 1 : 0;
    if (zeros_from == 1 && header[0] != (target >> 31))
        return false;
    return std::all_of(header.begin() + static_cast<std::ptrdiff_t>(zeros_from), header.end() - 4,
                       [](std::uint8_t b) { return b == 0; });
}

byte_vector sector(request& r)
{
    const bool enciphered = r.memory.encrypting_chips.contains(r.chip_id);
    const std::size_t header = enciphered ? enciphered_header : plain_header;
    // A sector must fill max_sector_size: at 2048 a plain body is 1 + 8 + 2048 = 2057 bytes, while
    // an enciphered one is 2056 and needs the parity byte where lengths are odd.
    const auto data = data_of(r, header + r.chip.max_sector_size);
    if (!data)
        return malformed(r);
    const auto target = get_u32(*data, header - 4);
    if (!header_fits(data->first(header), target))
        return malformed(r);
    // The block size test keeps the loop below from deciphering past the end of the sector.
    if (!r.chip.started || (enciphered && (!r.memory.keys.data_words || r.chip.max_sector_size % xtea_block_size != 0)))
        return refusal();
    byte_vector bytes(data->begin() + static_cast<std::ptrdiff_t>(header), data->end());
    if (enciphered) {
        for (std::size_t offset = 0; offset < bytes.size(); offset += xtea_block_size)
            xtea_decipher_bytes(bytes.data() + offset, r.memory.keys.serial_key(r.serial));
    }
    // A repeated target replaces the sector held before.
    r.chip.sectors[target] = std::move(bytes);
    return acceptance();
}

byte_vector start(request& r)
{
    if (!data_of(r, 0))
        return malformed(r);
    r.chip.sectors.clear();
    r.chip.started = true;
    r.chip.ended = false;
    return acceptance();
}

byte_vector end(request& r)
{
    if (!data_of(r, 0))
        return malformed(r);
    if (!r.chip.started)
        return refusal();
    // With this cleared, a second end or a late sector is refused until the next start.
    r.chip.started = false;
    r.chip.ended = true;
    return acceptance();
}

byte_vector application(request& r)
{
    if (!data_of(r, 0))
        return malformed(r);
    ++r.chip.application_starts;
    r.start_application = true;
    return acceptance();
}

byte_vector version(request& r)
{
    const auto data = data_of(r, version_size);
    if (!data)
        return malformed(r);
    r.chip.package_version = std::array<std::uint8_t, 4>{(*data)[0], (*data)[1], (*data)[2], (*data)[3]};
    return acceptance();
}

std::optional<byte_vector> answer_direct(request& r)
{
    switch (r.body[0]) {
    case info_command:
        return info(r);
    case unlock_command:
        return unlock(r);
    case sector_command:
        return sector(r);
    case end_command:
        return end(r);
    case start_transfer_command:
        return start(r);
    case application_command:
        return application(r);
    case version_command:
        return version(r);
    default:
        return refusal();
    }
}

} // namespace

salk_outcome answer_salk_frame(bootloader_memory& memory, std::uint32_t serial, bool even_lengths,
                               const salk_frame& frame)
{
    const auto found = memory.salk_chips.find(frame.chip);
    if (found == memory.salk_chips.end())
        return {};
    auto& chip = found->second;
    const auto command = chip.tunnelled ? tunnel_command_of(frame.body)
                                        : (frame.body.empty() ? std::nullopt : std::optional(frame.body[0]));
    // Without a command there is nothing to record, so no fault is looked up and no request index
    // moves.
    if (!command) {
        ++chip.malformed;
        return {salk_deliveries(memory.salk, refusal())};
    }
    // Recorded before the fault check so that stalled and refused requests count too; the count
    // less 1 is this request's index from 0.
    chip.commands.push_back(*command);
    switch (salk_fault_on(memory.salk, *command, chip.count(*command) - 1)) {
    case salk_fault_hit::stall:
        return {};
    case salk_fault_hit::refuse:
        return {salk_deliveries(memory.salk, refusal())};
    case salk_fault_hit::none:
        break;
    }
    request r{memory, chip, frame.chip, serial, even_lengths, frame.body};
    const auto answer = chip.tunnelled ? answer_tunnel(memory.salk, chip, even_lengths, frame.body) : answer_direct(r);
    if (!answer)
        return {};
    return {salk_deliveries(memory.salk, *answer), r.start_application};
}

} // namespace zar::devsim
