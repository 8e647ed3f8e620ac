/*
 * Turns a network id into its small core index by scanning a fixed table of id runs. Each entry
 * maps a first to last id range onto consecutive indexes, so a lone id is a run of length one. No
 * id appears in two entries, so the order of the table affects only how soon a match is found.
 */
#include "zarorv/device/device_settings.hpp"

namespace zarorv {
namespace {

// One run of network ids with consecutive bits.
struct IndexRun {
    // Both ends are inclusive.
    uint16_t firstId;
    uint16_t lastId;
    uint8_t firstIndex;
};

constexpr IndexRun single(uint16_t id, uint8_t index)
{
    return {id, id, index};
}

// Index 74 belongs to no id.
constexpr IndexRun indexRuns[]{
    single(1, 0),    single(2, 1),    single(16, 2),   single(48, 3),   single(0, 4),    single(42, 5),
    single(4, 6),    single(3, 7),    single(44, 8),   single(53, 9),   single(8, 10),   single(49, 11),
    single(50, 12),  single(6, 13),   single(61, 14),  single(62, 15),  single(9, 16),   single(14, 17),
    single(41, 18),  single(47, 19),  single(80, 20),  single(64, 21),  single(65, 22),  single(84, 23),
    single(90, 24),  single(91, 25),  single(81, 26),  single(68, 27),  single(69, 28),  single(93, 29),
    single(82, 30),  single(83, 31),  single(96, 32),  single(97, 33),  single(98, 34),  single(99, 35),
    single(17, 36),  single(18, 37),  single(19, 38),  single(45, 39),  single(46, 40),  single(73, 41),
    single(75, 42),  single(76, 43),  single(77, 44),  single(78, 45),  single(79, 46),  single(87, 47),
    single(95, 48),  single(514, 49), single(85, 50),  single(86, 51),  single(516, 52), single(88, 53),
    single(517, 54), single(518, 55), single(519, 56), single(520, 57), single(522, 58), single(523, 59),
    single(524, 60), single(532, 61), {534, 543, 62},  single(72, 72),  single(544, 73), {545, 570, 75},
};

} // namespace

// The index is the run's first index plus the id's distance from its first id: 540 falls in the
// run from 534 to 543, giving 62 + 6 = 68. An id outside the table gives an empty result, which
// differs from index 0, the valid answer for id 1.
std::optional<uint8_t> IDeviceSettings::coreNetworkIndexFor(Network::NetID id)
{
    const auto value = static_cast<uint16_t>(id);
    for (const IndexRun& run : indexRuns) {
        if (value >= run.firstId && value <= run.lastId)
            return static_cast<uint8_t>(run.firstIndex + (value - run.firstId));
    }
    return std::nullopt;
}

} // namespace zarorv
