#pragma once

#include "app/editor/generic_setting.hpp"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace zar::zel {

// The K-line initialisation steps: a table of the first steps of `init_table`, as many as the step
// count says (at most 16, and never more than the table holds), with buttons for the usual
// sequences. Steps are read through the array on every use, so a read that replaces the elements
// leaves nothing dangling.
class kline_table : public generic_setting {
public:
    kline_table(const std::string& id, core::value* init_table, core::value* step_count, bool l_column);

    value_type get_value_type() const override { return value_type::array; }
    ui_type get_ui_type() const override { return ui_type::custom; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;
    // The step counts the table shows, and the half milliseconds a step's time may be typed as.
    static core::number_range count_range();
    static core::number_range time_range();

    bool l_column;
    core::value* step_count;
    QWidget* plus = nullptr;
    QWidget* minus = nullptr;
    QTableView* table = nullptr;
    QStandardItemModel* model = nullptr;

private:
    struct step {
        std::uint64_t time_ms;
        std::uint64_t k;
        std::uint64_t l;
    };

    QWidget* button_bar(QWidget* parent);
    void make_table(QWidget* parent);
    // The stored count, cut to 16 for showing; a larger count stays stored until the user edits.
    std::size_t shown_count() const;
    std::size_t stored_steps() const;
    void set_count(std::size_t count);
    void fill_row(int row);
    void item_changed(QStandardItem* item);
    void add_row();
    void remove_row();
    void load_sequence(std::initializer_list<step> steps);
    void update_buttons();

    core::value own_count_;
    bool filling_ = false;
};

} // namespace zar::zel
