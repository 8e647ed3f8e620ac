/*
 * Appends four enable words to the caller's list; the order matters, as the 64-bit word follows 48
 * earlier bits.
 */
#include "app/models/four_enable_words.hpp"

#include "app/editor/device_settings.hpp"

namespace zar::zel {

void add_four_enable_words(device_settings& page, core::net_enables& enables)
{
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
        enables.add(page.value(word), 16);
    enables.add(page.value("net_enables_4"), 64);
}

} // namespace zar::zel
