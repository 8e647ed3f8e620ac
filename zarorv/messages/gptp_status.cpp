/*
 * Decodes a status block that may end early by walking a table of value groups in payload order.
 * `read` starts with the smaller of the announced and the received length, and each group that
 * fits is read and its size subtracted. The first group that does not fit ends the walk and sets
 * `truncated`, so a group is read whole or not at all.
 */
#include "zarorv/messages/gptp_status.hpp"

#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv {
namespace {

using wire::loadU16;
using wire::loadU32;
using wire::loadU64;

constexpr size_t statusOffset = 4;

// Seconds as a high u16 and a low u32, then nanoseconds.
PTPTimestamp timestampAt(const uint8_t* p)
{
    // The high part is widened before the shift because a u16 promotes to int, which is too narrow
    // to shift by 32. High 1 and low 5 give 4294967301 seconds.
    return {(uint64_t{loadU16(p)} << 32) | loadU32(p + 2), loadU32(p + 6)};
}

// A group reads its values at their offsets from the payload's start.
struct Group {
    size_t size;
    void (*read)(GPTPStatus& m, const uint8_t* p);
};

// Sizes and offsets must agree: each group starts where the one before it ends, beginning at byte
// 4, and the sizes add up to 145, so the last byte is 148. A size set too small would let a group
// read past the payload.
constexpr Group groups[] = {
    {10, [](GPTPStatus& m, const uint8_t* p) { m.timestamp1 = timestampAt(p + 4); }},
    {28,
     [](GPTPStatus& m, const uint8_t* p) {
         m.value1 = p[14];
         m.value2 = p[15];
         m.value3 = p[16];
         m.value4 = loadU16(p + 17);
         m.value5 = p[19];
         m.value6 = loadU64(p + 20);
         m.value7 = loadU16(p + 28);
         m.value8 = loadU64(p + 30);
         m.value9 = loadU16(p + 38);
         m.value10 = loadU16(p + 40);
     }},
    {8, [](GPTPStatus& m, const uint8_t* p) { m.value11 = loadU64(p + 42); }},
    {1, [](GPTPStatus& m, const uint8_t* p) { m.value12 = p[50]; }},
    {1, [](GPTPStatus& m, const uint8_t* p) { m.value13 = p[51]; }},
    {8, [](GPTPStatus& m, const uint8_t* p) { m.value14 = loadU64(p + 52); }},
    {1, [](GPTPStatus& m, const uint8_t* p) { m.value15 = p[60]; }},
    {1, [](GPTPStatus& m, const uint8_t* p) { m.value16 = p[61]; }},
    {1, [](GPTPStatus& m, const uint8_t* p) { m.value17 = p[62]; }},
    {10, [](GPTPStatus& m, const uint8_t* p) { m.timestamp2 = timestampAt(p + 63); }},
    {48,
     [](GPTPStatus& m, const uint8_t* p) {
         m.value18 = loadU16(p + 73);
         m.value19 = loadU64(p + 75);
         m.value20 = loadU16(p + 83);
         m.value21 = loadU64(p + 85);
         m.value22 = loadU16(p + 93);
         m.value23 = loadU64(p + 95);
         m.value24 = loadU16(p + 103);
         m.value25 = loadU32(p + 105);
         m.value26 = loadU32(p + 109);
         m.value27 = loadU32(p + 113);
         m.value28 = loadU32(p + 117);
     }},
    {28,
     [](GPTPStatus& m, const uint8_t* p) {
         m.value29 = loadU64(p + 121);
         m.value30 = loadU16(p + 129);
         m.value31 = loadU32(p + 131);
         m.value32 = loadU64(p + 135);
         m.value33 = p[143];
         m.value34 = p[144];
         m.value35 = loadU16(p + 145);
         m.value36 = p[147];
         m.value37 = p[148];
     }},
};

} // namespace

std::shared_ptr<GPTPStatus> GPTPStatus::read(wire::Bytes payload)
{
    if (payload.size() < statusOffset)
        return nullptr;
    auto message = std::make_shared<GPTPStatus>();
    // A length beyond the payload counts only what arrived.
    size_t remaining = std::min<size_t>(loadU16(&payload[2]), payload.size() - statusOffset);
    for (const auto& group : groups) {
        // Stops instead of skipping, since later groups lie further on. With 40 bytes, groups 1
        // and 2 leave 2; group 3 needs 8, so the walk ends there even though the 1-byte group 4
        // would fit the count.
        if (remaining < group.size) {
            message->truncated = true;
            break;
        }
        group.read(*message, payload.data());
        remaining -= group.size;
    }
    return message;
}

} // namespace zarorv
