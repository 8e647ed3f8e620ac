#pragma once

#include "devsim/bootloader/salk_memory.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::devsim {

// The byte a SALK frame and answer start with.
inline constexpr std::uint8_t salk_sync_byte = 0xAA;
inline constexpr std::uint8_t salk_accepted = 0x77;
inline constexpr std::uint8_t salk_refused = 0x7F;

// The Orvix TOVEN 2's device type: its SALK frames have bodies of even length, every other
// device's odd.
inline constexpr std::uint32_t toven2_device_type = 0x4000000;

// A SALK bootloader's answer: AA, the code, the 16-bit data length and the data.
byte_vector salk_answer(std::uint8_t code, byte_view data = {});

// The answer as the bootloader sends it: whole, or in three pieces when its faults say so.
std::vector<delivery> salk_deliveries(const salk_faults& faults, const byte_vector& answer);

// What the faults make of the `index`-th request (from 0) of `command`.
enum class salk_fault_hit { none, refuse, stall };
salk_fault_hit salk_fault_on(const salk_faults& faults, std::uint8_t command, std::size_t index);

// The data of a frame body holding `command` and `size` data bytes, with the parity byte 0x55 when
// the body length needs it: even on a device with even lengths, odd elsewhere. None when the body
// is another length, has the wrong parity or a wrong parity byte.
std::optional<byte_view> salk_frame_data(byte_view body, std::size_t size, bool even_lengths);

} // namespace zar::devsim
