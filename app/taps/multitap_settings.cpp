/*
 * Builds a page on which pairs of ports are joined into taps, each stored as flags and a port_dest
 * in the values of both ports. Ports are registered with add_port, then the possible pairs with
 * add_tap. refresh works out from the stored values which taps are active, while create_tap and
 * remove_tap change values and rows together. taps_ owns the entries, shown_ lists the pairs that
 * have a row, and in_use_ holds the port names that the selectors grey out. Pairs are keyed with
 * their names in sorted order, so both orders find the same tap.
 */
#include "app/taps/multitap_settings.hpp"

#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <set>

namespace zar::zel {
namespace {

const char* const in_use_suffix = " (in use)";
const char* const bridge_mode = "Bridge";
const char* const tap_mode = "Tap";
const char* const choose_port_text = "Choose a port";
// The five flags both ports of a tap share.
const char* const shared_tap_flags[] = {"disable_tap", "cut_through", "snf_tap", "tc10_fwd", "tx_receipts"};

// One active tap's line, underlined in the palette's mid colour.
class tap_row : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().mid().color());
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

// The unit for margins, spacing and widths, so the layout follows the application's font.
int text_height()
{
    return QFontMetrics(QApplication::font()).height();
}

QLabel* tap_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(label_font(false));
    return label;
}

QGroupBox* tap_group(const char* title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setFont(title_font());
    return group;
}

// Without the blocker, setting a box from code would call the handlers that write flags. A null
// box is ignored.
void set_checked_quietly(QCheckBox* box, bool on)
{
    if (box == nullptr)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

} // namespace

multitap_settings::multitap_settings(const std::string& label) : tap_section(label, value_type::none, nullptr) {}

multitap_settings::~multitap_settings() = default;

// Null flags and a name already present are ignored, so the first registration stands. The entry
// sits behind a unique_ptr, which keeps its address fixed for the taps that point to it.
multitap_settings& multitap_settings::add_port(const std::string& name, core::value* flags)
{
    if (flags != nullptr && ports_.find(name) == ports_.end())
        ports_.emplace(name, std::make_unique<port_entry>(port_entry{name, flags, {}}));
    return *this;
}

// Both ports must have been added before, or the tap is dropped. first and first_dest belong
// together in the order the caller gave; only the key is sorted.
multitap_settings& multitap_settings::add_tap(const std::string& first, const std::string& second, int first_dest,
                                              int second_dest, int options)
{
    port_entry* a = find_port(first);
    port_entry* b = find_port(second);
    if (a == nullptr || b == nullptr)
        return *this;
    const name_pair key = ordered(first, second);
    if (taps_.find(key) == taps_.end())
        taps_.emplace(key, std::make_unique<tap_entry>(tap_entry{a, b, first_dest, second_dest, options}));
    // Each port becomes a choice for Port 2 once the other is picked as Port 1.
    a->partners.push_back(second);
    b->partners.push_back(first);
    return *this;
}

multitap_settings::port_entry* multitap_settings::find_port(const std::string& name)
{
    const auto found = ports_.find(name);
    return found == ports_.end() ? nullptr : found->second.get();
}

multitap_settings::tap_entry* multitap_settings::find_tap(const std::string& a, const std::string& b)
{
    const auto found = taps_.find(ordered(a, b));
    return found == taps_.end() ? nullptr : found->second.get();
}

// The names are compared as text, so "b", "a" and "a", "b" both give {"a", "b"}.
multitap_settings::name_pair multitap_settings::ordered(const std::string& a, const std::string& b)
{
    return a < b ? name_pair{a, b} : name_pair{b, a};
}

QWidget* multitap_settings::init_ui(QWidget* parent)
{
    // The tap entries outlive a page, so pointers to rows of an earlier one are dropped before new
    // widgets are made. The new page starts without rows; refresh adds them.
    forget_rows();
    const int h = text_height();
    auto* made = new settings_page(this, parent);

    margined_page::section* add_slot = made->add_section();
    QGroupBox* add_group = tap_group("Add a Tap", add_slot);
    auto* add_line = new QHBoxLayout(add_group);
    add_line->setSpacing(h / 2);
    first_port = new combo_box(add_group);
    second_port = new combo_box(add_group);
    for (combo_box* box : {first_port, second_port}) {
        box->setMaximumWidth(10 * h);
        // Nothing is chosen until the user picks a port: the box asks for one instead of showing blank.
        box->setPlaceholderText(choose_port_text);
    }
    create_button = new QPushButton("Create Tap", add_group);
    add_line->addWidget(tap_label("Port 1:", add_group));
    add_line->addWidget(first_port);
    add_line->addWidget(tap_label("Port 2:", add_group));
    add_line->addWidget(second_port);
    add_line->addWidget(create_button);
    add_line->addStretch();
    add_slot->set_form(add_group);

    margined_page::section* active_slot = made->add_section();
    QGroupBox* active_group = tap_group("Active Taps", active_slot);
    auto* active_column = new QVBoxLayout(active_group);
    rows_ = new QWidget(active_group);
    rows_layout_ = new QVBoxLayout(rows_);
    rows_layout_->setContentsMargins(0, 0, 0, 0);
    rows_layout_->setSpacing(0);
    active_column->addWidget(rows_);
    active_slot->set_form(active_group);

    QObject::connect(first_port, &QComboBox::currentIndexChanged, first_port,
                     [this](int index) { on_first_port_changed(index); });
    QObject::connect(second_port, &QComboBox::currentIndexChanged, second_port, [this](int index) {
        // An index of -1 means that the choice was cleared, not that a port was picked.
        if (index >= 0)
            create_button->setEnabled(true);
    });
    QObject::connect(create_button, &QPushButton::clicked, create_button, [this] { create_tap(); });
    // Comes last because it uses both selectors and the button.
    reset_tap_selectors();
    return made;
}

// Forgets the row widgets without deleting them, since they belong to the page they were built in.
// The stored flags are not touched.
void multitap_settings::forget_rows()
{
    for (auto& [pair, tap] : taps_) {
        tap->row = nullptr;
        tap->mode = nullptr;
        tap->cut_through = tap->show_tx = tap->tc10_forward = nullptr;
    }
    shown_.clear();
    in_use_.clear();
}

// Compares the taps that the stored values call active with the rows on show. With rows A and B
// and active taps B and C, A loses its row, B is reloaded in place and C gets a new row at the
// end. in_use_ is rebuilt even when no page has been built yet.
void multitap_settings::refresh()
{
    group_settings::refresh();
    in_use_.clear();
    std::set<name_pair> found;
    for (const auto& [pair, tap] : taps_) {
        if (is_active(*tap)) {
            found.insert(pair);
            in_use_.insert(pair.first);
            in_use_.insert(pair.second);
        }
    }
    if (rows_layout_ == nullptr)
        return;
    std::vector<name_pair> still_shown;
    for (const name_pair& pair : shown_) {
        tap_entry& tap = *taps_.at(pair);
        // Erasing takes a pair that already has a row out of found, so what is left for the loop
        // below are the taps that need a new one.
        if (found.erase(pair) > 0) {
            load_tap_row(tap);
            still_shown.push_back(pair);
        } else {
            remove_tap_row(tap);
        }
    }
    shown_ = std::move(still_shown);
    for (const name_pair& pair : found) {
        tap_entry& tap = *taps_.at(pair);
        build_tap_row(tap);
        load_tap_row(tap);
        shown_.push_back(pair);
    }
    reset_tap_selectors();
}

// Reads the first port only, because set_flag writes the shared flags to both. The tap needs one
// of the three mode flags and a port_dest equal to its own first_dest, which tells apart taps that
// have the same first port. The sign is tested before the cast, as -1 would turn into a huge
// unsigned number.
bool multitap_settings::is_active(const tap_entry& tap) const
{
    const core::value* flags = tap.first->flags;
    const bool tapped =
        flag_at(flags, {"disable_tap"}) || flag_at(flags, {"snf_tap"}) || flag_at(flags, {"cut_through"});
    const std::optional<std::uint64_t> dest = read_number(flags, {"port_dest"});
    return tapped && dest.has_value() && tap.first_dest >= 0 && *dest == static_cast<std::uint64_t>(tap.first_dest);
}

void multitap_settings::fill_port_list(combo_box* box, const std::vector<std::string>& names) const
{
    box->clear();
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    for (const std::string& name : names) {
        const bool used = in_use_.count(name) > 0;
        // Ports are later looked up by the text of the chosen item. The suffix would spoil that
        // lookup, but an item that carries it is disabled in the model.
        box->addItem(QString::fromStdString(used ? name + in_use_suffix : name));
        if (used && model != nullptr)
            model->item(box->count() - 1)->setEnabled(false);
    }
    // Adding the first item to an empty combo box selects it, so the choice is cleared again to
    // show the placeholder.
    box->setCurrentIndex(-1);
}

// Puts the selectors back to their first step: Port 1 can be chosen, Port 2 is empty and the
// button is off. Signals are blocked so that refilling does not set off the handlers. Before the
// page is built there is nothing to reset.
void multitap_settings::reset_tap_selectors()
{
    if (first_port == nullptr)
        return;
    const QSignalBlocker quiet_first(first_port);
    const QSignalBlocker quiet_second(second_port);
    std::vector<std::string> names;
    for (const auto& [name, port] : ports_)
        names.push_back(name);
    fill_port_list(first_port, names);
    second_port->clear();
    second_port->setEnabled(false);
    create_button->setEnabled(false);
}

// Offers just the registered partners of the chosen port. Refilling the second list drops any
// earlier choice there, so the button goes off until a new one is made.
void multitap_settings::on_first_port_changed(int index)
{
    if (index < 0)
        return;
    {
        const QSignalBlocker quiet(second_port);
        second_port->setEnabled(true);
        const port_entry* port = find_port(first_port->currentText().toStdString());
        fill_port_list(second_port, port != nullptr ? port->partners : std::vector<std::string>{});
    }
    create_button->setEnabled(false);
}

// The flags are written before the row is loaded, because load_tap_row reads its state from them.
// Likewise the ports go into in_use_ before the selectors are refilled. An unknown pair, or one
// that already has a row, changes nothing.
void multitap_settings::create_tap()
{
    tap_entry* tap = find_tap(first_port->currentText().toStdString(), second_port->currentText().toStdString());
    if (tap == nullptr)
        return;
    const name_pair pair = ordered(tap->first->name, tap->second->name);
    if (std::find(shown_.begin(), shown_.end(), pair) != shown_.end())
        return;
    set_tap_active(*tap, true);
    build_tap_row(*tap);
    load_tap_row(*tap);
    in_use_.insert(pair.first);
    in_use_.insert(pair.second);
    shown_.push_back(pair);
    reset_tap_selectors();
}

// Writes all five shared flags, so nothing is left over from an earlier use: a new tap starts with
// snf_tap alone, and a removed one has none. Destinations 5 and 4 are stored as 5 in the first
// port and 4 in the second; on removal, or for a destination that is not positive, 0 is stored.
void multitap_settings::set_tap_active(tap_entry& tap, bool active)
{
    for (const char* flag : shared_tap_flags)
        set_flag(tap, flag, active && std::string(flag) == "snf_tap");
    const auto dest = [active](int d) { return std::uint64_t{active && d > 0 ? static_cast<std::uint64_t>(d) : 0u}; };
    store_at(tap.first->flags, {"port_dest"}, dest(tap.first_dest));
    store_at(tap.second->flags, {"port_dest"}, dest(tap.second_dest));
}

// Both ports get the same value, which is why is_active and load_tap_row can read the first port
// alone.
void multitap_settings::set_flag(tap_entry& tap, const char* flag, bool on)
{
    store_at(tap.first->flags, {flag}, on);
    store_at(tap.second->flags, {flag}, on);
}

// Makes and connects the widgets of a row but leaves their state to load_tap_row, which must
// follow. The handlers keep a reference to tap, which stays valid because taps_ holds each entry
// behind a unique_ptr. Each connection has its own widget as context, so it ends with the row.
void multitap_settings::build_tap_row(tap_entry& tap)
{
    const int h = text_height();
    auto* row = new tap_row(rows_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(h / 2, h / 3, h / 2, h / 3);
    line->setSpacing(h / 2);
    line->addWidget(tap_label(QString::fromStdString(tap.first->name), row));
    line->addWidget(tap_label(QString::fromStdString(tap.second->name), row));

    QStringList modes;
    if ((tap.options & offers_bridge) != 0)
        modes << bridge_mode;
    modes << tap_mode;
    // The modes are passed in before the signal is connected, so filling the box writes no flags.
    tap.mode = new combo_box(modes, row);
    line->addWidget(tap.mode);
    QObject::connect(tap.mode, &QComboBox::currentIndexChanged, tap.mode, [this, &tap](int index) {
        if (index >= 0)
            on_tap_mode_changed(tap);
    });

    tap.cut_through = new QCheckBox("Cut Through", row);
    tap.show_tx = new QCheckBox("Show TX", row);
    tap.tc10_forward = new QCheckBox("TC10 Forward", row);
    const std::pair<QCheckBox*, int> boxes[] = {
        {tap.cut_through, offers_cut_through}, {tap.show_tx, offers_show_tx}, {tap.tc10_forward, offers_tc10}};
    for (const auto& [box, bit] : boxes) {
        // An option that the tap does not offer is still shown, but disabled, and gets no handler
        // below.
        box->setEnabled((tap.options & bit) != 0);
        line->addWidget(box);
    }
    if ((tap.options & offers_cut_through) != 0) {
        QObject::connect(tap.cut_through, &QCheckBox::stateChanged, tap.cut_through,
                         [this, &tap](int state) { on_cut_through_changed(tap, state == Qt::Checked); });
    }
    if ((tap.options & offers_show_tx) != 0) {
        QObject::connect(tap.show_tx, &QCheckBox::stateChanged, tap.show_tx,
                         [&tap](int state) { set_flag(tap, "tx_receipts", state == Qt::Checked); });
    }
    if ((tap.options & offers_tc10) != 0) {
        QObject::connect(tap.tc10_forward, &QCheckBox::stateChanged, tap.tc10_forward,
                         [&tap](int state) { set_flag(tap, "tc10_fwd", state == Qt::Checked); });
    }

    auto* remove = new QPushButton("X", row);
    line->addWidget(remove);
    QObject::connect(remove, &QPushButton::clicked, remove, [this, &tap] { remove_tap(tap); });
    rows_layout_->addWidget(row);
    tap.row = row;
}

void multitap_settings::load_tap_row(tap_entry& tap)
{
    // The flags are read before any widget changes, and the widgets load quietly: showing a tap
    // writes nothing, so a stored cut-through or bridge tap stays as the device holds it.
    const core::value* flags = tap.first->flags;
    const bool bridge = flag_at(flags, {"disable_tap"});
    const bool cut = flag_at(flags, {"cut_through"});
    const bool tx = flag_at(flags, {"tx_receipts"});
    const bool tc10 = flag_at(flags, {"tc10_fwd"});
    const bool cut_usable = (tap.options & offers_cut_through) != 0;
    if (bridge) {
        // Without the Bridge entry in its list, the mode box is left as it is.
        if ((tap.options & offers_bridge) != 0) {
            const QSignalBlocker quiet(tap.mode);
            tap.mode->setCurrentText(bridge_mode);
            if (cut_usable) {
                set_checked_quietly(tap.cut_through, false);
                // Cut-through cannot be combined with bridge mode, so its box is cleared and
                // locked until the mode changes.
                tap.cut_through->setEnabled(false);
            }
        }
    } else {
        const QSignalBlocker quiet(tap.mode);
        tap.mode->setCurrentText(tap_mode);
        if (cut_usable) {
            tap.cut_through->setEnabled(true);
            set_checked_quietly(tap.cut_through, cut);
        }
    }
    // These two are loaded even when the tap does not offer them, so a disabled box still shows
    // the stored flag.
    set_checked_quietly(tap.show_tx, tx);
    set_checked_quietly(tap.tc10_forward, tc10);
}

// Bridge stores disable_tap and Tap stores snf_tap, so exactly one of the two is on afterwards.
// Cut-through starts off after each change of mode, and its box is cleared quietly, because its
// handler would otherwise write the flags a second time.
void multitap_settings::on_tap_mode_changed(tap_entry& tap)
{
    const bool bridge = tap.mode->currentText() == bridge_mode;
    set_flag(tap, "disable_tap", bridge);
    set_flag(tap, "cut_through", false);
    set_flag(tap, "snf_tap", !bridge);
    if ((tap.options & offers_cut_through) != 0) {
        set_checked_quietly(tap.cut_through, false);
        tap.cut_through->setEnabled(!bridge);
    }
}

// In tap mode cut_through and snf_tap are opposites, so each tick swaps them. In bridge mode both
// stay off, and nothing is written.
void multitap_settings::on_cut_through_changed(tap_entry& tap, bool checked)
{
    if (flag_at(tap.first->flags, {"disable_tap"}))
        return;
    set_flag(tap, "cut_through", checked);
    set_flag(tap, "snf_tap", !checked);
}

// Clears the stored flags and destinations first, so a later refresh does not find the tap active
// again. The selectors are refilled last, since they read in_use_.
void multitap_settings::remove_tap(tap_entry& tap)
{
    set_tap_active(tap, false);
    const name_pair pair = ordered(tap.first->name, tap.second->name);
    shown_.erase(std::remove(shown_.begin(), shown_.end(), pair), shown_.end());
    in_use_.erase(pair.first);
    in_use_.erase(pair.second);
    remove_tap_row(tap);
    reset_tap_selectors();
}

// Removes the widgets only and writes no flags. The row is hidden at once because its deletion
// waits for the event loop, and the pointers are cleared so that a second call does nothing.
void multitap_settings::remove_tap_row(tap_entry& tap)
{
    if (tap.row == nullptr)
        return;
    rows_layout_->removeWidget(tap.row);
    tap.row->hide();
    // The row's own "X" may be the caller.
    tap.row->deleteLater();
    tap.row = nullptr;
    tap.mode = nullptr;
    tap.cut_through = tap.show_tx = tap.tc10_forward = nullptr;
}

} // namespace zar::zel
