/*
 * Answers accessory requests from the accessory memory in the device state. A 16-byte header gives
 * kind, offset and size; a read is the header alone, while a write is 2064 bytes long however
 * little it carries. The reply repeats the header, adds a status byte, data or both, and is
 * wrapped as a long packet. An empty result means silence, unlike a refused write, which is
 * answered with status 0.
 */
#include "devsim/sim/accessory_commands.hpp"

#include "devsim/sim/service_replies.hpp"
#include "devsim/wire/device_packet.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::size_t request_header_size = 16;
constexpr std::size_t write_size = request_header_size + 2048;
constexpr std::uint32_t first_kind = 7;
constexpr std::uint32_t last_kind = 16;
// Kinds 13 and 14 are the device's data records and file chunks, not the accessory's.
constexpr std::uint32_t data_record_kind = 13;

bool listed(const std::vector<std::uint32_t>& kinds, std::uint32_t kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// `size` bytes of `source` from `offset`, zeros past its end.
byte_vector window(byte_view source, std::size_t offset, std::size_t size)
{
    // 4 bytes from offset 2 of a 3-byte source give one byte and three zeros.
    byte_vector out(size, 0);
    for (std::size_t i = 0; i < size && offset + i < source.size(); ++i)
        out[i] = source[offset + i];
    return out;
}

byte_vector read_back(const accessory_memory& accessory, std::size_t offset, std::size_t size)
{
    byte_vector out = window(accessory.image, offset, size);
    // Inverts the copy, not the image, so a listed 0x0F reads as 0xF0 every time.
    for (const std::size_t at : accessory.flipped_on_read) {
        if (at >= offset && at < offset + size)
            out[at - offset] = static_cast<std::uint8_t>(~out[at - offset]);
    }
    return out;
}

// The data a read of `kind` answers with, behind the status byte where the kind has one.
byte_vector read_data(std::uint32_t kind, const accessory_memory& accessory, std::size_t offset, std::size_t size)
{
    byte_vector out;
    if (kind != 15)
        out.push_back(1);
    byte_vector data;
    if (kind == 16) {
        byte_vector word;
        put_u32(word, accessory.capabilities);
        data = window(word, offset, size);
    } else if (kind == 10) {
        data = read_back(accessory, offset, size);
    } else {
        data = window(accessory.version, offset, size);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Takes a write of `kind`; false refuses it.
bool take_write(std::uint32_t kind, byte_view request, device_state& state)
{
    auto& accessory = *state.accessory;
    if (listed(accessory.refused, kind))
        return false;
    const std::size_t offset = get_u32(request, 8);
    const std::size_t size = get_u32(request, 12);
    if (kind == 11) {
        // The image grows but never shrinks: 2048 bytes at offset 2048 of an empty image make
        // 4096, the first half zero. accessory_reply has already limited size to 2048, which keeps
        // the copy inside the request.
        accessory.image.resize(std::max(accessory.image.size(), offset + size));
        std::copy_n(request.begin() + request_header_size, size,
                    accessory.image.begin() + static_cast<std::ptrdiff_t>(offset));
        state.busy_reads = accessory.silent_reads_after_write;
    }
    return true;
}

} // namespace

bool is_accessory_kind(byte_view request)
{
    if (request.size() < request_header_size)
        return false;
    const std::uint32_t kind = get_u32(request, 0);
    return kind >= first_kind && kind <= last_kind && kind != data_record_kind && kind != file_chunk_kind;
}

std::optional<byte_vector> accessory_reply(byte_view request, device_state& state)
{
    if (!state.accessory || !is_accessory_kind(request))
        return std::nullopt;
    const std::uint32_t kind = get_u32(request, 0);
    const std::size_t size = get_u32(request, 12);
    const bool write = kind == 7 || kind == 9 || kind == 11 || kind == 12;
    if (listed(state.accessory->unanswered, kind) ||
        (write ? request.size() != write_size || size > 2048 : request.size() != request_header_size))
        return std::nullopt;
    // A kind 11 write sets this count. Only well-formed kind 16 reads use it up; other kinds are
    // answered meanwhile.
    if (kind == 16 && state.busy_reads > 0) {
        --state.busy_reads;
        return std::nullopt;
    }
    byte_vector reply(request.begin(), request.begin() + request_header_size);
    if (write) {
        reply.push_back(take_write(kind, request, state) ? 1 : 0);
    } else {
        const auto data = read_data(kind, *state.accessory, get_u32(request, 8), size);
        reply.insert(reply.end(), data.begin(), data.end());
    }
    // Cuts from the end before wrapping: a 4-byte kind 16 read makes 16 + 1 + 4 = 21 bytes, and a
    // cut of 5 leaves the header. The min stops the size going below 0.
    reply.resize(reply.size() - std::min(reply.size(), state.accessory->cut_answers));
    return long_packet(extended_data_network, reply);
}

} // namespace zar::devsim
