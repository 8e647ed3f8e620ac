/*
 * Edits the SPI port options in the tree and, separately, manages the ports' keys on the device.
 * Switches, types and the mode are bound settings whose write conditions form a chain. Key work
 * goes through steps->run, which takes one function that calls the device callbacks and another
 * that shows the outcome. The first captures copies of the callbacks and not the page; the second
 * updates the check boxes. init_ui must set steps before keys can be read.
 */
#include "app/wbms/wbms_spi_settings.hpp"

#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/networks/network_form.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/wbms/key_dialog.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_page.hpp"
#include "core/options/wbms_options.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <utility>

namespace zar::zel {
namespace {

const char* const spi_external = "External (isoSPI)";

} // namespace

wbms_spi_settings::wbms_spi_settings(const std::string& label, core::value* spi_config, callbacks cbs)
    : group_settings(label, value_type::object, spi_config), cbs(std::move(cbs))
{
    core::value* root = generic_setting::value.get();
    switches[0] = add_switch("port_a");
    types[0] = add<enum_setting<core::wbms_spi_type>>("Type", find_path(root, {"port_a", "config", "type"}));
    // The type can be written while the port's switch is external. On port_b the mode needs that
    // too and also the type "Raw", so an external switch with another type still leaves the mode
    // locked.
    types[0]->add_write_condition(switches[0], [this] { return holds_text(switches[0], spi_external); });

    switches[1] = add_switch("port_b");
    types[1] = add<enum_setting<core::wbms_spi_type>>("Type", find_path(root, {"port_b", "config", "type"}));
    mode = add<enum_setting<core::wbms_spi_mode>>("Mode", find_path(root, {"port_b", "config", "mode"}));
    add_write_conditions({types[1], mode}, switches[1], [this] { return holds_text(switches[1], spi_external); });
    mode->add_write_condition(types[1], [this] { return holds_text(types[1], "Raw"); });
}

generic_setting* wbms_spi_settings::add_switch(const char* port)
{
    generic_setting* made = add<enum_setting<core::wbms_spi_switch>>(
        "Switch", find_path(generic_setting::value.get(), {port, "config", "onboard_external"}));
    // Looks up manager_settings when the switch changes, not when the listener is made, because
    // set_manager_settings supplies the page after construction.
    made->add_listener([this](const core::value&) {
        if (manager_settings != nullptr)
            manager_settings->update_visibility();
    });
    return made;
}

QWidget* wbms_spi_settings::init_ui(QWidget* parent)
{
    const wbms_page made = make_wbms_page(this, parent);
    auto* row = new QWidget(made.card);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(port_form(0, row));
    line->addWidget(port_form(1, row));
    made.card->add_row()->set_widget(row);
    steps = made.steps;
    // The switches and types stay usable: they only edit the tree.
    steps->set_controls({encryption[0].form, encryption[1].form});
    // A read started for an earlier widget may have left this true, and read_keys below would then
    // return without asking.
    keys_asked_ = false;

    // Set here and not in the constructor, so a refresh before the page is built asks the device
    // nothing.
    refresh_keys = [this] { read_keys(); };
    refresh_keys();
    return made.page;
}

generic_form* wbms_spi_settings::port_form(int port, QWidget* parent)
{
    std::vector<generic_setting*> rows = {switches[port], types[port]};
    if (port == 1)
        rows.push_back(mode);
    auto* made = new generic_form(port == 0 ? "SPI / isoSPI 1" : "SPI / isoSPI 2", rows, parent);
    // Stored in the member because init_ui hands both encryption forms to steps, and
    // show_key_state finds its check box there.
    encryption[port] = key_row(static_cast<std::uint8_t>(port), made);
    made->add_row()->set_widget(encryption[port].form);
    return made;
}

spi_encryption_setting wbms_spi_settings::key_row(std::uint8_t port, QWidget* parent)
{
    spi_encryption_setting made;
    made.form = new generic_form("Encryption", parent);
    made.row = new QWidget(made.form);
    made.encrypted = new QCheckBox("Encrypted", made.row);
    // The box is an indicator: show_key_state sets it from the device's answer, and the user
    // cannot toggle it.
    made.encrypted->setEnabled(false);
    made.set_key = new QPushButton("Set Key", made.row);
    made.clear_key = new QPushButton("Clear Key", made.row);
    auto* line = new QHBoxLayout(made.row);
    line->addWidget(made.encrypted);
    line->addWidget(made.set_key);
    line->addWidget(made.clear_key);
    made.form->add_row()->set_widget(made.row);
    // The row is the context object, so the connection ends when the row is destroyed. The port is
    // captured by value, as the parameter is gone by the time of a click.
    QObject::connect(made.set_key, &QPushButton::clicked, made.row, [this, port] { set_key(port); });
    QObject::connect(made.clear_key, &QPushButton::clicked, made.row, [this, port] { clear_key(port); });
    return made;
}

void wbms_spi_settings::refresh()
{
    group_settings::refresh();
    if (refresh_keys)
        refresh_keys();
    if (manager_settings != nullptr)
        manager_settings->update_visibility();
}

void wbms_spi_settings::set_manager_settings(wbms_manager_settings* page)
{
    manager_settings = page;
}

// Returns nothing for text the dialog's own check rejects. That check has to come first, because
// the conversion below ignores errors and toUInt gives 0 for bad digits.
std::optional<wbms_spi_settings::key> wbms_spi_settings::parse_key(const QString& text)
{
    if (!KeyDialog::problem(text).isEmpty())
        return std::nullopt;
    key made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Two hex digits make one byte, in text order: a key starting "0A1F" gives 10 from
        // position 0 and 31 from position 2.
        made[i] = static_cast<std::uint8_t>(text.mid(static_cast<qsizetype>(i * 2), 2).toUInt(nullptr, 16));
    }
    return made;
}

void wbms_spi_settings::read_keys()
{
    // keys_asked_ lets one read be under way at a time, so repeated refreshes do not queue more;
    // the result handler clears it.
    if (steps == nullptr || keys_asked_)
        return;
    keys_asked_ = true;
    steps->run(
        "Reading the SPI port keys",
        [ask = cbs.is_key_set]() -> std::array<std::optional<bool>, 2> {
            // Without a callback both states are empty, and show_key_state then leaves the boxes
            // as they are.
            if (!ask)
                return {};
            return {ask(0), ask(1)};
        },
        [this](const std::array<std::optional<bool>, 2>& state) {
            keys_asked_ = false;
            show_key_state(0, state[0]);
            show_key_state(1, state[1]);
        });
}

void wbms_spi_settings::set_key(std::uint8_t port)
{
    // The boxes run event loops in which the device may go, and the page's widgets and this page
    // with it: the row's guard says whether anything of the page is left to use.
    const QPointer<QWidget> row = encryption[port].row;
    // Lives outside the loop so that a rejected entry is passed back to the dialog and can be
    // corrected instead of typed again.
    QString text;
    std::optional<key> typed;
    while (!typed) {
        const std::optional<QString> answer = dialogs().key(row, text);
        // Ends on cancel as well as on a vanished row; invalid text goes round the loop again.
        if (!row || !answer)
            return;
        text = *answer;
        typed = parse_key(text);
        if (!typed)
            dialogs().critical(row, "Invalid input", KeyDialog::problem(text));
        if (!row)
            return;
    }
    steps->run(
        "Setting the key of SPI " + QString::number(port + 1),
        [set = cbs.set_key, ask = cbs.is_key_set, port, k = *typed]() -> std::optional<bool> {
            // The key is set first and the state then asked of the device, so the box shows what
            // the device reports and not what was typed. A failed call gives no state.
            if (!set || !ask || !set(port, k))
                return std::nullopt;
            return ask(port);
        },
        [this, port](std::optional<bool> set) { show_key_state(port, set); });
}

// Works like set_key without the dialog: the state is asked again after clearing. Ports count from
// 0 here and from 1 in the text, so port 0 reads "SPI 1".
void wbms_spi_settings::clear_key(std::uint8_t port)
{
    steps->run(
        "Clearing the key of SPI " + QString::number(port + 1),
        [clear = cbs.clear_key, ask = cbs.is_key_set, port]() -> std::optional<bool> {
            if (!clear || !ask || !clear(port))
                return std::nullopt;
            return ask(port);
        },
        [this, port](std::optional<bool> set) { show_key_state(port, set); });
}

void wbms_spi_settings::show_key_state(std::uint8_t port, std::optional<bool> set)
{
    // An empty state means unknown, not unencrypted, so the box keeps what it last showed.
    if (set && encryption[port].encrypted != nullptr)
        encryption[port].encrypted->setChecked(*set);
}

} // namespace zar::zel
