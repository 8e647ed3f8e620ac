#include "app/sections/tesk_reporting.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"

#include <QLabel>
#include <vector>

namespace zar::zel {
namespace {

const char* const interval_label = "Interval (ms)";

// One switchable report: its form shows "Enable" with the box in the header and the interval below,
// which may be edited only while the report is on.
struct reporting_kind {
    std::uint64_t bit;
    const char* title;
    const char* flag;
    const char* interval;
};
constexpr reporting_kind reporting_kinds[] = {
    {tesk_reporting::temperature, "Temperature Reporting", "temp_enable", "temperature_interval_ms"},
    {tesk_reporting::gps, "GPS Reporting", "int_gps_enable", "gps_interval_ms"},
    {tesk_reporting::serdes, "SerDes Reporting", "serdes_enable", "serdes_interval_ms"},
    {tesk_reporting::fan_speed, "Fan Speed Reporting", "fan_speed_enable", "fan_speed_interval_ms"},
};

// The MISC IO report runs while any of its inputs is reported.
struct reporting_input {
    const char* label;
    const char* flag;
};
constexpr reporting_input reporting_inputs[] = {
    {"MISC1 PWM Input Reporting", "misc1_pwmin"},
    {"MISC2 PWM Input Reporting", "misc2_pwmin"},
    {"Analog Input 1 Reporting", "ain1"},
};

// A nested card of a few report settings, drawn as a whole row of the page's card.
class reporting_form : public group_settings {
public:
    reporting_form(const std::string& title, core::value* record) : group_settings(title, value_type::object, record) {}

    ui_type get_ui_type() const override { return ui_type::custom; }

    QWidget* init_ui(QWidget* parent) override
    {
        auto* card = new generic_form(QString::fromStdString(id), parent);
        form_header* header = card->add_header(QString());
        if (header_box != nullptr) {
            QLabel* text = header->add_label("Enable", false);
            header->add_widget(header_box->init(header->widget()));
            header_box->label = text;
        }
        for (const auto& child : children) {
            if (child.get() != header_box)
                card->add_setting(child.get());
        }
        return card;
    }

    numeric_setting<std::uint16_t>* add_interval(const char* field)
    {
        return add<numeric_setting<std::uint16_t>>(interval_label, find_path(generic_setting::value.get(), {field}));
    }

    check_box_setting* add_flag(const char* label, const char* flag)
    {
        return add<check_box_setting>(label, find_path(generic_setting::value.get(), {"flags", flag}));
    }

    // The report's switch, shown in the header instead of as a row.
    generic_setting* header_box = nullptr;
};

bool any_checked(const std::vector<generic_setting*>& boxes)
{
    for (const generic_setting* box : boxes) {
        if (flag_of(box->value.get()))
            return true;
    }
    return false;
}

} // namespace

tesk_reporting::tesk_reporting(std::uint64_t options, core::value* value)
    : group_settings("Reporting", value_type::object, value), options(options)
{
    // Made here, so an import is checked against the intervals before the page was ever shown.
    make_parts();
}

QWidget* tesk_reporting::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    for (const auto& child : children)
        card->add_setting(child.get());
    slot->set_form(card);
    return made;
}

void tesk_reporting::make_parts()
{
    if (options & pelk2_gps)
        add_pelk2_gps();
    for (const reporting_kind& kind : reporting_kinds) {
        if (!(options & kind.bit))
            continue;
        auto* report = add<reporting_form>(kind.title, generic_setting::value.get());
        generic_setting* box = report->add_flag("Enable", kind.flag);
        report->header_box = box;
        report->add_interval(kind.interval)->add_write_condition(box, [box] { return flag_of(box->value.get()); });
    }
    if (options & misc_io)
        add_misc_io();
}

void tesk_reporting::add_pelk2_gps()
{
    core::value* record = generic_setting::value.get();
    auto* box = add<check_box_setting>("Enable PELK2 GPS Reporting", find_path(record, {"flags", "pelk2_gps_enable"}));
    core::value* mirror = find_path(record, {"flags", "pelk2_gps_enable_2"});
    // The device reads the second copy too; only an edit copies, so showing the page writes nothing.
    if (mirror != nullptr)
        box->add_edit_listener([mirror](const core::value& on) { *mirror = on; });
}

void tesk_reporting::add_misc_io()
{
    auto* report = add<reporting_form>("MISC IO", generic_setting::value.get());
    std::vector<generic_setting*> inputs;
    for (const reporting_input& input : reporting_inputs)
        inputs.push_back(report->add_flag(input.label, input.flag));
    generic_setting* interval = report->add_interval("io_interval_ms");
    for (generic_setting* box : inputs)
        interval->add_write_condition(box, [inputs] { return any_checked(inputs); });
}

} // namespace zar::zel
