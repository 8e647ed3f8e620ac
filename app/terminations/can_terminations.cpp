/*
 * Builds a column of check boxes, one per network, and keeps them in step with the bits in
 * `terminations`. A click writes its network's bit at once, while refresh() copies the bits back
 * into the boxes. boxes[i] and network_order[i] stand for the same network, so both must keep one
 * order.
 */
#include "app/terminations/can_terminations.hpp"

#include "app/pages/settings_page.hpp"
#include "app/terminations/termination_page.hpp"
#include "app/widgets/fonts.hpp"
#include "core/network/net_enables.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cstddef>

namespace zar::zel {
namespace {

using core::cm_net;

constexpr std::array<cm_net, 16> network_order = {
    cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_04, cm_net::dwcan_05, cm_net::dwcan_06,
    cm_net::dwcan_07, cm_net::dwcan_08, cm_net::dwcan_09, cm_net::dwcan_10, cm_net::dwcan_11, cm_net::dwcan_12,
    cm_net::dwcan_13, cm_net::dwcan_14, cm_net::dwcan_15, cm_net::dwcan_16,
};

constexpr int row_height = 20;

QCheckBox* add_network_row(QGroupBox* box, cm_net net)
{
    auto* row = new QWidget(box);
    row->setMinimumHeight(row_height);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* check = new QCheckBox(row);
    auto* name = new QLabel(network_name(net), row);
    name->setTextFormat(Qt::PlainText);
    name->setFont(label_font(false));
    line->addWidget(check);
    line->addWidget(name);
    line->addStretch();
    box->layout()->addWidget(row);
    return check;
}

} // namespace

// Clamped so that init_ui() does not index past network_order: 20 becomes 16 and -1 becomes 0.
can_terminations::can_terminations(core::net_enables* terminations, int count)
    : generic_setting("CAN Terminations", value_type::none, nullptr), terminations(terminations),
      count(std::clamp(count, 0, static_cast<int>(network_order.size())))
{}

QWidget* can_terminations::init_ui(QWidget* parent)
{
    const termination_page made = make_termination_page(this, parent, false);
    // A redraw starts from an empty list, otherwise refresh() would pair the new boxes with the
    // wrong networks.
    boxes.clear();
    for (int i = 0; i < count; ++i) {
        const cm_net net = network_order[static_cast<std::size_t>(i)];
        QCheckBox* check = add_network_row(made.box, net);
        core::net_enables* bits = terminations;
        // The handler holds the bits pointer and not `this`; the bits must outlive the check box,
        // whose end also ends the connection.
        QObject::connect(check, &QCheckBox::stateChanged, check,
                         [bits, net](int state) { bits->set(net, state == Qt::Checked); });
        boxes.push_back(check);
    }
    return made.page;
}

void can_terminations::refresh()
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Unblocked, a box that changes here would run its handler and write the bit back.
        const QSignalBlocker loading(boxes[i]);
        boxes[i]->setChecked(terminations->get(network_order[i]));
    }
}

} // namespace zar::zel
