/*
 * Edits the T1S object of a module through number rows, plain check boxes and a one-row table of
 * Multi ID boxes. The Multi ID boxes have no backing value: an edit listener writes each one to
 * its element of the multi_ids array, and refresh copies the elements back. Rows are made once, by
 * the first init_ui, which must happen before make_table uses them. Each later page gets a new
 * table around the same settings.
 */
#include "app/sfp/sfp_t1s_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/fonts.hpp"

#include <QHeaderView>
#include <QTableWidget>

namespace zar::zel {
namespace {

// Pairs a row's label with the name of the member it edits.
struct sfp_t1s_row {
    const char* label;
    const char* field;
};

// Rows appear on the card in the order of this table, followed by those of sfp_t1s_boxes.
constexpr sfp_t1s_row sfp_t1s_numbers[] = {
    {"Maximum Burst Count", "max_burst_count"},
    {"Burst Timer", "burst_timer"},
    {"Maximum Node Count", "max_node_count"},
    {"Local ID", "local_id"},
    {"Transmit Opportunity Timer", "transmit_opportunity_timer"},
};

constexpr sfp_t1s_row sfp_t1s_boxes[] = {
    {"Collision Detection", "collision_detection_enabled"},
    {"CSMA Fallback", "csma_fallback_enabled"},
};

// Element `index` of the array at `array`, or null where there is none.
core::value* sfp_t1s_element(core::value* array, int index)
{
    if (array == nullptr || !array->is_array())
        return nullptr;
    core::value::array_type& elements = array->get_array();
    // With four elements, index 3 gives the last and index 4 gives null; the index must not be
    // negative. The pointer refers into the array's own storage, so use it at once and do not keep
    // it across a resize.
    return index < static_cast<int>(elements.size()) ? &elements[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

sfp_t1s_settings::sfp_t1s_settings(const std::string& id, core::value* t1s)
    : group_settings(id, value_type::object, t1s)
{}

void sfp_t1s_settings::make_rows()
{
    for (const sfp_t1s_row& row : sfp_t1s_numbers)
        rows_.push_back(add_uint8(row.label, value(row.field)));
    for (const sfp_t1s_row& row : sfp_t1s_boxes)
        rows_.push_back(add<check_box_setting>(row.label, value(row.field)));
    multi_id_enabled_ = add<check_box_setting>("Multi ID Enabled", value("multi_id_enabled"));
    for (int i = 0; i < multi_id_count; ++i) {
        auto* box = add<check_box_setting>("Multi ID " + std::to_string(i), nullptr);
        // Captures the index and looks the element up at each edit, so the array may be replaced
        // or resized in between. An edit with no matching element is dropped.
        box->add_edit_listener([this, i](const core::value& on) {
            if (core::value* bit = sfp_t1s_element(value("multi_ids"), i))
                *bit = on;
        });
        multi_ids_.push_back(box);
    }
    // Only the Multi ID boxes depend on this flag; the rows in rows_ stay editable whatever it
    // says.
    add_write_conditions(multi_ids_, multi_id_enabled_,
                         [box = multi_id_enabled_] { return flag_of(box->value.get()); });
}

QWidget* sfp_t1s_settings::init_ui(QWidget* parent)
{
    if (multi_id_enabled_ == nullptr)
        make_rows();
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    card->add_settings(rows_);
    auto* multi_id = new generic_form("Multi ID", card);
    form_header* header = multi_id->add_header(QString());
    // This box is left out of rows_ because it sits in the header of the inner form, above the
    // table it controls.
    header->add_widget(multi_id_enabled_->init(header->widget()));
    multi_id->add_row()->set_widget(make_table(multi_id));
    card->add_row()->set_widget(multi_id);
    slot->set_form(card);
    return made;
}

void sfp_t1s_settings::refresh()
{
    core::value* bits = value("multi_ids");
    // Does nothing before the first init_ui, when multi_ids_ is still empty. A box whose element
    // is missing keeps its previous value.
    for (std::size_t i = 0; i < multi_ids_.size(); ++i) {
        if (const core::value* bit = sfp_t1s_element(bits, static_cast<int>(i)))
            *multi_ids_[i]->value = *bit;
    }
    // Comes after the copies, so the base refresh works with the current Multi ID values.
    group_settings::refresh();
}

QTableWidget* sfp_t1s_settings::make_table(QWidget* parent)
{
    multi_id_table = new QTableWidget(1, multi_id_count, parent);
    multi_id_table->setWindowTitle("Network enables");
    QStringList headers;
    // Headers count from 1, but labels and array positions count from 0: the column headed 1 holds
    // the box "Multi ID 0" and edits element 0.
    for (int i = 1; i <= multi_id_count; ++i)
        headers << QString::number(i);
    multi_id_table->setHorizontalHeaderLabels(headers);
    multi_id_table->verticalHeader()->setVisible(false);
    multi_id_table->setFont(label_font(false));
    // The table takes ownership of each cell widget, so every new table needs widgets of its own
    // from init.
    for (int i = 0; i < multi_id_count; ++i)
        multi_id_table->setCellWidget(0, i, multi_ids_[static_cast<std::size_t>(i)]->init(multi_id_table));
    // Columns fit their contents and the table takes its size from them. The sizing matters
    // because both scroll bars are off, leaving no bar to reach a column that does not fit.
    multi_id_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    multi_id_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    multi_id_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    multi_id_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return multi_id_table;
}

} // namespace zar::zel
