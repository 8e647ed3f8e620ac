/*
 * Adds a single Ethernet port section to the four-word page when the layout has an ae_1 record,
 * with the networks taken from lusk_networks().
 */
#include "app/models/tesklusk2_settings.hpp"

#include "app/models/lusk_networks.hpp"
#include "app/networks/tesklusk2_ethernet.hpp"

namespace zar::zel {

tesklusk2_settings::tesklusk2_settings(core::device* device) : four_word_settings(device, lusk_networks())
{
    if (core::value* port = value("ae_1"))
        add<tesklusk2_ethernet>("Ethernet Port Settings", port);
}

} // namespace zar::zel
