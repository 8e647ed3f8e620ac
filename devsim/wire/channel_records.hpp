#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>

// The record stream of the devices that carry several data channels over USB: the host sends each
// packet as record 0x20, the device answers in channel 0 records (0x21), each u16 length first.
namespace zar::devsim {

inline constexpr std::uint8_t host_record = 0x20;
inline constexpr std::uint8_t channel0_record = 0x21;

// `bytes` as channel 0 records, split where a record's length field runs out.
byte_vector channel0_records(byte_view bytes);

// Takes the host's records in whatever chunks they arrive and gives back their payloads. Bytes
// that open no host record are skipped one by one.
class host_record_reader {
public:
    byte_vector feed(byte_view bytes);

private:
    byte_vector pending;
};

} // namespace zar::devsim
