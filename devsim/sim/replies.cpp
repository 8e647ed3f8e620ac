/*
 * Builds reply payloads from the device profile or from a component list, writing the fields in
 * wire order. The results carry no device packet framing. The component list goes through
 * extended_reply, which puts the id and length in front, while the other replies begin with their
 * own command byte.
 */
#include "devsim/sim/replies.hpp"

#include "devsim/sim/serial_number.hpp"

#include <stdexcept>

namespace zar::devsim {
namespace {

constexpr std::size_t pcb_serial_size = 16;
constexpr std::uint16_t component_versions_id = 0x1A;

} // namespace

byte_vector extended_reply(std::uint16_t id, byte_view body)
{
    // Sized up front: growing it in steps gives g++ 12 a false overflow warning at -O2.
    byte_vector out;
    out.reserve(4 + body.size());
    put_u16(out, id);
    // The field holds 16 bits, so a body may have at most 65535 bytes. For component versions, 2 +
    // 16 per entry, that means 4095 components.
    put_u16(out, static_cast<std::uint16_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

byte_vector serial_reply(const device_profile& profile)
{
    // Without this check the final resize would silently cut a longer serial: 17 characters would
    // lose the last one.
    if (profile.pcb_serial.size() > pcb_serial_size)
        throw std::invalid_argument("PCB serial longer than 16 characters");
    byte_vector out{0xA1};
    put_u32(out, serial_number_of(profile.serial));
    // The resize appends four zero bytes, which keep the MAC address at its offset.
    out.resize(out.size() + 4);
    out.insert(out.end(), profile.mac.begin(), profile.mac.end());
    out.insert(out.end(), profile.pcb_serial.begin(), profile.pcb_serial.end());
    // Pads to 16 bytes: a serial of 10 characters gets 6 zeros.
    out.resize(out.size() + pcb_serial_size - profile.pcb_serial.size());
    return out;
}

byte_vector versions_reply(const device_profile& profile)
{
    byte_vector out{0xA3};
    for (const auto& slot : profile.versions) {
        // An empty slot still takes three bytes, so later slots keep their positions.
        const auto version = slot.value_or(app_version{});
        out.insert(out.end(), {static_cast<std::uint8_t>(slot ? 1 : 0), version.major, version.minor});
    }
    return out;
}

byte_vector further_version_reply(const device_profile& profile)
{
    // value() throws when the profile has no further version.
    const auto& version = profile.further_version.value();
    return {0xA9, version.major, version.minor};
}

byte_vector component_versions_reply(const std::vector<component_version>& components)
{
    byte_vector body;
    put_u16(body, static_cast<std::uint16_t>(components.size()));
    for (const auto& c : components) {
        body.insert(body.end(), {static_cast<std::uint8_t>(c.valid ? 1 : 0), c.extra, c.variant, 0});
        put_u32(body, c.identifier);
        put_u32(body, c.version);
        put_u32(body, c.version_extra);
    }
    return extended_reply(component_versions_id, body);
}

} // namespace zar::devsim
