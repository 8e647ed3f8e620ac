#pragma once

#include "app/editor/group_settings.hpp"
#include "app/wbms/device_steps.hpp"
#include "core/wbms/wil_instance.hpp"

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace zar::zel {

// "wBMS ACL": the access list of one wireless BMS network at a time, read from and written to the
// device at once, edited in place and exchanged with a text file.
class wbms_acl_settings : public group_settings {
public:
    using mac = std::array<std::uint8_t, 8>;
    // The instance is the selector's: "wBMS 1" or "wBMS 2". Nothing when the read failed.
    using refresh_call =
        std::function<std::optional<std::vector<mac>>(std::uint8_t ports, core::wil_instance instance)>;
    using update_call = std::function<bool(std::uint8_t ports, core::wil_instance instance, std::vector<mac> entries)>;

    wbms_acl_settings(const std::string& label, core::value* wil_1, core::value* wil_2, refresh_call refresh_acl,
                      update_call update_acl, std::function<bool()> is_locked);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    // Applies the lock check (asked of the device) and the selector rule.
    void update_lock();
    // Replaces the list by the device's access list of the selected network.
    void refresh_list();

    // The ports byte of the operations for the selector's index under the network flags.
    std::uint8_t ports() const;
    core::wil_instance instance() const;
    // An entry's text as eight bytes; nothing unless it is eight octets of one or two hex digits.
    static std::optional<mac> parse_entry(const QString& text);

    core::value* wil_1;
    core::value* wil_2;
    refresh_call refresh_acl;
    update_call update_acl;
    std::function<bool()> is_locked;

    QListWidget* list = nullptr;
    // The network page reaches it whether or not this page's widget still exists.
    QPointer<QComboBox> network;
    QLabel* lock_warning = nullptr;
    QLabel* read_failed = nullptr;
    QLabel* write_failed = nullptr;
    QPushButton* import_button = nullptr;
    QPushButton* export_button = nullptr;
    QPushButton* refresh_button = nullptr;
    QPushButton* update_button = nullptr;
    QPushButton* add_button = nullptr;
    QPushButton* duplicate_button = nullptr;
    QPushButton* remove_button = nullptr;
    QPushButton* select_all_button = nullptr;
    QPushButton* check_all_button = nullptr;
    QPushButton* uncheck_all_button = nullptr;
    QWidget* page_widget = nullptr;
    // Goes with the page's widget.
    QPointer<device_steps> steps;

private:
    void build_header(QWidget* card);
    QWidget* build_list_form(QWidget* parent);
    void append(const QString& text, bool checked);
    void show_list(const std::optional<std::vector<mac>>& entries);
    void apply_lock(bool locked);
    void write_checked();
    // The checked entries in list order; nothing (logged) when one is not a complete address.
    std::optional<std::vector<mac>> checked_entries() const;
    void duplicate_selected();
    void remove_selected();
    void set_all_checked(bool checked);
    void import_file();
    void export_file();

    unsigned reads_ = 0;
};

} // namespace zar::zel
