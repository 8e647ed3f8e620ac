#pragma once

#include "core/network/cm_net.hpp"

#include <QString>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QWidget;

namespace zar::zel {

class generic_setting;
class settings_page;

// The parts the three "CAN Terminations" pages share: a settings page for the node whose one section
// holds a titled group box, and the group box of one termination set inside it.
struct termination_page {
    settings_page* page;
    QGroupBox* box;
};

// The page with its "CAN Terminations" box, whose layout runs across or down.
termination_page make_termination_page(generic_setting* node, QWidget* parent, bool horizontal);

// The box "Terminations Set <number>" in the page's box; returns its vertical layout of spacing 0.
QBoxLayout* add_set_box(const termination_page& made, int number);

// The sets of a two-set page, in order, with their numbers 1 and 2.
struct termination_set {
    int number;
    const std::vector<core::cm_net>* networks;
};
std::vector<termination_set> two_sets(const std::vector<core::cm_net>& set_1, const std::vector<core::cm_net>& set_2);

QString network_name(core::cm_net net);

} // namespace zar::zel
