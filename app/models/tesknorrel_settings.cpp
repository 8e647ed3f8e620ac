/*
 * Builds on the shared switch-prefix sections and adds performance tests, the storage disk,
 * orientation events and a switch table. The constructor ends with add_switch(), which picks one
 * of two port layouts by the device's model code. Each layout gives a port its label, its switch,
 * an index and a kind made of flags.
 */
#include "app/models/tesknorrel_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/sections/orientation_reporting.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesknorrel_switch.hpp"
#include "app/storage/storage_disk_section.hpp"
#include "core/device/device.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {
namespace {

// Zero sets neither flag, so only the Norrel's A1 to A6 keep the Q2112 mode.
constexpr int q2112_port = 0;
constexpr int automotive_port = tesknorrel_switch::no_q2112_mode;
constexpr int fast_port = tesknorrel_switch::no_q2112_mode | tesknorrel_switch::fast_speeds;

// A1 to A6 at indexes 0 to 5.
void add_a1_to_a6(tesknorrel_switch& table, int kind)
{
    for (int i = 0; i < 6; ++i)
        table.add_port(QString("A%1").arg(i + 1), "Switch A", i, kind);
}

// Indexes run from 0 to 7 without a gap although the labels jump from A6 to A9, so neither number
// can be worked out from the other.
void add_norrel_ports(tesknorrel_switch& table)
{
    add_a1_to_a6(table, q2112_port);
    table.add_port("A9", "Switch A", 6, fast_port).add_port("A10", "Switch A", 7, fast_port);
}

// Eighteen ports take indexes 0 to 17, not in label order: A8 is 6, A11 is 7 and A9 is 8. B1 to B8
// follow as 9 + i, which is 9 to 16, and leave 17 for B9.
void add_norrel_xl_ports(tesknorrel_switch& table)
{
    add_a1_to_a6(table, automotive_port);
    table.add_port("A8", "Switch A", 6, automotive_port)
        .add_port("A11", "Switch A", 7, automotive_port)
        .add_port("A9", "Switch A", 8, fast_port);
    for (int i = 0; i < 8; ++i)
        table.add_port(QString("B%1").arg(i + 1), "Switch B", 9 + i, automotive_port);
    table.add_port("B9", "Switch B", 17, fast_port);
}

} // namespace

tesknorrel_settings::tesknorrel_settings(core::device* device) : tesk_switch_prefix_settings(device)
{
    add_network_forms();
    add_iso15765();
    add_terminations();

    core::value* blast = value("enable_performance_blast_test");
    core::value* latency = find_path(generic_setting::value.get(), {"flags", "enable_latency_test"});
    // Either switch is enough to show the section; the other may then be null.
    if (blast != nullptr || latency != nullptr)
        add<performance_tests>(performance_tests::fields{.blast = blast, .latency = latency});

    add_text_api();
    add_storage_disk(*this);
    if (core::value* events = value("misc_io_on_report_events"))
        add<orientation_reporting>(events);
    add_switch();
}

void tesknorrel_settings::add_switch()
{
    core::value* ports = value("switch_settings");
    if (ports == nullptr)
        return;
    auto* table = add<tesknorrel_switch>("Norrel Ethernet Switch", ports);
    // Every code but the Norrel's gets the NorrelXL's ports.
    if (device->model() == core::settings_codes::tesknorrel)
        add_norrel_ports(*table);
    else
        add_norrel_xl_ports(*table);
}

} // namespace zar::zel
