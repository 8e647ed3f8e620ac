/*
 * Shows the access list of one of two wireless networks and moves it between the device, a list
 * widget and a text file. The list widget is the only store of the entries: their text is turned
 * into bytes when it is checked for a write or an import. Device calls are queued on `steps` with
 * copies of what they need, and their results are applied on the GUI thread. A successful write
 * queues a fresh read, while a refused one leaves the list as the user had it. init_ui has to
 * build the header and the list before the first lock check and read are queued.
 */
#include "app/wbms/wbms_acl_settings.hpp"

#include "app/application/log_event.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/editor/mac_octets.hpp"
#include "app/editor/value_path.hpp"
#include "app/files/save_file.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/row_parts.hpp"
#include "app/pages/settings_page.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/wbms/hex_octets.hpp"
#include "app/wbms/mac_address_delegate.hpp"
#include "app/wbms/wbms_page.hpp"
#include "core/wbms/wil_requests.hpp"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace zar::zel {
namespace {

const char* const acl_file_filter = "ZAR ACL Text File (*.txt);;All files (*)";
// "Add MAC" appends this unchecked, so it is not written until the user checks it.
const char* const acl_default_entry = "64:F9:C0:00:00:00:00:00";
// 1,048,576 bytes; import_file ignores a larger file.
constexpr qint64 acl_file_limit = 1024 * 1024;
constexpr int acl_header_width = 250;
constexpr int acl_selector_padding = 30;
// The manager takes a moment to hold what was written before it is read back.
constexpr std::chrono::milliseconds acl_settle_time{100};

QPushButton* acl_button(const QString& text, const QString& tip, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    made->setToolTip(tip);
    return made;
}

} // namespace

// The two network trees are kept as plain pointers and read again whenever ports() or
// update_lock() runs, so they must outlive this object.
wbms_acl_settings::wbms_acl_settings(const std::string& label, core::value* wil_1, core::value* wil_2,
                                     refresh_call refresh_acl, update_call update_acl, std::function<bool()> is_locked)
    : group_settings(label, value_type::none, nullptr), wil_1(wil_1), wil_2(wil_2), refresh_acl(std::move(refresh_acl)),
      update_acl(std::move(update_acl)), is_locked(std::move(is_locked))
{}

QWidget* wbms_acl_settings::init_ui(QWidget* parent)
{
    const wbms_page made = make_wbms_page(this, parent);
    page_widget = made.page;
    steps = made.steps;
    build_header(made.card);
    lock_warning = row_parts::warning("Warning: Modification of ACL settings is disabled until wBMS Network Settings "
                                      "mode is the same in the application and on the device.",
                                      made.card);
    lock_warning->hide();
    made.card->add_row()->set_widget(lock_warning);
    read_failed = row_parts::warning("Failed to read the ACL from the device; see the log.", made.card);
    read_failed->hide();
    made.card->add_row()->set_widget(read_failed);
    write_failed = row_parts::warning(
        "Failed to write the ACL to the device; see the log. The list still holds what was to be written.", made.card);
    write_failed->hide();
    made.card->add_row()->set_widget(write_failed);
    made.card->add_row()->set_widget(build_list_form(made.card));

    update_lock();
    refresh_list();
    // These are connected here and not in build_header because the list does not exist yet when
    // the header is built. As the context object it ends the connections when the widget goes,
    // even if this object lives on.
    QObject::connect(refresh_button, &QPushButton::clicked, list, [this] { refresh_list(); });
    QObject::connect(update_button, &QPushButton::clicked, list, [this] { write_checked(); });
    QObject::connect(network, &QComboBox::currentTextChanged, list, [this] { refresh_list(); });
    return made.page;
}

// `card` must really be a card_styled_form, because the cast below is unchecked.
void wbms_acl_settings::build_header(QWidget* card)
{
    form_header* header = static_cast<card_styled_form*>(card)->add_header("");
    network = new QComboBox(header);
    network->addItems({"wBMS 1", "wBMS 2"});
    const QFontMetrics metrics(network->font());
    // Wide enough for the longer of the two names plus the padding, whatever the font.
    network->setMinimumWidth(std::max(metrics.horizontalAdvance("wBMS 1"), metrics.horizontalAdvance("wBMS 2")) +
                             acl_selector_padding);
    import_button = acl_button("Import ACL", "Load MAC addresses from a file.", header);
    export_button = acl_button("Export ACL", "Save all MAC addresses to a file.", header);
    refresh_button = acl_button("Refresh ACL", "Clear current MAC address list and load ACL MACs from device.", header);
    update_button = acl_button("Update ACL", "Write checked MAC addresses to device.", header);
    for (QWidget* w :
         std::initializer_list<QWidget*>{network, import_button, export_button, refresh_button, update_button}) {
        w->setMaximumSize(acl_header_width, row_parts::line_height);
        header->add_widget(w);
    }
    QObject::connect(import_button, &QPushButton::clicked, header, [this] { import_file(); });
    QObject::connect(export_button, &QPushButton::clicked, header, [this] { export_file(); });
}

QWidget* wbms_acl_settings::build_list_form(QWidget* parent)
{
    auto* made = new generic_form("MAC Address(es)", parent);
    auto* buttons = new QWidget(made);
    auto* line = new QHBoxLayout(buttons);
    add_button = acl_button("Add MAC", "Add an unchecked default MAC address to the list.", buttons);
    duplicate_button = acl_button("Duplicate MAC(s)", "Duplicate highlighted MAC addresses.", buttons);
    remove_button = acl_button("Remove MAC(s)", "Remove highlighted MAC addresses from list.", buttons);
    select_all_button = acl_button("Select All", "Highlight all MAC addresses", buttons);
    check_all_button = acl_button("Check All", "Check all MAC addresses", buttons);
    uncheck_all_button = acl_button("Uncheck All", "Uncheck all MAC addresses", buttons);
    for (QPushButton* b :
         {add_button, duplicate_button, remove_button, select_all_button, check_all_button, uncheck_all_button})
        line->addWidget(b);
    made->add_row()->set_widget(buttons);

    list = new QListWidget(made);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // setItemDelegate does not take ownership, so the list is also made the delegate's parent and
    // frees it.
    list->setItemDelegate(new mac_address_delegate(list));
    made->add_row()->set_widget(list);

    QObject::connect(add_button, &QPushButton::clicked, list, [this] { append(acl_default_entry, false); });
    QObject::connect(duplicate_button, &QPushButton::clicked, list, [this] { duplicate_selected(); });
    QObject::connect(remove_button, &QPushButton::clicked, list, [this] { remove_selected(); });
    QObject::connect(select_all_button, &QPushButton::clicked, list, [this] { list->selectAll(); });
    QObject::connect(check_all_button, &QPushButton::clicked, list, [this] { set_all_checked(true); });
    QObject::connect(uncheck_all_button, &QPushButton::clicked, list, [this] { set_all_checked(false); });
    return made;
}

// The list is not read again here, so entries the user has edited stay, unless update_lock has to
// move the selector back to the first network.
void wbms_acl_settings::refresh()
{
    group_settings::refresh();
    update_lock();
}

// Derives the byte from the selected network's flags: 0 without port B, 1 with port B alone, 2
// with both. With "wBMS 2" selected, using_port_b set and using_port_a clear, the result is 1;
// using_port_a alone still gives 0, as does a missing selector.
std::uint8_t wbms_acl_settings::ports() const
{
    if (network == nullptr || network->currentIndex() < 0 || network->currentIndex() > 1)
        return 0;
    core::value* wil = network->currentIndex() == 0 ? wil_1 : wil_2;
    if (!flag_of(find_path(wil, {"using_port_b"})))
        return 0;
    return flag_of(find_path(wil, {"using_port_a"})) ? 2 : 1;
}

// Without a selector, or with nothing selected in it, this falls back to the first network.
core::wil_instance wbms_acl_settings::instance() const
{
    return network != nullptr && network->currentIndex() == 1 ? core::wil_instance::wil_2 : core::wil_instance::wil_1;
}

void wbms_acl_settings::update_lock()
{
    if (network != nullptr) {
        const bool second_usable = flag_of(find_path(wil_2, {"using_port_b"}));
        // If the second network was showing, this changes the selector's text, and the connection
        // made in init_ui then reads the first network's list. At index 0 already, it does
        // nothing.
        if (!second_usable)
            network->setCurrentIndex(0);
        network->setEnabled(second_usable);
    }
    // There is no queue before init_ui, nor after the page's widget has gone and taken it along.
    if (steps == nullptr)
        return;
    // The check is copied into the work, which runs off the GUI thread and must not reach into the
    // page. An empty check counts as unlocked.
    steps->run(
        "Checking whether the ACL may be changed", [locked = is_locked] { return locked && locked(); },
        [this](bool locked) { apply_lock(locked); });
}

// Runs when the queued check has answered; until then the page keeps the state of the answer
// before.
void wbms_acl_settings::apply_lock(bool locked)
{
    page_widget->setEnabled(!locked);
    lock_warning->setVisible(locked);
}

void wbms_acl_settings::refresh_list()
{
    if (network == nullptr || steps == nullptr)
        return;
    // Each read takes a number, so an outdated answer can be told apart. If read 4 is still queued
    // when read 5 is asked for, answer 4 finds reads_ at 5 and is dropped, and only answer 5 fills
    // the list.
    const unsigned read = ++reads_;
    // Emptied at once, so that entries of the network shown before are not taken for those of the
    // new one while the read waits.
    list->clear();
    write_failed->hide();
    // ports() and instance() are evaluated here, on the GUI thread, so a later change of the
    // selector cannot redirect a read already queued. An empty refresh function is treated as a
    // failed read.
    steps->run(
        "Reading the ACL",
        [refresh = refresh_acl, ports = ports(), wil = instance()] {
            return refresh ? refresh(ports, wil) : std::nullopt;
        },
        [this, read](const std::optional<std::vector<mac>>& entries) {
            // A later read replaces this one's answer.
            if (read == reads_)
                show_list(entries);
        });
}

void wbms_acl_settings::show_list(const std::optional<std::vector<mac>>& entries)
{
    list->clear();
    // An empty access list is a successful read: it shows no rows and no warning, unlike a missing
    // answer.
    read_failed->setVisible(!entries);
    if (!entries)
        return;
    // Entries from the device start checked, so "Update ACL" without further edits writes the same
    // addresses back.
    for (const mac& address : *entries)
        append(hex_octets(address), true);
}

// Asks for exactly as many octets as `mac` holds, which is also what keeps the copy below within
// the array. "64:F9:C0:00:00:00:00:00" becomes 0x64, 0xF9, 0xC0 and five zero bytes.
std::optional<wbms_acl_settings::mac> wbms_acl_settings::parse_entry(const QString& text)
{
    mac made{};
    const auto octets = parse_mac_octets(text, made.size());
    if (!octets)
        return std::nullopt;
    std::copy(octets->begin(), octets->end(), made.begin());
    return made;
}

// Giving the item its list as parent adds it at the end at once. Nothing is compared with the rows
// already there, so duplicates are kept.
void wbms_acl_settings::append(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    // List items are not editable by default, and without this flag the delegate's editor would
    // not open.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    // Needed for unchecked entries too: an item that has never been given a check state shows no
    // box.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// All or nothing: the first checked entry that does not parse ends the collection, while unchecked
// ones may hold unfinished text. With no entry checked the result is an empty vector, not nothing,
// so write_checked goes on with an empty list.
std::optional<std::vector<wbms_acl_settings::mac>> wbms_acl_settings::checked_entries() const
{
    std::vector<mac> entries;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        const std::optional<mac> address = parse_entry(item->text());
        if (!address) {
            log_event("ACL entry " + item->text() + " is not a complete MAC address; nothing was written.",
                      core::event_level::error);
            return std::nullopt;
        }
        entries.push_back(*address);
    }
    return entries;
}

void wbms_acl_settings::write_checked()
{
    std::optional<std::vector<mac>> entries = checked_entries();
    if (!entries)
        return;
    // Tested before anything is queued, so a list that is too long never reaches the device.
    if (entries->size() > core::acl_slots) {
        dialogs().warning(list, "Update ACL",
                          QString("%1 MAC addresses are checked, and the ACL holds at most %2. Uncheck some and "
                                  "update again; nothing was written.")
                              .arg(entries->size())
                              .arg(core::acl_slots));
        return;
    }
    // A box runs an event loop in which the device, and this page with its list, may go.
    const QPointer<QListWidget> shown = list;
    // A failed read has emptied the list, so what is checked now was added since and does not show
    // what the device holds; the user has to confirm. isHidden() tells whether the warning itself
    // was hidden, even if the page is not on screen. `shown` is tested after the question because
    // the list may vanish while it is open.
    if (!read_failed->isHidden() &&
        (!confirm_continue(list, "The ACL could not be read from the device. Write the checked addresses anyway?") ||
         !shown))
        return;
    write_failed->hide();
    // `entries` is moved into the work and must not be used after this statement. The pause for
    // settling also runs there, so the GUI does not wait for it.
    steps->run(
        "Writing the ACL",
        [update = update_acl, ports = ports(), wil = instance(), entries = std::move(*entries)] {
            const bool written = update && update(ports, wil, entries);
            std::this_thread::sleep_for(acl_settle_time);
            return written;
        },
        // A write refused keeps the user's list: reading it again would drop what they added.
        [this](bool written) {
            // The queue still counts as running here, so the read is appended behind steps already
            // waiting and starts after this handler returns.
            if (written)
                refresh_list();
            else
                write_failed->show();
        });
}

// Copies go to the end unchecked, so they are not written until the user edits and checks them.
void wbms_acl_settings::duplicate_selected()
{
    QStringList texts;
    for (const QListWidgetItem* item : list->selectedItems())
        texts.append(item->text());
    for (const QString& text : texts)
        append(text, false);
}

void wbms_acl_settings::remove_selected()
{
    // Deleting an item also takes it out of its list. selectedItems() returns its own list of
    // pointers, so the loop is not disturbed by the rows going.
    qDeleteAll(list->selectedItems());
}

void wbms_acl_settings::set_all_checked(bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void wbms_acl_settings::import_file()
{
    const QPointer<QListWidget> shown = list;
    const QString path = dialogs().open_file_name(list, "Import Settings", QString(), acl_file_filter);
    const QFileInfo info(path);
    // A cancelled dialog gives an empty path. That, a path that is no regular file and an
    // oversized file all end the import without a message.
    if (!shown || path.isEmpty() || !info.isFile() || info.size() > acl_file_limit)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    // A line is taken only when "Update ACL" could write it.
    QStringList left_out;
    // Blank lines are counted too, so the numbers in the log match those a text editor shows,
    // starting at 1.
    for (int number = 1; !in.atEnd(); ++number) {
        QString line = in.readLine();
        // Addresses written with dashes are accepted: "64-F9-C0-00-00-00-00-00" is added with
        // colons.
        line.replace('-', ':');
        // Imported addresses join the entries already listed and stay unchecked, so importing
        // alone changes nothing that would be written.
        if (parse_entry(line))
            append(line, false);
        else if (!line.trimmed().isEmpty())
            left_out.append(QString::number(number));
    }
    if (!left_out.isEmpty())
        log_event("ACL import from " + path +
                      " left out the lines that are not complete MAC addresses: " + left_out.join(", ") + ".",
                  core::event_level::warning);
    // Counts the whole list, including what was there before the import. It only warns, because
    // the limit applies to checked entries and write_checked enforces it.
    if (static_cast<std::size_t>(list->count()) > core::acl_slots)
        dialogs().warning(list, "Import ACL",
                          QString("The list now holds %1 MAC addresses, and the ACL holds at most %2: check no "
                                  "more than %2 of them for \"Update ACL\".")
                              .arg(list->count())
                              .arg(core::acl_slots));
}

// Writes the text of each row as it stands, checked or not and complete or not. Check states are
// not saved, so a list that is exported and imported again comes back unchecked.
void wbms_acl_settings::export_file()
{
    const QPointer<QListWidget> shown = list;
    const QString path = dialogs().save_file_name(list, "Export Settings", QString(), acl_file_filter);
    if (!shown || path.isEmpty())
        return;
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    if (const auto failure = save_file(path, texts.join('\n').toUtf8(), QIODevice::Text))
        log_event("Failed to export ACL to " + path + ": " + *failure + ".", core::event_level::error);
}

} // namespace zar::zel
