/*
 * Passes bytes to the simulated device and spoils its replies on their way out. Each reply gets a
 * running number, may be dropped, and otherwise goes through send, which combines the faults fixed
 * by number with those the dice add.
 */
#include "devsim/sim/faulty_device.hpp"

#include <utility>

namespace zar::devsim {
namespace {

// A short packet: a header byte with a length nibble, not the extended form's second sync byte.
bool is_short_packet(const byte_vector& packet)
{
    return packet.size() > 2 && (packet[1] >> 4) != 0 && packet[1] != 0xAA;
}

} // namespace

faulty_device::faulty_device(device_profile profile) : device_(std::move(profile)) {}

std::vector<delivery> faulty_device::receive(byte_view bytes)
{
    std::vector<delivery> out;
    for (auto& reply : device_.deliveries(bytes)) {
        // Numbered before the drop test, so a dropped reply still uses up its index.
        const std::size_t index = replies_given++;
        if (!dropped(index))
            send(std::move(reply), index, out);
    }
    return out;
}

bool faulty_device::dropped(std::size_t index)
{
    // The dice come last, so a reply already dropped by the fixed faults makes no draw and no
    // tally.
    return faults.silent || faults.drop.contains(index) || (dice && dice->drops());
}

void faulty_device::send(delivery reply, std::size_t index, std::vector<delivery>& out)
{
    // Done before anything is appended, while the last byte is still the checksum; adding 1
    // changes any value, with 255 wrapping to 0.
    if (faults.bad_checksum.contains(index) && is_short_packet(reply.bytes))
        reply.bytes.back() = static_cast<std::uint8_t>(reply.bytes.back() + 1);
    byte_vector bytes = faults.garbage;
    const auto append = [&bytes](const byte_vector& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    auto pause = reply.pause;
    if (dice) {
        pause += dice->delay();
        append(dice->garbage());
    }
    append(reply.bytes);
    if (dice)
        append(dice->frame_burst());

    const auto delayed = faults.delay.find(index);
    if (delayed != faults.delay.end())
        pause += delayed->second;
    if (!faults.byte_by_byte) {
        out.push_back({pause, std::move(bytes)});
        return;
    }
    // Only the first byte carries the reply's pause; the others wait just the byte gap.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out.push_back({i == 0 ? pause : *faults.byte_by_byte, {bytes[i]}});
}

} // namespace zar::devsim
