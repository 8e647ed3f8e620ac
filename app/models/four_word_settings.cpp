/*
 * Sets up a base page that refers to the caller's network list, without copying it, and registers
 * four enable words in order.
 */
#include "app/models/four_word_settings.hpp"

namespace zar::zel {

four_word_settings::four_word_settings(core::device* device, const std::vector<core::cm_net>& networks)
    : device_settings(device), networks_(networks)
{
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
        enables_.add(value(word), 16);
    enables_.add(value("net_enables_4"), 64);
}

} // namespace zar::zel
