/*
 * Shows the ports of several switches as tables of check boxes and combo boxes, one tab per
 * switch, over parallel arrays in one record. Ports are listed with add_port first, since init_ui
 * builds the tabs from that list and leaves the widget pointers in its rows. From then on refresh
 * carries stored values into the widgets with their signals blocked, and the handlers connected in
 * add_cells carry edits back. Both directions look the elements up by port index and first ask
 * present() whether they exist.
 */
#include "app/sections/tesknorrel_switch.hpp"

#include "app/editor/value_path.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/value/value_conversions.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstddef>

namespace zar::zel {
namespace {

const QStringList switch_columns = {"Port", "Enable Phy", "Phy Mode", "Speed", "Q2112 Mode"};
// These texts are what the record stores, not just labels: a changed spelling would no longer
// match values already stored. The same holds for the speeds and the Q2112 modes.
const QStringList phy_modes = {"Auto", "Master", "Slave"};
const QStringList slow_speeds = {"100Mbps", "1000Mbps"};
const QStringList all_speeds = {"100Mbps", "1000Mbps", "10000Mbps", "Auto"};
const QStringList q2112_modes = {"IEEE", "Legacy"};
// A port whose PHY is no Q2112 has no such mode.
const QString no_q2112_text = "n/a";

// Column numbers, in the order of the headings in switch_columns; the two must change together.
enum switch_column { port_column, enable_column, mode_column, speed_column, legacy_column };

QTableWidgetItem* fixed_item(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // A table item is editable by default, so the flag has to be taken away.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A box that already holds its items, so filling it writes nothing.
combo_box* add_choice(QTableWidget* table, int row, int column, const QStringList& items)
{
    auto* box = new combo_box(items, table);
    // The table takes ownership of the box and deletes it with the cell.
    table->setCellWidget(row, column, box);
    return box;
}

} // namespace

tesknorrel_switch::tesknorrel_switch(const std::string& label, core::value* switch_settings)
    : group_settings(label, value_type::object, switch_settings)
{}

tesknorrel_switch& tesknorrel_switch::add_port(const QString& port, const QString& switch_name, int index, int kind)
{
    // The first port of a switch creates its entry, and so its tab.
    switches[switch_name].push_back(port_row{index, port, kind});
    return *this;
}

QWidget* tesknorrel_switch::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* box = new QGroupBox(QString::fromStdString(id), slot);
    box->setFont(title_font());
    auto* column = new QVBoxLayout(box);
    tabs = new QTabWidget(box);
    column->addWidget(tabs);
    // Bound by reference, because add_cells stores the widget pointers in these very rows for
    // refresh to use; a copy would leave the members null.
    for (auto& [name, ports] : switches)
        tabs->addTab(make_table(ports, tabs), name);
    slot->set_form(box);
    return made;
}

QTableWidget* tesknorrel_switch::make_table(std::vector<port_row>& ports, QWidget* parent)
{
    auto* table = new QTableWidget(0, static_cast<int>(switch_columns.size()), parent);
    table->setHorizontalHeaderLabels(switch_columns);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setEnabled(false);
    table->setFont(label_font(false));
    for (port_row& port : ports) {
        const int row = table->rowCount();
        table->insertRow(row);
        add_cells(table, row, port);
    }
    // Columns follow their contents, and with the vertical scroll bar off the table asks for the
    // height of its rows instead of scrolling.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

void tesknorrel_switch::add_cells(QTableWidget* table, int row, port_row& port)
{
    // The handlers capture this copy rather than the row, whose address changes when its vector
    // grows.
    const int index = port.index;
    table->setItem(row, port_column, fixed_item(port.name));

    port.enable = new QCheckBox(table);
    table->setCellWidget(row, enable_column, port.enable);
    // The kind is a bit mask: 2 gives four speeds and a Q2112 box, 3 gives four speeds and "n/a",
    // 0 gives two speeds and a Q2112 box.
    const bool with_legacy = (port.kind & no_q2112_mode) == 0;
    // Presence is asked again at each edit, as element() would give null for a missing element.
    // One missing element stops the writes of the port's other cells too.
    QObject::connect(port.enable, &QCheckBox::stateChanged, port.enable, [this, index, with_legacy](int state) {
        if (present(index, with_legacy))
            *element("phy_enable", index) = state == Qt::Checked;
    });

    // Each choice writes its text into its array element; the boxes are filled before they are
    // connected, and refresh blocks their signals, so only a user's choice writes.
    const auto connect_text = [this, index, with_legacy](combo_box* box, const char* member) {
        QObject::connect(box, &QComboBox::currentTextChanged, box,
                         [this, index, with_legacy, member](const QString& text) {
                             if (present(index, with_legacy))
                                 *element(member, index) = text.toStdString();
                         });
    };
    port.mode = add_choice(table, row, mode_column, phy_modes);
    connect_text(port.mode, "phy_mode");
    port.speed = add_choice(table, row, speed_column, (port.kind & fast_speeds) != 0 ? all_speeds : slow_speeds);
    connect_text(port.speed, "phy_speed");
    if (with_legacy) {
        port.legacy = add_choice(table, row, legacy_column, q2112_modes);
        connect_text(port.legacy, "legacy_mode");
    } else {
        // Said, not left blank: a blank reads as a setting that failed to show.
        QTableWidgetItem* none = fixed_item(no_q2112_text);
        none->setFlags(none->flags() & ~Qt::ItemIsEnabled);
        table->setItem(row, legacy_column, none);
    }
    // A cell without an item of its own can be edited by typing, even under a widget, so those
    // cells get an empty fixed item. The "n/a" item has text and is kept.
    for (int column = enable_column; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr || item->text().isEmpty())
            table->setItem(row, column, fixed_item(QString()));
    }
}

void tesknorrel_switch::refresh()
{
    for (auto& [name, ports] : switches) {
        for (port_row& port : ports)
            show_port(port);
    }
}

void tesknorrel_switch::show_port(port_row& port)
{
    // The widgets are null until init_ui has built the tables, so an earlier refresh has nothing
    // to show.
    if (port.enable == nullptr)
        return;
    const int index = port.index;
    // The row has a legacy box exactly when its kind allows the mode, so the pointer stands in for
    // the kind bit.
    const bool shown = present(index, port.legacy != nullptr);
    for (QWidget* cell : {static_cast<QWidget*>(port.enable), static_cast<QWidget*>(port.mode),
                          static_cast<QWidget*>(port.speed), static_cast<QWidget*>(port.legacy)}) {
        if (cell != nullptr)
            cell->setEnabled(shown);
    }
    // Held to the end of the method, so neither setChecked below reaches the handler that writes
    // phy_enable.
    const QSignalBlocker loading(port.enable);
    if (!shown) {
        // A port beyond the arrays shows empty cells.
        port.enable->setChecked(false);
        for (combo_box* box : {port.mode, port.speed, port.legacy}) {
            if (box != nullptr) {
                const QSignalBlocker clearing(box);
                box->setCurrentIndex(-1);
            }
        }
        return;
    }
    // A stored value that does not convert to a bool shows as unchecked with a warning, and is not
    // overwritten.
    bool on = false;
    try {
        on = core::to_bool(*element("phy_enable", index));
    } catch (const core::value_conversion_exception&) {
        warn_wrong_kind("unchecked");
    }
    port.enable->setChecked(on);
    show_text(port.mode, "phy_mode", index);
    show_text(port.speed, "phy_speed", index);
    if (port.legacy != nullptr)
        show_text(port.legacy, "legacy_mode", index);
}

void tesknorrel_switch::show_text(combo_box* box, const char* member, int index)
{
    // Without the blocker, selecting the stored text would run the handler and write it straight
    // back.
    const QSignalBlocker loading(box);
    try {
        // A text the box does not offer leaves its selection.
        box->setCurrentText(QString::fromStdString(core::to_string(*element(member, index))));
    } catch (const core::value_conversion_exception&) {
        warn_wrong_kind("its selection unchanged");
    }
}

bool tesknorrel_switch::present(int index, bool with_legacy) const
{
    return element("phy_enable", index) != nullptr && element("phy_mode", index) != nullptr &&
           element("phy_speed", index) != nullptr && (!with_legacy || element("legacy_mode", index) != nullptr);
}

// The pointer leads into the array's own storage and is good only until the array changes size, so
// callers fetch it afresh and do not keep it.
core::value* tesknorrel_switch::element(const char* member, int index) const
{
    core::value* array = find_path(generic_setting::value.get(), {member});
    // A negative index is refused here, before the cast to size_t below would turn it into a huge
    // one.
    if (array == nullptr || !array->is_array() || index < 0)
        return nullptr;
    auto& elements = array->get_array();
    return static_cast<std::size_t>(index) < elements.size() ? &elements[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace zar::zel
