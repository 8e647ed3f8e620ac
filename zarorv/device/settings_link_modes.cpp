/*
 * Link modes are translated to and from the speed and flag bytes of the settings records. A plain
 * Ethernet port uses one record; an automotive port keeps its speed bits in a second one, and both
 * are written together so that they agree. Writers look the mode up in a table first and leave the
 * records untouched when it is not there. Callers pass non-null records, since the pointers are
 * used without a test.
 */
#include "zarorv/device/settings_link_modes.hpp"

#include "zarorv/device/settings_records.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <array>

namespace zarorv::SettingsLinkModes {
namespace {

using Ethernet = SettingsRecord::Ethernet;
using Automotive = SettingsRecord::AutomotiveEthernet;

// The values are the stored bytes, and `readEthernet` also compares and calculates with them, so
// their order matters.
enum Speed : uint8_t { Speed10 = 0, Speed100 = 1, Speed1000 = 2 };

struct EthernetEncoding {
    LinkMode mode;
    uint8_t speed;
    bool autoNegotiation;
    bool fullDuplex;
};

// Gigabit half duplex has no entry, so `writeEthernet` refuses it. Auto-negotiation is stored with
// the highest speed and full duplex.
constexpr std::array<EthernetEncoding, 6> ethernetEncodings{{
    {LinkMode::AutoNegotiation, Speed1000, true, true},
    {LinkMode::Speed10HalfDuplex, Speed10, false, false},
    {LinkMode::Speed10FullDuplex, Speed10, false, true},
    {LinkMode::Speed100HalfDuplex, Speed100, false, false},
    {LinkMode::Speed100FullDuplex, Speed100, false, true},
    {LinkMode::Speed1000FullDuplex, Speed1000, false, true},
}};

// The speed bits of an automotive Ethernet record; 3 stands for auto-negotiation.
struct AutomotiveEncoding {
    LinkMode mode;
    uint16_t speedBits;
    uint8_t speed;
    bool autoNegotiation;
};

constexpr uint16_t automaticSpeedBits = 3;

constexpr std::array<AutomotiveEncoding, 3> automotiveEncodings{{
    {LinkMode::AutoNegotiation, automaticSpeedBits, Speed1000, true},
    {LinkMode::Speed100FullDuplex, 1, Speed100, false},
    {LinkMode::Speed1000FullDuplex, 2, Speed1000, false},
}};

// Answers `end()` for a mode not in the table; callers test for it before using the result.
template <typename Encodings>
auto findEncoding(const Encodings& encodings, LinkMode mode)
{
    return std::find_if(encodings.begin(), encodings.end(), [mode](const auto& e) { return e.mode == mode; });
}

// Changes one flag and keeps the others: clearing 0x04 in 0x05 leaves 0x01.
void setFlag(uint8_t& flags, uint8_t flag, bool on)
{
    flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag);
}

void writeEthernetFlags(uint8_t* ethernet, uint8_t speed, bool autoNegotiation, bool fullDuplex)
{
    ethernet[Ethernet::linkSpeed] = speed;
    setFlag(ethernet[Ethernet::flags], Ethernet::autoNegotiation, autoNegotiation);
    setFlag(ethernet[Ethernet::flags], Ethernet::fullDuplex, fullDuplex);
}

} // namespace

// The auto-negotiation flag wins: the speed byte is then not looked at, even if out of range.
std::optional<LinkMode> readEthernet(const uint8_t* ethernet)
{
    const uint8_t flags = ethernet[Ethernet::flags];
    if (flags & Ethernet::autoNegotiation)
        return LinkMode::AutoNegotiation;
    const uint8_t speed = ethernet[Ethernet::linkSpeed];
    if (speed > Speed1000)
        return std::nullopt;
    // 10, 100 and 1000 half duplex are 2, 4 and 6; full duplex is one more.
    const uint32_t halfDuplex = 2 + 2 * speed;
    // Speed 1 with full duplex gives 2 + 2 + 1 = 5, Speed100FullDuplex. This relies on the
    // numbering of `LinkMode`.
    return static_cast<LinkMode>(halfDuplex + ((flags & Ethernet::fullDuplex) ? 1 : 0));
}

bool writeEthernet(uint8_t* ethernet, LinkMode mode)
{
    const auto encoding = findEncoding(ethernetEncodings, mode);
    if (encoding == ethernetEncodings.end())
        return false;
    writeEthernetFlags(ethernet, encoding->speed, encoding->autoNegotiation, encoding->fullDuplex);
    return true;
}

// Either record is enough to mean auto-negotiation. Otherwise speed bits 0 match no entry and give
// no mode.
std::optional<LinkMode> readAutomotive(const uint8_t* automotive, const uint8_t* ethernet)
{
    const uint16_t speedBits =
        (wire::loadU16(automotive + Automotive::flags) & Automotive::speedMask) >> Automotive::speedShift;
    if (speedBits == automaticSpeedBits || (ethernet[Ethernet::flags] & Ethernet::autoNegotiation))
        return LinkMode::AutoNegotiation;
    const auto encoding = std::find_if(automotiveEncodings.begin(), automotiveEncodings.end(),
                                       [speedBits](const AutomotiveEncoding& e) { return e.speedBits == speedBits; });
    if (encoding == automotiveEncodings.end())
        return std::nullopt;
    return encoding->mode;
}

bool writeAutomotive(uint8_t* automotive, uint8_t* ethernet, LinkMode mode)
{
    const auto encoding = findEncoding(automotiveEncodings, mode);
    if (encoding == automotiveEncodings.end())
        return false;
    const uint16_t flags = wire::loadU16(automotive + Automotive::flags);
    const auto speedBits = static_cast<uint16_t>(encoding->speedBits << Automotive::speedShift);
    // Only the speed bits are replaced; the other flags in the word stay.
    wire::storeU16(automotive + Automotive::flags, static_cast<uint16_t>((flags & ~Automotive::speedMask) | speedBits));
    // A fixed speed also clears the auto-negotiation flag here, without which `readAutomotive`
    // would go on answering AutoNegotiation. Full duplex is set for each mode in the table.
    writeEthernetFlags(ethernet, encoding->speed, encoding->autoNegotiation, true);
    return true;
}

} // namespace zarorv::SettingsLinkModes
