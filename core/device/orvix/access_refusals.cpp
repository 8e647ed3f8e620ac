/*
 * Takes the access refusals gathered by device discovery and logs each as one warning line that
 * names the node or adapter and the remedy.
 */
#include "core/device/orvix/access_refusals.hpp"

#include "zarorv/discovery/device_finder.hpp"

namespace zar::core {
namespace {

std::string access_refusal_line(const zarorv::AccessRefusal& refusal)
{
    // Raw capture wants the capability; every node is opened by the udev rules.
    const bool adapter = refusal.kind == zarorv::AccessRefusal::Kind::EthernetAdapter;
    const std::string what = adapter ? "Ethernet adapter " : "Device node ";
    // For an adapter named eth0 the line reads "Ethernet adapter eth0: permission denied: add the
    // raw-Ethernet capability; see the README (Real devices)".
    const std::string remedy = adapter ? "add the raw-Ethernet capability" : "install the udev rules";
    return what + refusal.name + ": permission denied: " + remedy + "; see the README (Real devices)";
}

} // namespace

void log_access_refusals(event_manager* events)
{
    // Taken before the null check, so this happens even with nowhere to log.
    const auto refusals = zarorv::DeviceFinder::TakeAccessRefusals();
    if (events == nullptr)
        return;
    for (const auto& refusal : refusals)
        events->log(access_refusal_line(refusal), event_level::warning);
}

} // namespace zar::core
