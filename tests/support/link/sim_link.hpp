#pragma once

#include "devsim/sim/device_profile.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "zarorv/link/communication.hpp"

#include <memory>
#include <utility>

namespace zar::test_support {

// A link (Communication or a subclass) with the standard wire codec over an in-process transport
// to a simulated device. The link owns the driver; `driver` stays valid as long as the link.
template <class Link = zarorv::Communication>
struct sim_link {
    sim_link(devsim::device_profile profile, const zarorv::ReportFunction& report,
             const zarorv::MessageReaders& readers = zarorv::MessageReaders::standard())
    {
        auto owned = std::make_unique<in_process_driver>(report, std::move(profile));
        driver = owned.get();
        link = std::make_unique<Link>(
            report, std::move(owned), [report] { return std::make_unique<zarorv::Packetizer>(report); },
            std::make_unique<zarorv::Encoder>(report), std::make_unique<zarorv::Decoder>(report, readers));
        link->packetizer = link->makeConfiguredPacketizer();
    }

    in_process_driver* driver = nullptr;
    std::unique_ptr<Link> link;
};

} // namespace zar::test_support
