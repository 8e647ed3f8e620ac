/*
 * Reads and writes single settings inside a model's settings block, at the places that modelLayout
 * gives. Most accessors first hand over to IDeviceSettings when the layout lacks their feature,
 * then check their arguments before touching bytes. Setters change bytes obtained from workingArea
 * or toWorking, while the switch-port and network-bit getters read through deviceArea. Per-network
 * lookups run through networkBit and linkModePort, and the miscellaneous I/O setters share
 * miscIoRefused. A refused argument raises an event besides the false or empty result.
 */
#include "zarorv/device/settings_link_modes.hpp"
#include "zarorv/device/settings_records.hpp"
#include "zarorv/models/settings/model_settings.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

// The switch ports, PHY roles, network-enable bits, link modes and miscellaneous I/O of a model.
namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;
namespace Record = SettingsRecord;

// The range checks below take Slave as the highest role value, so a role numbered above it is
// refused unless this bound moves too.
constexpr uint32_t lastPhyRole = static_cast<uint32_t>(PhyRole::Slave);

// A switch port's speed byte.
std::optional<uint8_t> speedByteOf(LinkMode mode)
{
    // Auto-negotiation shares byte 1 with 1000 full duplex, so speedOfByte reads it back as
    // Speed1000FullDuplex. A mode without a byte gives an empty result, which
    // setSwitchPortSpeedFor refuses.
    switch (mode) {
    case LinkMode::AutoNegotiation:
    case LinkMode::Speed1000FullDuplex:
        return 1;
    case LinkMode::Speed100FullDuplex:
        return 0;
    case LinkMode::Speed10G:
        return 2;
    default:
        return std::nullopt;
    }
}

std::optional<LinkMode> speedOfByte(uint8_t byte)
{
    // Bytes above 2 have no mode, and getSwitchPortSpeedFor reports them as out of range.
    switch (byte) {
    case 0:
        return LinkMode::Speed100FullDuplex;
    case 1:
        return LinkMode::Speed1000FullDuplex;
    case 2:
        return LinkMode::Speed10G;
    default:
        return std::nullopt;
    }
}

void setBits(uint8_t& byte, uint8_t mask, bool on)
{
    byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
}

// The extended flags of a port's Ethernet record follow its PHY role.
void adjustExtendedFlags(uint8_t& flags, PhyRole role)
{
    constexpr uint8_t slaveBit = 0x01;
    constexpr uint8_t autoBit = 0x04;
    // Auto sets its own bit and leaves the slave bit as it was; Master or Slave clears the auto
    // bit and then decides the slave bit. Starting from flags 0x01, Auto gives 0x05 and a later
    // Master gives 0x00.
    setBits(flags, autoBit, role == PhyRole::Auto);
    if (role != PhyRole::Auto)
        setBits(flags, slaveBit, role == PhyRole::Slave);
}

bool carriesNetworkBit(const Network& net)
{
    return net.getType() == Network::Type::Ethernet || net.getType() == Network::Type::AutomotiveEthernet;
}

} // namespace

bool ModelSettings::setSwitchPortModeFor(uint8_t port, PhyRole mode)
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::setSwitchPortModeFor(port, mode);
    // The role is checked before it is narrowed to one byte, because a value such as 256 would
    // otherwise be stored as 0.
    if (port >= SwitchPortsLayout::portCount || static_cast<uint32_t>(mode) > lastPhyRole) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    // The whole array of one byte per port is requested, so a port that passed the check above
    // lies inside it.
    uint8_t* modes = workingArea(modelLayout.switchPorts->mode, SwitchPortsLayout::portCount);
    if (!modes)
        return false;
    modes[port] = static_cast<uint8_t>(mode);
    return true;
}

bool ModelSettings::setSwitchPortEnabledFor(uint8_t port, bool enabled)
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::setSwitchPortEnabledFor(port, enabled);
    if (port >= SwitchPortsLayout::portCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    uint8_t* enables = workingArea(modelLayout.switchPorts->enabled, SwitchPortsLayout::portCount);
    if (!enables)
        return false;
    // Stored as exactly 1 or 0, while the getter takes any nonzero byte as enabled.
    enables[port] = enabled ? 1 : 0;
    return true;
}

bool ModelSettings::setSwitchPortSpeedFor(uint8_t port, LinkMode speed)
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::setSwitchPortSpeedFor(port, speed);
    // Converted before the check so that an unsupported speed and a bad port share one refusal,
    // with nothing written.
    const auto byte = speedByteOf(speed);
    if (port >= SwitchPortsLayout::portCount || !byte) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    uint8_t* speeds = workingArea(modelLayout.switchPorts->speed, SwitchPortsLayout::portCount);
    if (!speeds)
        return false;
    speeds[port] = *byte;
    return true;
}

std::optional<ModelSettings::PhyRole> ModelSettings::getSwitchPortModeFor(uint8_t port) const
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::getSwitchPortModeFor(port);
    if (port >= SwitchPortsLayout::portCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    const uint8_t* modes = deviceArea(modelLayout.switchPorts->mode, SwitchPortsLayout::portCount);
    if (!modes)
        return std::nullopt;
    // The stored byte is checked before it becomes a PhyRole; a value above Slave is reported
    // rather than cast.
    if (modes[port] > lastPhyRole) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    return static_cast<PhyRole>(modes[port]);
}

std::optional<bool> ModelSettings::getSwitchPortEnabledFor(uint8_t port) const
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::getSwitchPortEnabledFor(port);
    if (port >= SwitchPortsLayout::portCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    const uint8_t* enables = deviceArea(modelLayout.switchPorts->enabled, SwitchPortsLayout::portCount);
    // A null area gives false here, whereas the mode and speed getters return an empty result.
    return enables && enables[port] != 0;
}

std::optional<ModelSettings::LinkMode> ModelSettings::getSwitchPortSpeedFor(uint8_t port) const
{
    if (!modelLayout.switchPorts)
        return IDeviceSettings::getSwitchPortSpeedFor(port);
    if (port >= SwitchPortsLayout::portCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    const uint8_t* speeds = deviceArea(modelLayout.switchPorts->speed, SwitchPortsLayout::portCount);
    if (!speeds)
        return std::nullopt;
    const auto speed = speedOfByte(speeds[port]);
    if (!speed)
        report(Type::ParameterOutOfRange, Severity::Error);
    return speed;
}

bool ModelSettings::setPhyRoleFor(const Network& net, PhyRole role)
{
    if (!modelLayout.phyRole)
        return IDeviceSettings::setPhyRoleFor(net, role);
    // Other network types leave this null, so a wrong type, a missing record and a bad role all
    // end in the one refusal below.
    uint8_t* automotive = net.getType() == Network::Type::AutomotiveEthernet
                              ? toWorking(getAutomotiveEthernetSettingsFor(net), Record::AutomotiveEthernet::size)
                              : nullptr;
    if (!automotive || static_cast<uint32_t>(role) > lastPhyRole) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    automotive[Record::AutomotiveEthernet::mode] = static_cast<uint8_t>(role);
    // The Ethernet record is optional: without it the role is still stored in the automotive
    // record and the call succeeds. When it is present, its flags have to change together with the
    // role.
    if (uint8_t* ethernet = toWorking(getEthernetSettingsFor(net), Record::Ethernet::size))
        adjustExtendedFlags(ethernet[Record::Ethernet::extendedFlags], role);
    return true;
}

std::optional<ModelSettings::PhyRole> ModelSettings::getPhyRoleFor(const Network& net) const
{
    if (!modelLayout.phyRole)
        return IDeviceSettings::getPhyRoleFor(net);
    const uint8_t* automotive =
        net.getType() == Network::Type::AutomotiveEthernet ? getAutomotiveEthernetSettingsFor(net) : nullptr;
    if (!automotive) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    // Unlike getSwitchPortModeFor, a byte that is neither Master nor Slave reads as Auto, with no
    // event.
    switch (automotive[Record::AutomotiveEthernet::mode]) {
    case static_cast<uint8_t>(PhyRole::Master):
        return PhyRole::Master;
    case static_cast<uint8_t>(PhyRole::Slave):
        return PhyRole::Slave;
    default:
        return PhyRole::Auto;
    }
}

std::optional<ModelSettings::NetworkBit> ModelSettings::networkBit(const Network& net) const
{
    // A network type that carries no bit is given no index, so it reaches the same report as an
    // index outside the layout's words.
    const auto index = carriesNetworkBit(net) ? coreNetworkIndexFor(net.getNetID()) : std::nullopt;
    if (index) {
        for (const NetworkBitWord& word : modelLayout.networkBits) {
            // The subtraction wraps when the index is below firstBit, and the first test on the
            // next line rejects that case. With firstBit 16 and a size of 2 bytes, index 27 gives
            // bit 11, which is byte 1 and mask 0x08.
            const size_t bit = *index - word.firstBit;
            if (*index >= word.firstBit && bit < word.size * 8u)
                return NetworkBit{&word, bit / 8, static_cast<uint8_t>(1u << (bit % 8))};
        }
    }
    report(Type::ParameterOutOfRange, Severity::Error);
    return std::nullopt;
}

bool ModelSettings::setNetworkBitFor(const Network& net, bool enabled)
{
    if (modelLayout.networkBits.empty())
        return IDeviceSettings::setNetworkBitFor(net, enabled);
    const auto bit = networkBit(net);
    if (!bit)
        return false;
    uint8_t* word = workingArea(bit->word->offset, bit->word->size);
    if (!word)
        return false;
    // One bit changes; the other networks that share the word keep theirs.
    setBits(word[bit->byte], bit->mask, enabled);
    return true;
}

std::optional<bool> ModelSettings::getNetworkBitFor(const Network& net) const
{
    if (modelLayout.networkBits.empty())
        return IDeviceSettings::getNetworkBitFor(net);
    const auto bit = networkBit(net);
    if (!bit)
        return std::nullopt;
    const uint8_t* word = deviceArea(bit->word->offset, bit->word->size);
    // The getter reports a missing area itself, while setNetworkBitFor just returns false.
    if (!word) {
        report(Type::SettingsReadError, Severity::Error);
        return std::nullopt;
    }
    return (word[bit->byte] & bit->mask) != 0;
}

const LinkModePort* ModelSettings::linkModePort(const Network& net) const
{
    const auto& ports = modelLayout.linkModes;
    const auto found = std::find_if(ports.begin(), ports.end(),
                                    [&net](const LinkModePort& port) { return port.net == net.getNetID(); });
    // The pointer refers to the layout's own list, so callers must not free it.
    return found == ports.end() ? nullptr : &*found;
}

std::vector<ModelSettings::LinkMode> ModelSettings::getSupportedLinkModesFor(const Network& net) const
{
    const LinkModePort* port = linkModePort(net);
    if (!port)
        return {};
    return {port->modes.begin(), port->modes.end()};
}

bool ModelSettings::setLinkModeFor(const Network& net, LinkMode mode)
{
    if (modelLayout.linkModes.empty())
        return IDeviceSettings::setLinkModeFor(net, mode);
    const LinkModePort* port = linkModePort(net);
    // This starts as "the port exists and offers the mode" and turns false if the record cannot be
    // written, so the single report at the end covers each refusal.
    bool stored = port && std::find(port->modes.begin(), port->modes.end(), mode) != port->modes.end();
    // A Fixed port has nothing to write: a mode from its list is accepted as it is.
    if (stored && port->store != LinkModeStore::Fixed) {
        uint8_t* ethernet = toWorking(getEthernetSettingsFor(net), Record::Ethernet::size);
        if (port->store == LinkModeStore::EthernetRecord) {
            stored = ethernet && SettingsLinkModes::writeEthernet(ethernet, mode);
        } else {
            // This form spans two records, so both must be present before writeAutomotive is
            // called.
            uint8_t* automotive = toWorking(getAutomotiveEthernetSettingsFor(net), Record::AutomotiveEthernet::size);
            stored = ethernet && automotive && SettingsLinkModes::writeAutomotive(automotive, ethernet, mode);
        }
    }
    if (!stored)
        report(Type::ParameterOutOfRange, Severity::Error);
    return stored;
}

std::optional<ModelSettings::LinkMode> ModelSettings::getLinkModeFor(const Network& net) const
{
    if (modelLayout.linkModes.empty())
        return IDeviceSettings::getLinkModeFor(net);
    const LinkModePort* port = linkModePort(net);
    std::optional<LinkMode> mode;
    if (port && port->store == LinkModeStore::Fixed) {
        // front() needs a nonempty list, so a Fixed port must name at least one mode; the first
        // one is the answer.
        mode = port->modes.front();
    } else if (port) {
        const uint8_t* ethernet = getEthernetSettingsFor(net);
        const uint8_t* automotive = getAutomotiveEthernetSettingsFor(net);
        // When a needed record is missing, mode stays empty and the report below follows.
        if (ethernet && port->store == LinkModeStore::EthernetRecord)
            mode = SettingsLinkModes::readEthernet(ethernet);
        else if (ethernet && automotive)
            mode = SettingsLinkModes::readAutomotive(automotive, ethernet);
    }
    if (!mode)
        report(Type::ParameterOutOfRange, Severity::Error);
    return mode;
}

bool ModelSettings::miscIoRefused(uint8_t io)
{
    const auto refuse = [this](Type type) {
        report(type, Severity::Error);
        return true;
    };
    // The order decides which event appears when several reasons apply: not loaded, then
    // unavailable, then read-only, and the line number last. A call raises at most one of them.
    if (!loaded)
        return refuse(Type::SettingsReadError);
    if (unavailable)
        return refuse(Type::SettingsNotAvailable);
    if (readOnly)
        return refuse(Type::SettingsReadOnly);
    // The setters shift by amounts derived from io - 1, so 0 must not get past this test.
    if (io != 1 && io != 2)
        return refuse(Type::ParameterOutOfRange);
    return false;
}

bool ModelSettings::setMiscIOOutputFor(uint8_t io, bool on)
{
    if (!modelLayout.miscIo)
        return IDeviceSettings::setMiscIOOutputFor(io, on);
    if (miscIoRefused(io))
        return false;
    // Both words are fetched before either is written, so a missing one leaves the outputs
    // untouched.
    uint8_t* enables = workingArea(modelLayout.miscIo->outputEnable, sizeof(uint16_t));
    uint8_t* levels = workingArea(modelLayout.miscIo->outputLevel, sizeof(uint16_t));
    if (!enables || !levels) {
        report(Type::SettingNotAvailable, Severity::Error);
        return false;
    }
    // Lines 1 and 2 are bits 0 and 1 of each word's low byte.
    const auto line = static_cast<uint8_t>(1u << (io - 1));
    // Switching on also sets the enable bit; switching off clears just the level and leaves the
    // enable bit as it was. For io 2 the mask is 0x02.
    if (on)
        setBits(enables[0], line, true);
    setBits(levels[0], line, on);
    return true;
}

bool ModelSettings::setMiscIOModeFor(uint8_t io, uint8_t mode)
{
    if (!modelLayout.miscIo)
        return IDeviceSettings::setMiscIOModeFor(io, mode);
    if (miscIoRefused(io))
        return false;
    constexpr uint8_t modeCount = 6;
    // Modes 0 to 5 pass, which also keeps the value inside its four bits and out of the
    // neighbouring line's.
    if (mode >= modeCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    uint8_t* modes = workingArea(modelLayout.miscIo->modes, sizeof(uint16_t));
    if (!modes) {
        report(Type::SettingNotAvailable, Severity::Error);
        return false;
    }
    // Four bits per line from bit 8 on: the high byte's low and high nibbles.
    const unsigned shift = 8 + 4 * (io - 1u);
    // The word is read, changed and written back whole, keeping the other line's mode and the low
    // byte. For io 2 the shift is 12, so mode 5 turns 0x3100 into 0x5100.
    const uint16_t word = wire::loadU16(modes);
    wire::storeU16(modes, static_cast<uint16_t>((word & ~(0xFu << shift)) | (unsigned{mode} << shift)));
    return true;
}

} // namespace zarorv
