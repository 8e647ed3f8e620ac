/*
 * Builds receive records for the codec tests by chained setters that write little-endian fields
 * into a zeroed byte vector. Setters that take an offset grow the record when needed, while an
 * explicit size can also cut it, so a test can end with a record that is too short.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv::test {

// A receive record built field by field, as a device would send it.
struct BusRecord {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(24);

    explicit BusRecord(size_t size = 24) : bytes(size) {}

    BusRecord& word(size_t index, uint16_t value) { return u16(2 * index, value); }
    BusRecord& u16(size_t offset, uint16_t value)
    {
        grow(offset + 2);
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    // Fills bytes 16 to 23 without growing the record, so it needs at least 24 bytes beforehand.
    BusRecord& timestamp(uint64_t value)
    {
        for (size_t i = 0; i < 8; ++i)
            bytes[16 + i] = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    BusRecord& at(size_t offset, std::vector<uint8_t> values)
    {
        grow(offset + values.size());
        for (size_t i = 0; i < values.size(); ++i)
            bytes[offset + i] = values[i];
        return *this;
    }
    BusRecord& size(size_t count)
    {
        bytes.resize(count);
        return *this;
    }

private:
    void grow(size_t size)
    {
        if (bytes.size() < size)
            bytes.resize(size);
    }
};

constexpr uint64_t timestampFlag63 = uint64_t{1} << 63;

} // namespace zarorv::test
