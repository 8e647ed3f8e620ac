#pragma once

#include "app/editor/group_settings.hpp"
#include "app/wbms/device_steps.hpp"

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QWidget;

namespace zar::zel {

class generic_form;
class wbms_manager_settings;

// The widgets of one SPI port's key row.
struct spi_encryption_setting {
    generic_form* form = nullptr;
    QWidget* row = nullptr;
    QCheckBox* encrypted = nullptr;
    QPushButton* set_key = nullptr;
    QPushButton* clear_key = nullptr;
};

// "SPI Configuration": how each SPI port of the wireless BMS gateway is wired and driven (fields of
// `spi_config`), and each port's encryption key, which goes to the device at once.
class wbms_spi_settings : public group_settings {
public:
    using key = std::array<std::uint8_t, 16>;

    // Port 0 is `port_a` ("SPI / isoSPI 1"), 1 is `port_b`. Each may wait for the device.
    struct callbacks {
        std::function<bool(std::uint8_t port, key k)> set_key;
        std::function<bool(std::uint8_t port)> clear_key;
        std::function<bool(std::uint8_t port)> is_key_set;
    };

    wbms_spi_settings(const std::string& label, core::value* spi_config, callbacks cbs);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // The fields, then the key state of both ports, then the manager cards.
    void refresh() override;

    void set_manager_settings(wbms_manager_settings* page);

    // 32 hexadecimal digits as 16 bytes, the first pair first; nothing for any other text.
    static std::optional<key> parse_key(const QString& text);

    callbacks cbs;
    // Asks the device for the key state of both ports; a request while one is on its way folds into it.
    std::function<void()> refresh_keys;
    wbms_manager_settings* manager_settings = nullptr;

    generic_setting* switches[2] = {};
    generic_setting* types[2] = {};
    generic_setting* mode = nullptr;
    spi_encryption_setting encryption[2];
    // Goes with the page's widget.
    QPointer<device_steps> steps;

private:
    generic_setting* add_switch(const char* port);
    generic_form* port_form(int port, QWidget* parent);
    spi_encryption_setting key_row(std::uint8_t port, QWidget* parent);
    void read_keys();
    void set_key(std::uint8_t port);
    void clear_key(std::uint8_t port);
    void show_key_state(std::uint8_t port, std::optional<bool> set);

    bool keys_asked_ = false;
};

} // namespace zar::zel
