/*
 * Extends the four-word page with an Ethernet port section and a blast test switch, each dependent
 * on its own fields being present.
 */
#include "app/models/tesklusk3_settings.hpp"

#include "app/models/lusk_networks.hpp"
#include "app/networks/tesklusk3_ethernet.hpp"
#include "app/sections/performance_tests.hpp"

namespace zar::zel {

tesklusk3_settings::tesklusk3_settings(core::device* device) : four_word_settings(device, lusk_networks())
{
    core::value* mirror = value("eth10g");
    core::value* port = value("auto_eth");
    // The form takes both records together, so one without the other adds nothing.
    if (mirror != nullptr && port != nullptr)
        add<tesklusk3_ethernet>("Ethernet Port Settings", mirror, port);
    if (core::value* blast = value("enable_performance_blast_test"))
        add<performance_tests>(performance_tests::fields{.blast = blast, .latency = nullptr});
}

} // namespace zar::zel
