#pragma once

#include "app/editor/group_settings.hpp"

#include <cstddef>
#include <string>

class QComboBox;

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class form;

// The FlexRay page: the configuration mode of the channels and the split termination of each
// channel the mode uses. Choosing a mode also switches the network enables of FlexRay 1A, 1B, 2A and
// 2B. Only the user's choice stores a mode or switches the enables; showing the page selects the
// stored mode and leaves the mode and the enables alone.
class flexray_settings : public group_settings {
public:
    // `module` above 1 offers the modes that need a second channel pair; `enables` may be null.
    flexray_settings(int module, core::net_enables* enables, core::value* mode, core::value* termination);
    ~flexray_settings() override;

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    // The stored mode as text; empty when it is not text.
    std::string stored_mode() const;

    int module;
    core::net_enables* enables;
    core::value* mode;
    core::value* termination;
    QComboBox* mode_list = nullptr;
    // The row of the nested "Split Termination" form, and the lists of its "1B" and "2A" rows.
    QWidget* split_termination_row = nullptr;
    QWidget* row_1b = nullptr;
    QWidget* row_2a = nullptr;

private:
    // Stores the mode and switches the rows and the four enables it asks for.
    void choose(const QString& label);
    void show_rows(std::size_t mode_number);
    void enable_channels(std::size_t mode_number);

    form* split_form_ = nullptr;
};

} // namespace zar::zel
