#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Small layouts that exercise every member kind of the serializer core.
namespace zar::core::fixtures {

#pragma pack(push, 2)

struct channel {
    std::uint8_t baud_rate;
    std::uint8_t mode;
    std::uint16_t sample_point;
};
ZAR_SETTINGS_FIELDS(channel, 4, (baud_rate)(mode)(sample_point));

// 18 bytes: scalars, a reserved gap, a nested struct, a packed array, a word at the very end.
struct block {
    std::uint8_t id;
    bool enabled;
    std::uint16_t rate;
    reserved<2> reserved_0;
    channel dwcan_1;
    std::int16_t offset_mv;
    packed_array<std::uint8_t, 3> ids;
    std::int8_t trim;
    std::uint16_t last_word;
};
ZAR_SETTINGS_FIELDS(block, 18, (id)(enabled)(rate)(reserved_0)(dwcan_1)(offset_mv)(ids)(trim)(last_word));

// Ends in a one-byte field.
struct tail {
    std::uint16_t word;
    std::uint8_t first;
    std::uint8_t last;
};
ZAR_SETTINGS_FIELDS(tail, 4, (word)(first)(last));

// Multi-byte members at two-byte alignment, as the device layouts have them.
struct wide {
    std::uint16_t narrow;
    std::uint32_t middle;
    std::uint64_t large;
};
ZAR_SETTINGS_FIELDS(wide, 14, (narrow)(middle)(large));

struct network {
    ipv4_address ip;
    mac_address mac;
    std::uint16_t port;
};
ZAR_SETTINGS_FIELDS(network, 12, (ip)(mac)(port));

// An array of structs between two plain fields.
struct table {
    std::uint8_t before;
    reserved<1> reserved_0;
    packed_array<channel, 4> channels;
    std::uint16_t after;
};
ZAR_SETTINGS_FIELDS(table, 20, (before)(reserved_0)(channels)(after));

#pragma pack(pop)

// Collects what an event manager hands its listeners.
struct log_recorder {
    std::vector<std::pair<std::string, event_level>> entries;

    explicit log_recorder(event_manager& events)
    {
        events.add_listener(
            [this](std::string text, event_level level) { entries.emplace_back(std::move(text), level); });
    }
};

} // namespace zar::core::fixtures
