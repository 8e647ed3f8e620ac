#include "devsim/bootloader/salk_stream.hpp"

#include "devsim/bootloader/salk_answer.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::size_t frame_head = 5; // sync, chip, 0x00, u16 body length

} // namespace

salk_stream::start salk_stream::classify(byte_view rest, const sinks& to) const
{
    if (rest[0] != salk_sync_byte || !to.packets_idle())
        return start::packet;
    // A packet is at least four bytes long, so holding back two never delays one.
    if (rest.size() < 2)
        return start::need_more;
    if (!to.is_salk_chip(rest[1]))
        return start::packet;
    if (rest.size() < 3)
        return start::need_more;
    return rest[2] == 0x00 ? start::frame : start::packet;
}

void salk_stream::feed(byte_view bytes, const sinks& to)
{
    put_bytes(pending, bytes);
    std::size_t position = 0;
    while (position < pending.size()) {
        const byte_view rest(pending.data() + position, pending.size() - position);
        const auto kind = classify(rest, to);
        if (kind == start::need_more)
            break;
        if (kind == start::frame) {
            if (rest.size() < frame_head)
                break;
            const std::size_t size = frame_head + get_u16(rest, 3);
            if (rest.size() < size)
                break;
            to.frame(
                {rest[1], byte_vector(rest.begin() + frame_head, rest.begin() + static_cast<std::ptrdiff_t>(size))});
            position += size;
            continue;
        }
        // Up to the next sync byte, where a frame may start.
        const auto next = std::find(rest.begin() + 1, rest.end(), salk_sync_byte);
        const auto count = static_cast<std::size_t>(next - rest.begin());
        to.packet_bytes(rest.first(count));
        position += count;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(position));
}

} // namespace zar::devsim
