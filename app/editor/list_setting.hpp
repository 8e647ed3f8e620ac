#pragma once

#include "app/editor/generic_setting.hpp"

#include <functional>
#include <string>
#include <vector>

namespace zar::zel {

// An option list that stores the chosen label as text.
class list_setting : public generic_setting {
public:
    list_setting(const std::string& id, const std::vector<std::string>& options, core::value* value);

    value_type get_value_type() const override { return value_type::string; }
    ui_type get_ui_type() const override { return ui_type::combo_box; }
    QWidget* init_ui(QWidget* parent) override;
    // "N/A" or a label not in the list shows no selection and leaves the stored text alone.
    void refresh() override;

    // Called with the new index after each choice, also when a refresh changes the selection.
    void set_on_index_changed(std::function<void(int)> f);

    std::vector<std::string> options;
    std::function<void(int)> on_index_changed;

private:
    int index_of(const std::string& text) const;
};

} // namespace zar::zel
