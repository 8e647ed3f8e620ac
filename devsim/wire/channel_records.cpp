/*
 * Splits outgoing bytes into length-prefixed channel 0 records and rebuilds payloads from incoming
 * host records. Both directions use a 3-byte head of type byte and u16 length. The reader keeps an
 * unfinished record in pending between calls, so chunk borders need not match record borders.
 */
#include "devsim/wire/channel_records.hpp"

#include <algorithm>
#include <cstddef>

namespace zar::devsim {
namespace {

constexpr std::size_t channel_record_head = 3;
constexpr std::size_t record_payload_max = 0xFFFF;

} // namespace

byte_vector channel0_records(byte_view bytes)
{
    byte_vector out;
    // 70000 bytes become records of 65535 and 4465 bytes; empty input yields no record at all.
    for (std::size_t at = 0; at < bytes.size(); at += record_payload_max) {
        const std::size_t length = std::min(record_payload_max, bytes.size() - at);
        out.push_back(channel0_record);
        put_u16(out, static_cast<std::uint16_t>(length));
        put_bytes(out, bytes.subspan(at, length));
    }
    return out;
}

byte_vector host_record_reader::feed(byte_view bytes)
{
    put_bytes(pending, bytes);
    byte_vector payloads;
    std::size_t at = 0;
    while (at < pending.size()) {
        if (pending[at] != host_record) {
            ++at;
            continue;
        }
        if (pending.size() - at < channel_record_head)
            break;
        const std::size_t length = get_u16(pending, at + 1);
        // After 20 03 00 61 only one of three payload bytes is here, so the head stays in pending
        // too and is parsed again on the next feed.
        if (pending.size() - at - channel_record_head < length)
            break;
        put_bytes(payloads, byte_view(pending).subspan(at + channel_record_head, length));
        at += channel_record_head + length;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    return payloads;
}

} // namespace zar::devsim
