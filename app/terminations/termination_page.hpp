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

// Draws a two-set page: the page with its box across and, for set 1 and then set 2 when not empty, its
// set box filled by `fill(column, networks)`, whose result is kept in `drawn_1` or `drawn_2` (null for
// an empty set).
template <typename Drawn, typename Fill>
settings_page* draw_two_sets(generic_setting* node, QWidget* parent, const std::vector<core::cm_net>& set_1,
                             const std::vector<core::cm_net>& set_2, Drawn*& drawn_1, Drawn*& drawn_2, Fill fill)
{
    const termination_page made = make_termination_page(node, parent, true);
    drawn_1 = set_1.empty() ? nullptr : fill(add_set_box(made, 1), set_1);
    drawn_2 = set_2.empty() ? nullptr : fill(add_set_box(made, 2), set_2);
    return made.page;
}

QString network_name(core::cm_net net);

} // namespace zar::zel
