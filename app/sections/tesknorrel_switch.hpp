#pragma once

#include "app/editor/group_settings.hpp"

#include <QString>
#include <map>
#include <vector>

class QCheckBox;
class QTableWidget;
class QTabWidget;

namespace zar::zel {

class combo_box;

// The PHYs of the Tesk-Norrel's Ethernet switches: per port whether its PHY is enabled, its
// master/slave role, its speed and, where the port has it, the Q2112 mode. One table per switch,
// each in a tab. The cells are plain widgets over the arrays of `switch_settings`, indexed by port.
class tesknorrel_switch : public group_settings {
public:
    // Bits of a port's kind.
    static constexpr int no_q2112_mode = 1;
    static constexpr int fast_speeds = 2;

    struct port_row {
        int index;
        QString name;
        int kind;
        QCheckBox* enable = nullptr;
        combo_box* mode = nullptr;
        combo_box* speed = nullptr;
        // Null for a port without the Q2112 mode.
        combo_box* legacy = nullptr;
    };

    tesknorrel_switch(const std::string& label, core::value* switch_settings);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // Shows the stored values without writing any; only a user's edit writes.
    void refresh() override;

    // Lists a port of the named switch after those listed before; returns the page for chaining.
    tesknorrel_switch& add_port(const QString& port, const QString& switch_name, int index, int kind);

    // Switches in name order, each with its ports in the order they were listed.
    std::map<QString, std::vector<port_row>> switches;
    QTabWidget* tabs = nullptr;

private:
    QTableWidget* make_table(std::vector<port_row>& ports, QWidget* parent);
    void add_cells(QTableWidget* table, int row, port_row& port);
    void show_port(port_row& port);
    // Whether the arrays hold the port's elements; a port beyond them shows empty cells and writes nothing.
    bool present(int index, bool with_legacy) const;
    // Element `index` of the array `member`, or null when there is no such element.
    core::value* element(const char* member, int index) const;
    void show_text(combo_box* box, const char* member, int index);
};

} // namespace zar::zel
