/*
 * Makes a check box for each test field that is not null on the first init_ui, then wraps the
 * group in a new card page on every call.
 */
#include "app/sections/performance_tests.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/forms/form_settings.hpp"

namespace zar::zel {

performance_tests::performance_tests(const fields& values)
    : group_settings("Performance Tests", value_type::none, nullptr), blast(values.blast), latency(values.latency)
{}

QWidget* performance_tests::init_ui(QWidget* parent)
{
    // The boxes stay children of the group, so building the page again must not add them twice;
    // with both fields null there is nothing to add.
    if (children.empty()) {
        if (blast != nullptr) {
            auto* box = add<check_box_setting>("Enable Performance Blast Test", blast);
            // The layout keeps the switch as a byte.
            box->stores_number = true;
            box->description = "Blasts simulated CAN or Ethernet Network Traffic to test Bandwidth.";
        }
        if (latency != nullptr) {
            auto* box = add<check_box_setting>("Enable Hardware COM Latency Test", latency);
            box->description = "Sends periodic Latency Report from the hardware.";
        }
    }
    return card_page(this, parent);
}

} // namespace zar::zel
