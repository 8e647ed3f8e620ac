/*
 * Maps a network id to one bit in a row of settings words and reads or changes it there. add lays
 * the words end to end, find_word walks their widths to pick the one that covers an id, and that
 * word then picks the bit. Nothing is cached, so a change made to a node elsewhere shows in the
 * next get.
 */
#include "core/network/net_enables.hpp"

#include "core/diagnostics/event_manager.hpp"
#include "core/value/value.hpp"
#include "core/value/value_conversions.hpp"

#include <string>

namespace zar::core {
namespace {

constexpr std::uint32_t max_bits = 64;

// The full width is handled apart because shifting a 64-bit one by 64 is undefined; for 16 bits
// the mask is 0xFFFF.
std::uint64_t low_bits(std::uint64_t number, std::uint32_t bits)
{
    return bits >= max_bits ? number : number & ((std::uint64_t{1} << bits) - 1);
}

// With 16-bit words, id 18 falls in the second word and gives 18 % 16 = 2, so the mask is 4. bits
// must not be zero, which add ensures for the words it appends.
std::uint64_t bit_of(cm_net id, std::uint32_t bits)
{
    return std::uint64_t{1} << (static_cast<std::uint32_t>(id) % bits);
}

} // namespace

bool net_enables::word::get(cm_net id) const
{
    if (!is_uint64_convertible(*node))
        return false;
    return (low_bits(to_uint64(*node), bits) & bit_of(id, bits)) != 0;
}

bool net_enables::word::set(cm_net id, bool on) const
{
    if (!is_uint64_convertible(*node))
        return false;
    // Bits above the width are dropped here, so they are gone from the node after the store.
    std::uint64_t number = low_bits(to_uint64(*node), bits);
    number = on ? number | bit_of(id, bits) : number & ~bit_of(id, bits);
    *node = number;
    return true;
}

void net_enables::add(value* node, std::uint32_t bits)
{
    // Widths outside 1..64 have no bit layout; the settings fields are 16, 32 or 64 bits wide.
    if (node == nullptr || bits == 0 || bits > max_bits)
        return;
    words.push_back({node, bits});
}

std::size_t net_enables::word_count() const
{
    return words.size();
}

const net_enables::word* net_enables::find_word(cm_net id) const
{
    // end is the first id past the words seen so far: with two 16-bit words, id 16 fails 16 < 16
    // and lands in the second.
    std::uint32_t end = 0;
    for (const word& w : words) {
        end += w.bits;
        if (static_cast<std::uint32_t>(id) < end)
            return &w;
    }
    return nullptr;
}

bool net_enables::get(cm_net id) const
{
    const word* w = find_word(id);
    return w != nullptr && w->get(id);
}

void net_enables::set(cm_net id, bool on)
{
    const word* w = find_word(id);
    // An id beyond the words ends here silently; a store refused by the word goes on to the
    // warning.
    if (w == nullptr || w->set(id, on) || events == nullptr)
        return;
    events->log(std::string("Flag of ") + cm_net_name(id) +
                    " left unchanged: its settings field holds no unsigned number",
                event_level::warning);
}

} // namespace zar::core
