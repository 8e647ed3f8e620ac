#pragma once

#include "app/editor/group_settings.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/wbms/manager_record.hpp"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zar::zel {

class generic_form;

// The card of one WIL manager: what it last reported and the button that asks again.
struct manager_info {
    generic_form* card = nullptr;
    std::array<QLabel*, 8> labels{};
    QPushButton* refresh_button = nullptr;
    std::function<void()> refresh;
};

// "Manager Configuration": what each manager of the gateway reports, and reset, erase and load of
// one chosen manager. A manager behind an external isoSPI switch cannot be reached and is hidden.
class wbms_manager_settings : public group_settings {
public:
    // Port 0 is the manager on SPI 1, port 1 on SPI 2. Each may wait for the device.
    using query_call = std::function<manager_answer(std::uint8_t port)>;
    using port_call = std::function<bool(std::uint8_t port)>;
    using load_call = std::function<bool(std::uint8_t port, const QString& file)>;

    wbms_manager_settings(const std::string& label, query_call query, port_call reset, port_call erase, load_call load,
                          core::value* spi_config);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    // Follows both SPI switches of the tree: shows or hides the cards and rebuilds "Target Manager".
    void update_visibility();
    // The cards' report as "Copy Manager Info" puts it on the clipboard.
    QString report() const;

    query_call query;
    port_call reset;
    port_call erase;
    load_call load;
    core::value* spi_config;
    manager_info managers[2];
    QLineEdit* file_edit = nullptr;
    QLabel* hidden_notes[2] = {};
    QLabel* timeout_notes[2] = {};
    QWidget* page_widget = nullptr;
    // The SPI page reaches it whether or not this page's widget still exists.
    QPointer<QComboBox> target;
    QPushButton* copy_button = nullptr;
    QPushButton* reset_button = nullptr;
    QPushButton* erase_button = nullptr;
    QPushButton* browse_button = nullptr;
    QPushButton* load_button = nullptr;
    // Goes with the page's widget.
    QPointer<device_steps> steps;

private:
    void build_card(std::uint8_t port, QWidget* parent);
    void ask_manager(std::uint8_t port);
    void show_answer(std::uint8_t port, const manager_answer& answer);
    QWidget* build_load_form(QWidget* parent);
    std::uint8_t target_port() const;
    bool is_external(const char* port) const;

    bool asking_[2] = {false, false};
};

} // namespace zar::zel
