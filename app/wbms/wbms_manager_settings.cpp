/*
 * Shows what the managers on two SPI ports report about themselves and sends reset, erase and load
 * requests to a chosen one. A query runs through `steps`, from ask_manager to show_answer, which
 * fills the card's labels or shows a note in its place. Whether a card is hidden also steers the
 * queries: update_visibility asks a manager again when its card comes back. Ports are counted from
 * 0 in the code and from 1 in the texts.
 */
#include "app/wbms/wbms_manager_settings.hpp"

#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/row_parts.hpp"
#include "app/pages/settings_page.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/wbms/hex_octets.hpp"
#include "app/wbms/wbms_page.hpp"
#include "app/widgets/fonts.hpp"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace zar::zel {
namespace {

// What the labels show until the first answer. The order must match manager_texts, whose results
// replace these by index.
const std::array<const char*, 8> manager_label_starts = {
    "MAC: ",
    "PeerMAC: ",
    "Sensor Buffer Count: ",
    "Configuration Hash: ",
    "Dual Configuration: ",
    "Encryption Enabled: ",
    "Nonce: ",
    "Software Version: ",
};
const char* const manager_titles[2] = {"Manager on SPI 1", "Manager on SPI 2"};
// Keys of the two ports in the `spi_config` tree, indexed by port.
const char* const manager_ports[2] = {"port_a", "port_b"};

// Notes start hidden; update_visibility and show_answer decide when one is seen.
QLabel* manager_note(const QString& text, QWidget* parent)
{
    QLabel* made = row_parts::warning(text, parent);
    made->hide();
    return made;
}

QString manager_timeout_text(int port)
{
    return QString("Query request to Manager on SPI %1 timed out. This may be because the SPI mode on the device is "
                   "not Onboard, or the device may need to be power cycled.")
        .arg(port + 1);
}

QString manager_gone_text(int port)
{
    return QString("Query request to Manager on SPI %1 failed: the device is no longer connected.").arg(port + 1);
}

} // namespace

std::array<QString, 8> manager_texts(const manager_record& r)
{
    // The nonce is listed as decimal numbers with spaces between, unlike the addresses: bytes 10
    // and 255 read "10 255", not "0A:FF".
    QStringList nonce;
    for (std::uint8_t byte : r.nonce)
        nonce.append(QString::number(byte));
    const auto yes_no = [](bool on) { return QString(on ? "True" : "False"); };
    return {
        "MAC: " + hex_octets(r.mac),
        "PeerMAC: " + hex_octets(r.peer_mac),
        "Sensor Buffer Count: " + QString::number(r.sensor_buffer_count),
        "Configuration Hash: " + QString::number(r.configuration_hash),
        "Dual Configuration: " + yes_no(r.dual_configuration),
        "Encryption Enabled: " + yes_no(r.encryption_enabled),
        "Nonce: " + nonce.join(' '),
        QString("Software Version: %1.%2.%3.%4")
            .arg(r.software_version[0])
            .arg(r.software_version[1])
            .arg(r.software_version[2])
            .arg(r.software_version[3]),
    };
}

// `spi_config` is kept as a plain pointer and read at each visibility check, so it must outlive
// this object.
wbms_manager_settings::wbms_manager_settings(const std::string& label, query_call query, port_call reset,
                                             port_call erase, load_call load, core::value* spi_config)
    : group_settings(label, value_type::none, nullptr), query(std::move(query)), reset(std::move(reset)),
      erase(std::move(erase)), load(std::move(load)), spi_config(spi_config)
{}

QWidget* wbms_manager_settings::init_ui(QWidget* parent)
{
    const wbms_page made = make_wbms_page(this, parent);
    page_widget = made.page;
    steps = made.steps;
    // Until build_load_form has made the new selector, update_visibility must return early and not
    // use one from a former page.
    target = nullptr;
    // Queries still queued when a former page went were dropped with it and never lowered their
    // flags; left set, these would block each query of the new page.
    asking_[0] = asking_[1] = false;

    auto* info = new generic_form("Manager Info", made.card);
    auto* row = new QWidget(info);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Each port puts its card and both notes into the same row, and the hidden ones take no room.
    for (std::uint8_t port : {std::uint8_t{0}, std::uint8_t{1}}) {
        build_card(port, row);
        hidden_notes[port] =
            manager_note(QString("Manager on SPI %1 hidden because SPI switch is External.").arg(port + 1), row);
        timeout_notes[port] = manager_note(manager_timeout_text(port), row);
        line->addWidget(managers[port].card);
        line->addWidget(hidden_notes[port]);
        line->addWidget(timeout_notes[port]);
    }
    info->add_row()->set_widget(row);
    copy_button = new QPushButton("Copy Manager Info", info);
    info->add_row()->set_widget(copy_button);
    QObject::connect(copy_button, &QPushButton::clicked, copy_button,
                     [this] { QGuiApplication::clipboard()->setText(report(), QClipboard::Clipboard); });
    made.card->add_row()->set_widget(info);

    // Both managers are asked at first, even one whose switch is External; show_answer then keeps
    // that card hidden. Should update_visibility ask again while the form below is built, asking_
    // drops the repeat.
    managers[0].refresh();
    managers[1].refresh();
    made.card->add_row()->set_widget(build_load_form(made.card));
    return made.page;
}

void wbms_manager_settings::build_card(std::uint8_t port, QWidget* parent)
{
    // Refers to an element of the member array, not to a local, so the click handler below can
    // keep using it after this function returns.
    manager_info& m = managers[port];
    m.card = new generic_form(manager_titles[port], parent);
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
        // The texts come from the device: never markup.
        m.labels[i] = row_parts::label(manager_label_starts[i], label_font(false), m.card);
        m.card->add_row()->set_widget(m.labels[i]);
    }
    m.refresh_button = new QPushButton("Refresh Manager Info", m.card);
    m.card->add_row()->set_widget(m.refresh_button);
    m.refresh = [this, port] { ask_manager(port); };
    QObject::connect(m.refresh_button, &QPushButton::clicked, m.card, [&m] { m.refresh(); });
}

QWidget* wbms_manager_settings::build_load_form(QWidget* parent)
{
    auto* made = new generic_form("Load Configuration File", parent);

    auto* target_row = new QWidget(made);
    auto* target_line = new QHBoxLayout(target_row);
    target_line->addWidget(row_parts::label("Target Manager", label_font(false), target_row));
    target = new QComboBox(target_row);
    target->addItems({manager_titles[0], manager_titles[1]});
    reset_button = new QPushButton("Reset Manager", target_row);
    erase_button = new QPushButton("Erase Configuration", target_row);
    target_line->addWidget(target);
    target_line->addWidget(reset_button);
    target_line->addWidget(erase_button);
    target_line->addStretch();
    made->add_row()->set_widget(target_row);

    auto* file_row = new QWidget(made);
    auto* file_line = new QHBoxLayout(file_row);
    file_line->addWidget(row_parts::label("Configuration File", label_font(false), file_row));
    file_edit = new QLineEdit(file_row);
    browse_button = new QPushButton("Browse", file_row);
    file_line->addWidget(file_edit);
    file_line->addWidget(browse_button);
    made->add_row()->set_widget(file_row);

    load_button = new QPushButton("Load File", made);
    made->add_row()->set_widget(load_button);

    // The port is taken at the click, because the selection may change while the step waits. The
    // card is refreshed whether or not the reset succeeded, and that query is queued behind steps
    // already waiting.
    QObject::connect(reset_button, &QPushButton::clicked, made, [this] {
        const std::uint8_t port = target_port();
        steps->run(
            "Resetting the manager on SPI " + QString::number(port + 1),
            [call = reset, port] { return call && call(port); }, [this, port](bool) { managers[port].refresh(); });
    });
    QObject::connect(erase_button, &QPushButton::clicked, made, [this] {
        const std::uint8_t port = target_port();
        steps->run(
            "Erasing the configuration of SPI " + QString::number(port + 1),
            [call = erase, port] { return call && call(port); }, [](bool) {});
    });
    QObject::connect(browse_button, &QPushButton::clicked, made, [this] {
        // The dialog runs an event loop in which the device, and this page with its field, may go.
        const QPointer<QLineEdit> field = file_edit;
        const QString chosen = dialogs().open_file_name(page_widget, "Open Configuration File", QString(),
                                                        "Configuration File (*.cfg);;All files (*)");
        if (field && !chosen.isEmpty())
            field->setText(chosen);
    });
    QObject::connect(load_button, &QPushButton::clicked, made, [this] {
        const std::uint8_t port = target_port();
        // The path is read from the field here, since the work runs off the GUI thread and must
        // not touch widgets. It is passed on as typed, whether or not it came from the dialog.
        steps->run(
            "Loading the configuration of SPI " + QString::number(port + 1),
            [call = load, port, file = file_edit->text()] { return call && call(port, file); }, [](bool) {});
    });
    // The first call that takes effect, now that `target` is set: it removes External ports from
    // the selector and hides their cards.
    update_visibility();
    return made;
}

// Allows one outstanding query for each port; further requests are dropped, not queued, until the
// answer arrives.
void wbms_manager_settings::ask_manager(std::uint8_t port)
{
    if (steps == nullptr || asking_[port])
        return;
    asking_[port] = true;
    // An empty query function yields an answer without a record, which is shown as a timeout.
    steps->run(
        "Asking the manager on SPI " + QString::number(port + 1),
        [call = query, port] { return call ? call(port) : manager_answer{}; },
        [this, port](const manager_answer& answer) {
            // Lowered for failed answers too, or this port could not be asked again.
            asking_[port] = false;
            show_answer(port, answer);
        });
}

void wbms_manager_settings::show_answer(std::uint8_t port, const manager_answer& answer)
{
    // The switch changed while the manager was asked: the card stays hidden.
    if (is_external(manager_ports[port])) {
        update_visibility();
        return;
    }
    manager_info& m = managers[port];
    hidden_notes[port]->hide();
    // The card is shown before update_visibility runs below. Were it still hidden there, it would
    // count as coming back, and each answer would set off another query.
    m.card->setVisible(answer.record.has_value());
    // The same note serves both reasons, so its text is set anew for each answer.
    timeout_notes[port]->setText(answer.device_gone ? manager_gone_text(port) : manager_timeout_text(port));
    timeout_notes[port]->setVisible(!answer.record);
    // Must return before update_visibility, which would hide the note just shown, bring the card
    // back and query again, so a silent manager would be asked without end.
    if (!answer.record)
        return;
    // This also looks at the other port: if its card was hidden by a timeout, it is shown and that
    // manager is asked again.
    update_visibility();
    const std::array<QString, 8> texts = manager_texts(*answer.record);
    for (std::size_t i = 0; i < texts.size(); ++i)
        m.labels[i]->setText(texts[i]);
}

// Asks a manager only if its card was hidden and may now be shown; cards already on show keep
// their texts.
void wbms_manager_settings::refresh()
{
    group_settings::refresh();
    update_visibility();
}

// Only this exact label counts as External. A missing setting or one that is no string leaves the
// manager reachable.
bool wbms_manager_settings::is_external(const char* port) const
{
    const core::value* shown = find_path(spi_config, {port, "config", "onboard_external"});
    return shown != nullptr && shown->is_string() && shown->get_string() == "External (isoSPI)";
}

void wbms_manager_settings::update_visibility()
{
    if (target == nullptr)
        return;
    bool external[2] = {};
    for (std::uint8_t port : {std::uint8_t{0}, std::uint8_t{1}}) {
        external[port] = is_external(manager_ports[port]);
        manager_info& m = managers[port];
        timeout_notes[port]->hide();
        if (external[port]) {
            m.card->hide();
            hidden_notes[port]->show();
            continue;
        }
        // Has to be read before show() changes it. It makes a switch from External back to Onboard
        // ask the manager once, while a card already showing is not queried.
        const bool was_hidden = m.card->isHidden();
        m.card->show();
        hidden_notes[port]->hide();
        if (was_hidden)
            m.refresh();
    }
    // A card refresh rebuilds the list too: the manager the user chose stays chosen while it is listed.
    const QString chosen = target->currentText();
    target->clear();
    for (std::uint8_t port : {std::uint8_t{0}, std::uint8_t{1}}) {
        if (!external[port])
            target->addItem(manager_titles[port]);
    }
    // findText gives -1 when the chosen manager is no longer listed, and max turns that into the
    // first entry. If "Manager on SPI 2" was chosen and SPI 1 becomes External, it is found at
    // index 0 and stays chosen.
    target->setCurrentIndex(std::max(0, target->findText(chosen)));
    // Enabled again as soon as one manager can be reached.
    page_widget->setEnabled(!external[0] || !external[1]);
}

// Goes by the title and not by the index, because External ports are missing from the selector:
// with SPI 1 External, "Manager on SPI 2" sits at index 0 but is port 1. An empty selector gives
// 0.
std::uint8_t wbms_manager_settings::target_port() const
{
    return target->currentText() == manager_titles[1] ? 1 : 0;
}

QString wbms_manager_settings::report() const
{
    QStringList blocks;
    for (const manager_info& m : managers) {
        // A card hidden by an External switch or a timeout is left out, so the report is empty
        // when no card is shown. One still waiting for its first answer adds just its label
        // starts.
        if (m.card == nullptr || m.card->isHidden())
            continue;
        QStringList lines;
        for (const QLabel* label : m.labels)
            lines.append(label->text());
        blocks.append(m.card->title() + "\n\n" + lines.join('\n'));
    }
    return blocks.join("\n\n");
}

} // namespace zar::zel
