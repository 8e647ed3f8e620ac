#pragma once

#include "core/network/cm_net.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zar::core {

class event_manager;
class value;

// One row of per-network flags (network enables, CAN terminations, CMP stream masks) spread over
// the unsigned settings fields of one model, indexed by network id. It keeps no bits: every read
// converts the field's node and every change is written straight back into it.
//
// All words are added before the first find_word, whose pointers must stay valid.
struct net_enables {
    struct word {
        value* node = nullptr;
        std::uint32_t bits = 0;

        // Bit (id modulo bits) of the node; false when the node holds no unsigned number.
        bool get(cm_net id) const;
        // Sets or clears that bit and stores the word back as an unsigned integer. Returns false,
        // leaving the node alone, when the node holds no unsigned number (say, after an import).
        bool set(cm_net id, bool on) const;
    };

    // Warnings about fields that hold no number go here; none are logged without it.
    explicit net_enables(event_manager* events = nullptr) : events(events) {}

    // Appends a word of 1 to 64 bits; a null node or another width is skipped.
    void add(value* node, std::uint32_t bits);
    std::size_t word_count() const;
    // The word that holds the id's bit, or null when the id lies beyond the words.
    const word* find_word(cm_net id) const;
    // False for an id beyond the words.
    bool get(cm_net id) const;
    // Does nothing for an id beyond the words.
    void set(cm_net id, bool on);

    std::vector<word> words;
    event_manager* events = nullptr;
};

} // namespace zar::core
