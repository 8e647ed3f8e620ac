#pragma once

#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_packet.hpp"

#include <cstddef>
#include <vector>

namespace zar::devsim {

// Cuts the byte stream a host writes into packets, whatever chunks it arrives in. Bytes outside a
// packet are skipped; a packet with a wrong checksum or an impossible length loses only its sync
// byte, so a packet starting inside it is still found.
class host_packet_parser {
public:
    // Devices of some models take the host's short-packet checksum byte without looking at it;
    // others take the raw SD card read outside any packet.
    explicit host_packet_parser(bool verify_checksum = true, bool raw_sd_reads = false);

    void feed(byte_view bytes);
    // The packets finished so far, oldest first; the list is empty afterwards.
    std::vector<host_packet> take();

    // Whether no packet is begun.
    bool idle() const { return pending.empty(); }

    // The 0x41 bytes that padded an odd-length packet to an even length.
    std::size_t pad_bytes() const { return pads; }
    // Bytes skipped while looking for a sync byte, pads not counted.
    std::size_t stray_bytes() const { return strays; }
    std::size_t checksum_errors() const { return bad_checksums; }
    std::size_t length_errors() const { return bad_lengths; }

private:
    enum class outcome { need_more, bad_checksum, bad_length, unknown_header, done };

    bool step();
    bool step_raw_read();
    outcome read_packet(std::size_t& size, host_packet& packet) const;
    outcome read_short(std::size_t& size, host_packet& packet) const;
    outcome read_long(std::size_t& size, host_packet& packet) const;
    void drop_front(std::size_t count);

    bool verify_checksum;
    bool raw_sd_reads;
    byte_vector pending;
    std::vector<host_packet> finished;
    bool pad_may_follow = false;
    std::size_t pads = 0;
    std::size_t strays = 0;
    std::size_t bad_checksums = 0;
    std::size_t bad_lengths = 0;
};

} // namespace zar::devsim
