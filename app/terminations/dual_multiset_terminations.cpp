/*
 * Draws a check list per network set and holds each set to `limit` terminated networks. A tick
 * reaches item_changed(), which stores the bit, counts the set's stored bits and then decides
 * which items can still be ticked. refresh() sets the ticks from the bits, and a tick that changes
 * there goes through the same handler. The two sets are counted apart from each other.
 */
#include "app/terminations/dual_multiset_terminations.hpp"

#include "app/pages/settings_page.hpp"
#include "app/terminations/termination_page.hpp"
#include "app/widgets/fonts.hpp"
#include "core/network/net_enables.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace zar::zel {
namespace {

// Reverses the type given in add_set(): an item of type 1005 stands for the network with value 5.
core::cm_net network_of(const QListWidgetItem* item)
{
    return static_cast<core::cm_net>(item->type() - dual_multiset_terminations::item_type_base);
}

void set_checkable(QListWidgetItem* item, bool checkable)
{
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsUserCheckable, checkable);
    item->setFlags(flags);
}

} // namespace

dual_multiset_terminations::dual_multiset_terminations(core::net_enables* terminations,
                                                       const std::vector<core::cm_net>& set_1,
                                                       const std::vector<core::cm_net>& set_2, int limit)
    : generic_setting("CAN Terminations", value_type::none, nullptr), terminations(terminations), set_1(set_1),
      set_2(set_2), limit(limit)
{}

QWidget* dual_multiset_terminations::init_ui(QWidget* parent)
{
    // The sets passed here must be the members themselves, because add_set() keeps a reference to
    // its set in the signal handler.
    return draw_two_sets(
        this, parent, set_1, set_2, list_1, list_2,
        [this](QBoxLayout* column, const std::vector<core::cm_net>& set) { return add_set(column, set); });
}

void dual_multiset_terminations::refresh()
{
    show_set(list_1);
    show_set(list_2);
}

QListWidget* dual_multiset_terminations::add_set(QBoxLayout* column, const std::vector<core::cm_net>& set)
{
    QWidget* holder = column->parentWidget();
    auto* list = new QListWidget(holder);
    list->setFont(label_font(false));
    for (core::cm_net net : set) {
        auto* item = new QListWidgetItem(network_name(net), list, item_type_base + static_cast<int>(net));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    column->addWidget(list);
    auto* note = new QLabel(QString("Enable split termination on up to %1 networks").arg(limit), holder);
    note->setFont(label_font(false));
    column->addWidget(note);
    column->addStretch();
    // Connected after the items are filled, so setting them up does not run the limit rule.
    QObject::connect(list, &QListWidget::itemChanged, list,
                     [this, list, &set](QListWidgetItem* item) { item_changed(list, set, item); });
    return list;
}

void dual_multiset_terminations::item_changed(QListWidget* list, const std::vector<core::cm_net>& set,
                                              QListWidgetItem* item)
{
    // Changing the flags below is an item change too.
    const QSignalBlocker blocker(list);
    terminations->set(network_of(item), item->checkState() == Qt::Checked);
    const auto terminated =
        std::count_if(set.begin(), set.end(), [this](core::cm_net net) { return terminations->get(net); });
    // With a limit of 2 and two networks terminated, the rest lose their check flag, but those two
    // keep it so that one can be unticked; the count then falls to 1 and the whole list can be
    // ticked again.
    const bool full = terminated >= limit;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* each = list->item(row);
        set_checkable(each, !full || terminations->get(network_of(each)));
    }
}

void dual_multiset_terminations::show_set(QListWidget* list)
{
    if (list == nullptr)
        return;
    // Each change runs the limit rule, which writes back the bit just read.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        item->setCheckState(terminations->get(network_of(item)) ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace zar::zel
