#pragma once

#include "app/editor/group_settings.hpp"

#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace zar::zel {

class card_styled_form;
class combo_box;
class list_setting;
class wbms_acl_settings;

// "wBMS Network Settings": the manager mode (stored as the port flags of `wil_1` and `wil_2`) and
// each wireless BMS network's connection, buffer, capture, fault-servicing and output settings.
class wbms_network_settings : public group_settings {
public:
    // The widgets of one network's card.
    struct network_card {
        card_styled_form* card = nullptr;
        generic_setting* attempt_connect = nullptr;
        generic_setting* buffer_size = nullptr;
        generic_setting* capture = nullptr;
        generic_setting* metadata_size = nullptr;
        generic_setting* servicing = nullptr;
        generic_setting* manager_id = nullptr;
        list_setting* output = nullptr;
        generic_setting* canfd = nullptr;
        QLabel* udp = nullptr;
        QLabel* warning = nullptr;
        // Whether the card's SPI port is in WIL mode, so its settings may be edited.
        bool enabled = true;
    };

    static const char* const port_1_single;
    static const char* const port_2_single;
    static const char* const dual;
    static const char* const port_1_and_2_single;

    wbms_network_settings(const std::string& label, core::value* wil_1, core::value* wil_1_buff_count,
                          core::value* wil_2, core::value* wil_2_buff_count, core::value* gateway,
                          core::value* spi_config, wbms_acl_settings* acl_settings);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Shows the mode the flags give, without writing any of them.
    void refresh() override;

    // The mode the port flags stand for.
    static const char* mode_of(core::value* wil_1, core::value* wil_2);

    core::value* wil[2];
    core::value* buff_count[2];
    core::value* gateway;
    core::value* spi_config;
    wbms_acl_settings* acl_settings;
    network_card cards[2];
    std::vector<std::string> network_labels;
    combo_box* mode = nullptr;

private:
    void add_card_settings(int index);
    card_styled_form* build_card(int index, QWidget* parent);
    void restrict_outputs(int changed);
    void show_output_rows(const network_card& c);
    void mode_chosen(const QString& text);
    void show_mode(const QString& text);
    void apply_raw_rules();
    void update_acl_page();
};

} // namespace zar::zel
