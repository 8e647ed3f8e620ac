/*
 * Creates the settings of one channel from the fields of its record and lays them out in a card.
 * init_ui() passes init_form() as the builder to place_network_form(). init_form() settles where
 * tester resistor and parity live, creates the children and then places them in the header, a
 * nested form and the table. limits() works from the record alone, so it needs no drawn form.
 */
#include "app/networks/kline_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/networks/bit_rate_rule.hpp"
#include "app/networks/kline_message_spacing.hpp"
#include "app/networks/kline_table.hpp"
#include "app/networks/network_form.hpp"
#include "core/options/lin_kline_options.hpp"

namespace zar::zel {

kline_settings::kline_settings(const std::string& id, core::value* record, bool embedded, bool l_column)
    : network_settings(id, value_type::object, record), embedded(embedded), l_column(l_column)
{}

QWidget* kline_settings::init_ui(QWidget* parent)
{
    return place_network_form(this, embedded, parent, [this](QWidget* host) { return init_form(host); });
}

std::vector<field_limit> kline_settings::limits() const
{
    // Qualified because plain value(...) in this class looks up a field by name, as in
    // init_form().
    const core::value* record = generic_setting::value.get();
    std::vector<field_limit> made = {
        {record, "rx_message_spacing", kline_message_spacing::steps(false)},
        {record, "tx_message_spacing", kline_message_spacing::steps(false)},
        {record, "tx_byte_spacing", kline_message_spacing::steps(true)},
        {record, "init_step_count", kline_table::count_range()},
    };
    const core::value* table = record->is_object() ? record->find("init_table") : nullptr;
    if (table != nullptr && table->is_array()) {
        // Covers each stored step, including those past the step count. The limits point into the
        // array, so they hold only until its elements are replaced.
        for (const core::value& step : table->get_array())
            made.push_back({&step, "time_ms", kline_table::time_range()});
    }
    return made;
}

void kline_settings::set_tester_resistor(core::value* v)
{
    if (v != nullptr)
        tester_resistor = v;
}

void kline_settings::set_parity(core::value* v)
{
    if (v != nullptr)
        parity = v;
}

form* kline_settings::init_form(QWidget* parent)
{
    // Building again would add every child a second time.
    if (widget != nullptr)
        return nullptr;
    // Only a field that no setter supplied is looked up in the record. The children below bind to
    // the result, so a setter called later would not reach them.
    if (tester_resistor == nullptr)
        tester_resistor = value("enable_tester_resistor");
    if (parity == nullptr)
        parity = value("parity");
    auto* checksum = add<check_box_setting>("Enable Checksum", value("enable_checksum"));
    auto* tester = add<check_box_setting>("Enable Tester Resistor (510 Ohms)", tester_resistor);
    auto* baud_rate = add<enum_setting<core::lin_baud_rate>>("Baud Rate", value("baud_rate"));
    auto* rx = add<kline_message_spacing>("Rx Inter Message Spacing (P2 min)", value("rx_message_spacing"), false);
    auto* tx = add<kline_message_spacing>("Tx Inter Message Spacing (P3)", value("tx_message_spacing"), false);
    // The last argument, true, lets this list start at 0 ms; the two message spacings above start
    // at 0.5 ms.
    auto* byte = add<kline_message_spacing>("Tx Inter Byte Spacing (P4)", value("tx_byte_spacing"), true);
    auto* parity_list = add<enum_setting<core::iso9141_parity>>("Parity", parity);
    // The table gets the step count too, because its buttons change that count along with the
    // rows.
    auto* steps = add<kline_table>("Init Table", value("init_table"), value("init_step_count"), l_column);

    form* card = network_card(embedded, parent);
    form_header* header = card->add_header(QString());
    // The network enable goes into the header only when the form is embedded; the note on the
    // shared pin appears only when it is not.
    if (embedded && network_enable != nullptr)
        header->add_setting(network_enable, false);
    header->add_setting(checksum, false);
    header->add_setting(tester, false);
    if (!embedded && shared_pin_partner != nullptr)
        add_shared_pin_note(card, QString::fromStdString(id).replace("ISO9141/KeyWord 2000/K-Line", "LIN"));
    card->add_setting(baud_rate);
    card->add_row()->add_form("Message Terminations", {rx, tx, byte, parity_list});
    card->add_setting(steps);
    add_bit_rate_rule(baud_rate, generic_setting::value.get());
    return card;
}

} // namespace zar::zel
