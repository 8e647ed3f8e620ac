#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/converters/address_converters.hpp"
#include "core/settings/converters/scalar_converters.hpp"
#include "core/settings/little_endian.hpp"
#include "core/value/value.hpp"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zar::core {

// How one kind of member is read from its bytes and written back. Each kind specialises it with
//     static value read(const std::uint8_t* field, event_manager* events);
//     static bool write(const value& v, std::uint8_t* field, event_manager* events);
// where write changes the bytes only on success and logs its own message on failure.
template <class M>
struct field_codec;

template <class M>
concept scalar_field = std::same_as<M, std::uint8_t> || std::same_as<M, std::uint16_t> ||
    std::same_as<M, std::uint32_t> || std::same_as<M, std::uint64_t> || std::same_as<M, std::int8_t> ||
    std::same_as<M, std::int16_t> || std::same_as<M, bool>;

template <class M>
concept address_field = std::same_as<M, ipv4_address> || std::same_as<M, mac_address>;

template <scalar_field M>
struct field_codec<M> {
    static value read(const std::uint8_t* field, event_manager*)
    {
        const M number = load_le<M>(field);
        if constexpr (std::is_signed_v<M>)
            return value(static_cast<std::int64_t>(number));
        else
            return value(number);
    }

    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        M number{};
        if (!from_value<M>(v, &number, events))
            return false;
        store_le(field, number);
        return true;
    }
};

template <address_field M>
struct field_codec<M> {
    static value read(const std::uint8_t* field, event_manager*)
    {
        M address;
        std::memcpy(address.bytes.data(), field, sizeof(M));
        return value(to_value<M>(address));
    }

    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        M address{};
        if (!from_value<M>(v, &address, events))
            return false;
        std::memcpy(field, address.bytes.data(), sizeof(M));
        return true;
    }
};

} // namespace zar::core
