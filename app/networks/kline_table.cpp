/*
 * Shows the leading elements of a step array as table rows and writes edited cells back into them.
 * The row count is the smallest of the stored count, the limit of 16 and the array's size. Plus
 * and minus move the stored count and never grow or shrink the array, while a default sequence
 * overwrites its leading elements. filling_ separates the two directions: while it is set, changes
 * to the items are the code's own and item_changed() ignores them.
 */
#include "app/networks/kline_table.hpp"

#include "app/editor/combo_box_delegate.hpp"
#include "app/editor/uint_validator_delegate.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/widgets/fonts.hpp"
#include "core/value/value_conversions.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zar::zel {
namespace {

constexpr std::size_t max_steps = 16;
constexpr int button_size = 20;
// Whole milliseconds that a 16-bit count of half milliseconds holds.
constexpr quint64 max_time_ms = 32767;
constexpr int time_column = 1;
constexpr int k_column = 2;
constexpr int l_column_index = 3;

const char* const high = "H";
const char* const low = "L";

// A missing field, a step that is no object or a value that does not convert reads as 0, which
// shows as 0 ms or as "L".
std::uint64_t member(const core::value& step, const char* name)
{
    const core::value* found = step.is_object() ? step.find(name) : nullptr;
    return found != nullptr && core::is_uint64_convertible(*found) ? core::to_uint64(*found) : 0;
}

// Writes only a field that the step already has; it adds none.
void store_step_field(core::value& step, const char* name, std::uint64_t number)
{
    if (core::value* found = step.is_object() ? step.find(name) : nullptr)
        *found = number;
}

// A row added by setRowCount() has no items yet, so one is made on first use. The model takes
// ownership of it.
QStandardItem* item_at(QStandardItemModel& model, int row, int column)
{
    QStandardItem* item = model.item(row, column);
    if (item == nullptr) {
        item = new QStandardItem;
        model.setItem(row, column, item);
    }
    return item;
}

QPushButton* square_button(const char* text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(button_size, button_size);
    return button;
}

} // namespace

core::number_range kline_table::count_range()
{
    return {0, max_steps};
}

core::number_range kline_table::time_range()
{
    // Counted in half milliseconds, so the upper end is 32767 * 2 = 65534.
    return {0, max_time_ms * 2};
}

// Without a step count the table counts in own_count_, starting at 0. That member is constructed
// after step_count, which is fine here because only its address is taken.
kline_table::kline_table(const std::string& id, core::value* init_table, core::value* step_count, bool l_column)
    : generic_setting(id, value_type::array, init_table), l_column(l_column),
      step_count(step_count != nullptr ? step_count : &own_count_), own_count_(std::uint64_t{0})
{}

QWidget* kline_table::init_ui(QWidget* parent)
{
    auto* card = new generic_form(parent);
    card->add_header("Init Table");
    auto* content = new QWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    make_table(content);
    column->addWidget(table);
    column->addWidget(button_bar(content));
    card->add_row()->set_widget(content);
    // Needs the model from make_table() and both buttons from button_bar(), so it comes after
    // them.
    refresh();
    return card;
}

void kline_table::refresh()
{
    // With a count of 20 and 6 stored steps, the count is cut to 16 and then to 6 rows.
    const std::size_t rows = std::min(shown_count(), stored_steps());
    // Without this, filling the cells would write back what they show: a stored K level of 5 shows
    // as "H" and would be stored as 1.
    filling_ = true;
    model->setRowCount(static_cast<int>(rows));
    for (int row = 0; row < static_cast<int>(rows); ++row)
        fill_row(row);
    filling_ = false;
    update_buttons();
}

QWidget* kline_table::button_bar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->addWidget(new QLabel("Default options: ", bar));
    auto* fast_init = new QPushButton("Fast Init", bar);
    auto* five_baud = new QPushButton("Five Baud", bar);
    layout->addWidget(fast_init);
    layout->addWidget(five_baud);
    layout->addStretch();
    auto* plus_button = square_button("+", bar);
    auto* minus_button = square_button("-", bar);
    layout->addWidget(plus_button);
    layout->addWidget(minus_button);
    plus = plus_button;
    minus = minus_button;
    // Times are in half milliseconds and the levels follow as K and L, so this is 25 ms low and
    // then 25 ms high on both lines.
    QObject::connect(fast_init, &QPushButton::clicked, bar, [this] { load_sequence({{50, 0, 0}, {50, 1, 1}}); });
    QObject::connect(five_baud, &QPushButton::clicked, bar, [this] {
        // In milliseconds: 200 low, 400 high, 400 low, 400 high, 400 low and 100 high, 1900 in
        // all.
        load_sequence({{400, 0, 0}, {800, 1, 1}, {800, 0, 0}, {800, 1, 1}, {800, 0, 0}, {200, 1, 1}});
    });
    QObject::connect(plus_button, &QPushButton::clicked, bar, [this] { add_row(); });
    QObject::connect(minus_button, &QPushButton::clicked, bar, [this] { remove_row(); });
    return bar;
}

void kline_table::make_table(QWidget* parent)
{
    table = new QTableView(parent);
    // Column 3 exists only with an L line, so each use of l_column_index is tied to l_column.
    model = new QStandardItemModel(0, l_column ? 4 : 3, table);
    QStringList headers{"", "Time (ms)", "K"};
    if (l_column)
        headers << "L";
    model->setHorizontalHeaderLabels(headers);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setFont(label_font(false));
    table->setItemDelegateForColumn(time_column, new uint_validator_delegate(max_time_ms, table));
    // One delegate serves both level columns. The view does not own its delegates, so the table is
    // made their parent.
    auto* levels = new combo_box_delegate({high, low}, table);
    table->setItemDelegateForColumn(k_column, levels);
    if (l_column)
        table->setItemDelegateForColumn(l_column_index, levels);
    QObject::connect(model, &QStandardItemModel::itemChanged, table,
                     [this](QStandardItem* item) { item_changed(item); });
}

std::size_t kline_table::shown_count() const
{
    if (!core::is_uint64_convertible(*step_count))
        return 0;
    // The minimum is taken in 64 bits, before the cast could cut a large count down to a small
    // one.
    return static_cast<std::size_t>(std::min<std::uint64_t>(core::to_uint64(*step_count), max_steps));
}

std::size_t kline_table::stored_steps() const
{
    return value->is_array() ? value->get_array().size() : 0;
}

void kline_table::set_count(std::size_t count)
{
    *step_count = static_cast<std::uint64_t>(count);
}

void kline_table::fill_row(int row)
{
    // The row must be below stored_steps(); refresh() and add_row() both ensure that, which also
    // means the value is an array here.
    const core::value& step = value->get_array()[static_cast<std::size_t>(row)];
    QStandardItem* name = item_at(*model, row, 0);
    name->setText("Step " + QString::number(row + 1));
    name->setEditable(false);
    // A stored 49 shows as "24.5".
    item_at(*model, row, time_column)->setText(QString::number(member(step, "time_ms") * 0.5, 'g', 6));
    item_at(*model, row, k_column)->setText(member(step, "k") != 0 ? high : low);
    if (l_column)
        item_at(*model, row, l_column_index)->setText(member(step, "l") != 0 ? high : low);
}

void kline_table::item_changed(QStandardItem* item)
{
    const QString text = item->text();
    const auto row = static_cast<std::size_t>(item->row());
    // An emptied cell stores nothing, so the step keeps its earlier number.
    if (filling_ || text.isEmpty() || row >= stored_steps())
        return;
    core::value& entry = value->get_array()[row];
    // "24.5" is stored as 49. The cast drops what is finer than half a millisecond: "12.3" gives
    // 24.6 and is stored as 24.
    if (item->column() == time_column)
        store_step_field(entry, "time_ms", static_cast<std::uint64_t>(text.toDouble() * 2));
    else if (item->column() == k_column)
        store_step_field(entry, "k", text == high ? 1 : 0);
    else if (item->column() == l_column_index)
        store_step_field(entry, "l", text == high ? 1 : 0);
}

void kline_table::add_row()
{
    const int rows = model->rowCount();
    // Adding a row uncovers the next step already in the array, so it stops where the array ends.
    // With 6 stored steps and 3 rows, the count becomes 4 and the fourth step appears with its old
    // content.
    if (static_cast<std::size_t>(rows) >= std::min(max_steps, stored_steps()))
        return;
    set_count(static_cast<std::size_t>(rows) + 1);
    filling_ = true;
    model->setRowCount(rows + 1);
    fill_row(rows);
    filling_ = false;
    update_buttons();
}

void kline_table::remove_row()
{
    const int rows = model->rowCount();
    if (rows == 0)
        return;
    // Only the count drops; the step stays in the array and comes back with the plus button.
    set_count(static_cast<std::size_t>(rows) - 1);
    model->setRowCount(rows - 1);
    update_buttons();
}

void kline_table::load_sequence(std::initializer_list<step> steps)
{
    if (!value->is_array())
        return;
    auto& elements = value->get_array();
    std::size_t i = 0;
    for (const step& s : steps) {
        // Steps beyond the end of the array are dropped, as the array is never extended. Each
        // element is replaced whole, so the L level is written even when the table has no L
        // column.
        if (i < elements.size()) {
            elements[i] = core::value(core::value::object_type{
                {"time_ms", core::value(s.time_ms)}, {"k", core::value(s.k)}, {"l", core::value(s.l)}});
        }
        ++i;
    }
    set_count(steps.size());
    refresh();
}

void kline_table::update_buttons()
{
    const auto rows = static_cast<std::size_t>(model->rowCount());
    // The same bound as in add_row(), so the plus button disappears exactly when a click on it
    // would do nothing.
    plus->setVisible(rows < std::min(max_steps, stored_steps()));
    minus->setVisible(rows > 0);
}

} // namespace zar::zel
