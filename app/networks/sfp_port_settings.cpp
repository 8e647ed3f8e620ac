/*
 * Keeps an Ethernet port form in step with the SFP module the device reports. Both init and
 * refresh start update, which reads the settings tree in a task and passes it to update_from. That
 * step finds the module in a fixed table, stores its traits in the form's fields, adjusts the rows
 * and replaces the labels of the link speed list. check_link_speed then judges the stored speed
 * against those labels and against the port's own list, so the labels must be current before it
 * runs.
 */
#include "app/networks/sfp_port_settings.hpp"

#include "app/device_view/device_view.hpp"
#include "app/editor/value_path.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "core/device/components/settings.hpp"
#include "core/options/sfp_options.hpp"

#include <QLabel>
#include <memory>

namespace zar::zel {
namespace {

// What the form offers for one of the maker's modules.
struct sfp_port_module {
    // The id is matched against the reported module, link_speeds replaces the port's own list
    // while that module is plugged in, and t1s decides whether the extra rows are visible.
    core::sfp_id id;
    QStringList link_speeds;
    bool t1s;
};

const std::vector<sfp_port_module>& sfp_port_modules()
{
    static const std::vector<sfp_port_module> modules = {
        {core::sfp_id::km_a, {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"}, false},
        {core::sfp_id::km_b, {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"}, false},
        {core::sfp_id::km_c, {"2.5Gbps, Full Duplex", "5Gbps, Full Duplex", "10Gbps, Full Duplex"}, false},
        {core::sfp_id::km_d, {"10Mbps, Half Duplex"}, true},
        {core::sfp_id::km_e,
         {"1Gbps, Full Duplex", "2.5Gbps, Full Duplex", "5Gbps, Full Duplex", "10Gbps, Full Duplex"},
         false},
    };
    return modules;
}

// The module a port reports, or null for none of the maker's (an unknown or foreign module, a
// text that is no label, a missing member).
const sfp_port_module* sfp_port_module_of(core::value* port)
{
    const core::value* id = find_path(port, {"extended_flags", "sfp_port_id"});
    if (id == nullptr || !id->is_string())
        return nullptr;
    // The text is looked up with contains before value_of, so a label missing from the options
    // ends here as "no module" and never reaches the conversion.
    const auto& table = core::options_of<core::sfp_id>();
    if (!table.contains(id->get_string()))
        return nullptr;
    const core::sfp_id type = table.value_of(id->get_string());
    for (const sfp_port_module& module : sfp_port_modules()) {
        if (module.id == type)
            return &module;
    }
    return nullptr;
}

// Null text hides the line and leaves its old wording in place; other text shows it. A line that
// was never built is skipped.
void sfp_port_show_line(QLabel* line, const char* text)
{
    if (line == nullptr)
        return;
    line->setVisible(text != nullptr);
    if (text != nullptr)
        line->setText(text);
}

} // namespace

const QStringList& sfp_port_link_speeds()
{
    static const QStringList labels = {"Auto Negotiation", "10Mbps, Full Duplex", "100Mbps, Full Duplex",
                                       "1Gbps, Full Duplex"};
    return labels;
}

sfp_port_settings::sfp_port_settings(const std::string& id, core::settings* settings, const std::string& port_field,
                                     const QStringList& port_link_speeds, core::value* port)
    : ethernet2_settings(id, port, device_hosting | status_rows), settings(settings), port_field(port_field),
      port_link_speeds(port_link_speeds)
{}

sfp_port_settings::~sfp_port_settings()
{
    // Deleting the guard object drops an answer still on its way, which would otherwise run on a
    // destroyed form. If the widget went first, it took the guard along as its child and the
    // QPointer is already null, so the delete does nothing.
    delete alive_.data();
}

QWidget* sfp_port_settings::init(QWidget* parent)
{
    // Built with the port's own list; the module's comes with the first answer.
    link_speeds = port_link_speeds;
    QWidget* made = ethernet2_settings::init(parent);
    // The guard is made after the widget it belongs to and before the first update, which refuses
    // to read without it.
    alive_ = new QObject(made);
    if (link_speed != nullptr)
        link_speed->add_listener([this](const core::value&) { check_link_speed(); });
    update(false);
    return made;
}

void sfp_port_settings::refresh()
{
    group_settings::refresh();
    update(true);
    // Announces the refresh at once; update announces again when the device's answer has been
    // applied.
    notify();
}

void sfp_port_settings::update(bool refreshing)
{
    if (settings == nullptr || alive_ == nullptr)
        return;
    // At most one read is out at a time. Several calls during a read collapse into a single
    // repeat, so three refreshes in a row lead to two reads.
    if (reading_) {
        read_again_ = true;
        return;
    }
    reading_ = true;
    auto tree = std::make_shared<core::value>();
    // The task captures copies of the settings pointer and the shared tree, not the form, so it
    // touches no member off the GUI thread. The shared tree carries the result into the completion
    // step, which does use the form and is tied to alive_.
    device_view::run_task(
        alive_, "Reading the SFP module of " + QString::fromStdString(id) + "...",
        [settings = settings, tree] {
            *tree = settings->read();
            return true;
        },
        [this, tree, refreshing](bool) {
            reading_ = false;
            if (update_from(*tree, refreshing))
                notify();
            if (read_again_) {
                read_again_ = false;
                update(true);
            }
        });
}

bool sfp_port_settings::update_from(core::value& device_tree, bool refreshing)
{
    core::value* port = find_path(&device_tree, {port_field.c_str()});
    if (port == nullptr || !port->is_object())
        return false;
    const sfp_port_module* module = sfp_port_module_of(port);
    // Zero stands for no recognised module.
    module_type = module != nullptr ? static_cast<std::uint8_t>(module->id) : 0;
    // Configuration is refused only when it is disabled and the port is not in use for
    // communication; either condition alone leaves the module available.
    module_available =
        !flag_of(find_path(port, {"flags", "disable_config"})) || flag_of(find_path(port, {"flags", "comm_in_use"}));
    t1s_shown = module != nullptr && module->t1s;
    // The first read, started by init, leaves the availability line alone; only a refresh updates
    // it.
    if (refreshing)
        show_availability();
    for (QWidget* row : {t1s_row, frame_priority_row}) {
        if (row != nullptr)
            row->setVisible(t1s_shown);
    }
    // Without a recognised module the port's own list comes back, so pulling a module out undoes
    // the narrowing of the choices.
    link_speeds = module != nullptr ? module->link_speeds : port_link_speeds;
    if (link_speed != nullptr) {
        link_speed->labels = link_speeds;
        link_speed->refresh();
    }
    return true;
}

void sfp_port_settings::show_availability()
{
    sfp_port_show_line(status_labels[0], module_available ? nullptr : unavailable_text);
}

void sfp_port_settings::check_link_speed()
{
    if (link_speed == nullptr)
        return;
    core::value* record = generic_setting::value.get();
    const core::value* speed = find_path(record, {"link_speed"});
    QString text;
    // Rebuilds the label in the exact wording of the link speed lists, since the checks below
    // compare whole strings. A stored "1Gbps" with full_duplex set becomes "1Gbps, Full Duplex".
    // With no readable speed the text stays empty.
    if (flag_of(find_path(record, {"flags", "auto_negotiate"})))
        text = "Auto Negotiation";
    else if (speed != nullptr && speed->is_string())
        text = QString::fromStdString(speed->get_string()) +
               (flag_of(find_path(record, {"flags", "full_duplex"})) ? ", Full Duplex" : ", Half Duplex");
    const char* warning = nullptr;
    // The module is checked before the port. With km_c plugged in and sfp_port_link_speeds as the
    // port's list, "1Gbps, Full Duplex" gets invalid_speed_text, while "10Gbps, Full Duplex" fits
    // the module but not the port and gets port_only_text. An unavailable module gives no speed
    // warning.
    if (module_available && !link_speed->labels.contains(text))
        warning = invalid_speed_text;
    else if (module_available && !port_link_speeds.contains(text))
        warning = port_only_text;
    sfp_port_show_line(status_labels[1], warning);
}

} // namespace zar::zel
