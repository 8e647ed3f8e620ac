#pragma once

#include "app/taps/tap_section.hpp"

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace zar::zel {

class combo_box;

// Taps between pairs of Ethernet ports. A tap lives only as flags in the port flags of its two
// ports: the page lists as active every registered pair whose first port's flags describe it, lets
// the user create a tap from a registered pair ("Add a Tap") and set or remove each active one
// ("Active Taps"). The model page registers the ports and the pairs with the chainable builder.
class multitap_settings : public tap_section {
public:
    // Option bits of a tap.
    static constexpr int offers_bridge = 1;
    static constexpr int offers_show_tx = 2;
    static constexpr int offers_tc10 = 4;
    static constexpr int offers_cut_through = 8;

    struct port_entry {
        std::string name;
        // The port's flags object, not owned.
        core::value* flags;
        // One name per registered tap the port belongs to, in registration order.
        std::vector<std::string> partners;
    };

    struct tap_entry {
        port_entry* first;
        port_entry* second;
        int first_dest;
        int second_dest;
        int options;
        // The row's widgets; null while the tap is not shown.
        combo_box* mode = nullptr;
        QCheckBox* cut_through = nullptr;
        QCheckBox* show_tx = nullptr;
        QCheckBox* tc10_forward = nullptr;
        QWidget* row = nullptr;
    };

    using name_pair = std::pair<std::string, std::string>;

    explicit multitap_settings(const std::string& label);
    ~multitap_settings() override;

    // A null flags object registers nothing; the first registration of a name wins.
    multitap_settings& add_port(const std::string& name, core::value* flags);
    // Nothing unless both ports are registered. The first registration of a pair keeps its
    // destinations and options; each registration lists the partners again.
    multitap_settings& add_tap(const std::string& first, const std::string& second, int first_dest, int second_dest,
                               int options);

    port_entry* find_port(const std::string& name);
    tap_entry* find_tap(const std::string& a, const std::string& b);

    QWidget* init_ui(QWidget* parent) override;
    // Lists the taps the flags describe; writes no field.
    void refresh() override;

    // The shown taps, each pair smaller name first, in the order their rows were added.
    const std::vector<name_pair>& shown_taps() const { return shown_; }

    combo_box* first_port = nullptr;
    combo_box* second_port = nullptr;
    QPushButton* create_button = nullptr;

private:
    static name_pair ordered(const std::string& a, const std::string& b);

    void reset_tap_selectors();
    void on_first_port_changed(int index);
    void create_tap();
    void set_tap_active(tap_entry& tap, bool active);
    void build_tap_row(tap_entry& tap);
    void load_tap_row(tap_entry& tap);
    void remove_tap(tap_entry& tap);
    void remove_tap_row(tap_entry& tap);
    bool is_active(const tap_entry& tap) const;
    void forget_rows();

    void on_tap_mode_changed(tap_entry& tap);
    void on_cut_through_changed(tap_entry& tap, bool checked);
    // Writes one flag into both ports of the tap.
    static void set_flag(tap_entry& tap, const char* flag, bool on);
    void fill_port_list(combo_box* box, const std::vector<std::string>& names) const;

    std::map<name_pair, std::unique_ptr<tap_entry>> taps_;
    std::map<std::string, std::unique_ptr<port_entry>> ports_;
    std::unordered_set<std::string> in_use_;
    std::vector<name_pair> shown_;
    QVBoxLayout* rows_layout_ = nullptr;
    QWidget* rows_ = nullptr;
};

} // namespace zar::zel
