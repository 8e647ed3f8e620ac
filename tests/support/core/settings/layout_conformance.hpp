#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zar::test_support {

struct layout_table;

// One top-level key of a layout and the bytes it covers; `inner` is the table of a struct-typed key,
// whose own reserved bytes and bits then count as reserved here too.
struct layout_key {
    std::string name;
    std::size_t offset;
    std::size_t size;
    const layout_table* inner = nullptr;
};

// Bits inside a key's bytes that no member uses (the unnamed bits of a bit pack).
struct reserved_mask {
    std::size_t offset;
    std::uint8_t mask;
};

// A layout as its documentation gives it: keys in offset order; every byte outside them is reserved.
struct layout_table {
    std::vector<layout_key> keys;
    std::vector<reserved_mask> reserved = {};
};

// Checks a serializer against its layout table, using `sample`, a block of the layout's size that
// reads without a message and writes back bit for bit (bools 0 or 1, enumerated fields with a label):
// - a full block reads exactly the table's keys, and a block cut after n bytes exactly those that
//   start below n;
// - writing what `sample` reads over `sample` leaves it unchanged;
// - writing it over the complement of `sample` restores every used bit and no reserved one;
// - writing one key alone changes only that key's bytes;
// - writing into a short block changes no byte at or past its end.
void expect_layout_conforms(core::isettings_serializer& serializer, core::event_manager& events,
                            const layout_table& table, const std::vector<std::uint8_t>& sample);

template <class T>
void expect_layout_conforms(const layout_table& table, const std::vector<std::uint8_t>& sample)
{
    core::event_manager events;
    core::settings_serializer<T> serializer(&events);
    expect_layout_conforms(serializer, events, table, sample);
}

} // namespace zar::test_support
