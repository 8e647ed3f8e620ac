/*
 * Adds optional sections to a device page, each only when the settings it works on are present.
 */
#include "app/models/adapter_sections.hpp"

#include "app/editor/device_settings.hpp"
#include "app/editor/value_path.hpp"
#include "app/terminations/can_terminations.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

performance_tests::fields performance_fields(device_settings& page)
{
    // The qualified name reaches the value field of generic_setting, which the value() lookup of
    // the page hides.
    return performance_tests::fields{
        .blast = page.value("enable_performance_blast_test"),
        .latency = find_path(page.generic_setting::value.get(), {"flags", "enable_latency_test"}),
    };
}

void add_performance_tests_if_any(device_settings& page)
{
    const performance_tests::fields fields = performance_fields(page);
    // One of the two is enough; the section then receives null for the other.
    if (fields.blast != nullptr || fields.latency != nullptr)
        page.add<performance_tests>(fields);
}

void add_can_terminations(device_settings& page, core::net_enables* terminations, int count)
{
    if (terminations->word_count() > 0)
        page.add<can_terminations>(terminations, count);
}

} // namespace zar::zel
