/*
 * Reassembles host packets from a byte stream. feed appends to pending and runs step until it
 * needs more input; a step that returns true has removed at least one byte, so the loop ends. The
 * read methods only look at pending and report an outcome, while step does the dropping and
 * counting. Nothing is dropped on need_more, so a partial packet is parsed again from its sync
 * byte on the next feed. Completed packets collect in finished until take.
 */
#include "devsim/wire/host_packet_parser.hpp"

#include "devsim/wire/checksum.hpp"
#include "devsim/wire/packet_sync.hpp"

#include <utility>

namespace zar::devsim {
namespace {

constexpr std::uint8_t pad_byte = 0x41;
constexpr std::uint8_t command_long_header = 0x0B;
constexpr std::uint8_t network_long_header = 0x0C;
constexpr std::uint8_t raw_sd_read_byte = 0x51;
constexpr std::size_t raw_sd_read_size = 7;

// A long form's length field counts one more than the bytes from the sync byte to the payload's end.
constexpr std::size_t command_long_head = 5; // sync, header, u16 length, command byte
constexpr std::size_t network_long_head = 6; // sync, header, u16 length, u16 network id

} // namespace

host_packet_parser::host_packet_parser(bool verify_checksum, bool raw_sd_reads)
    : verify_checksum(verify_checksum), raw_sd_reads(raw_sd_reads)
{}

void host_packet_parser::feed(byte_view bytes)
{
    pending.insert(pending.end(), bytes.begin(), bytes.end());
    while (step()) {
    }
}

std::vector<host_packet> host_packet_parser::take()
{
    return std::exchange(finished, {});
}

bool host_packet_parser::step()
{
    if (pending.empty())
        return false;
    // Tested before the sync byte, since this byte would otherwise be skipped as a stray.
    if (raw_sd_reads && pending[0] == raw_sd_read_byte)
        return step_raw_read();
    if (pending[0] != packet_sync_byte) {
        // Only the first byte after an odd-sized packet can count as a pad; a second 0x41 in a row
        // is a stray.
        ++(pad_may_follow && pending[0] == pad_byte ? pads : strays);
        pad_may_follow = false;
        drop_front(1);
        return true;
    }
    pad_may_follow = false;
    std::size_t size = 0;
    host_packet packet;
    switch (read_packet(size, packet)) {
    case outcome::need_more:
        return false;
    case outcome::bad_checksum:
        ++bad_checksums;
        break;
    case outcome::bad_length:
        ++bad_lengths;
        break;
    case outcome::unknown_header:
        ++strays;
        break;
    case outcome::done:
        finished.push_back(std::move(packet));
        drop_front(size);
        // A short packet with two payload bytes has size 2 + 2 + 1 = 5, so a pad may come next. It
        // may arrive in a later feed, which is why the flag is a member.
        pad_may_follow = size % 2 == 1;
        return true;
    }
    drop_front(1);
    return true;
}

bool host_packet_parser::step_raw_read()
{
    if (pending.size() < raw_sd_read_size)
        return false;
    pad_may_follow = false;
    byte_vector request(pending.begin() + 1, pending.begin() + raw_sd_read_size);
    finished.push_back({host_form::raw_sd_read, 0, std::move(request)});
    drop_front(raw_sd_read_size);
    return true;
}

host_packet_parser::outcome host_packet_parser::read_packet(std::size_t& size, host_packet& packet) const
{
    if (pending.size() < 2)
        return outcome::need_more;
    const auto header = pending[1];
    // The high nibble is the short payload length. It is zero in both long headers, so the two
    // kinds cannot be confused.
    if (header >> 4 != 0)
        return read_short(size, packet);
    if (header == command_long_header || header == network_long_header)
        return read_long(size, packet);
    return outcome::unknown_header;
}

host_packet_parser::outcome host_packet_parser::read_short(std::size_t& size, host_packet& packet) const
{
    const auto header = pending[1];
    const std::size_t length = header >> 4;
    size = 2 + length + 1;
    if (pending.size() < size)
        return outcome::need_more;
    // The host's checksum covers the header byte as well as the payload, unlike the one in the
    // device's short packets.
    const byte_view covered(pending.data() + 1, length + 1);
    if (verify_checksum && checksum_of(covered) != pending[size - 1])
        return outcome::bad_checksum;
    packet.form = host_form::short_form;
    packet.net_id = header & 0x0F;
    packet.payload.assign(pending.begin() + 2, pending.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    return outcome::done;
}

host_packet_parser::outcome host_packet_parser::read_long(std::size_t& size, host_packet& packet) const
{
    const bool command = pending[1] == command_long_header;
    const std::size_t head = command ? command_long_head : network_long_head;
    if (pending.size() < head)
        return outcome::need_more;
    const std::size_t length = get_u16(pending, 2);
    // The smallest length accepted is 6 for a command packet, which is the command byte alone, and
    // 7 for a network packet, whose payload is then empty. This keeps size from falling below
    // start when the payload is copied.
    if (length < head + 1)
        return outcome::bad_length;
    // Length 8 on a command packet means 7 bytes in all: the 5-byte head and two arguments.
    size = length - 1;
    if (pending.size() < size)
        return outcome::need_more;
    packet.form = command ? host_form::command_long : host_form::network_long;
    packet.net_id = command ? command_network : get_u16(pending, 4);
    // The command byte is the first payload byte of a command packet.
    const std::size_t start = command ? head - 1 : head;
    packet.payload.assign(pending.begin() + static_cast<std::ptrdiff_t>(start),
                          pending.begin() + static_cast<std::ptrdiff_t>(size));
    return outcome::done;
}

void host_packet_parser::drop_front(std::size_t count)
{
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace zar::devsim
