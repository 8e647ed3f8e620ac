/*
 * Builds and reads the packets of the simulated HID socket: a kind byte, then fields of fixed
 * width padded with zeros.
 */
#include "devsim/sfp/hid_sim_codec.hpp"

#include <algorithm>

namespace zar::devsim::hid_sim {
namespace {

// Cuts text longer than `width`. Text of exactly `width` has no zero behind it, so a reader must
// stop at the field's end.
void put_text(byte_vector& out, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

} // namespace

byte_vector device_packet(const listed_device& device)
{
    byte_vector out{'D'};
    put_u16(out, device.vid);
    put_u16(out, device.pid);
    put_text(out, device.serial, serial_size);
    put_text(out, device.name, name_size);
    return out;
}

byte_vector report_packet(char kind, byte_view report)
{
    byte_vector out{static_cast<std::uint8_t>(kind)};
    for (std::size_t i = 0; i < hid_report_size; ++i)
        out.push_back(i < report.size() ? report[i] : 0);
    return out;
}

byte_vector bare_packet(char kind)
{
    return {static_cast<std::uint8_t>(kind)};
}

std::optional<hid_report> report_of(byte_view packet, char kind)
{
    // The size is tested first, so the kind is not read from an empty packet.
    if (packet.size() != report_packet_size || packet[0] != static_cast<std::uint8_t>(kind))
        return std::nullopt;
    hid_report report{};
    std::copy(packet.begin() + 1, packet.end(), report.begin());
    return report;
}

} // namespace zar::devsim::hid_sim
