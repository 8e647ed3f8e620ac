/*
 * Draws a radio button group per network set, where a button's id is its network's numeric value
 * or disabled_id. A press writes the bits of the whole set, and refresh() picks the button to
 * check from those bits. Both directions rely on the ids given in add_set().
 */
#include "app/terminations/dual_set_terminations.hpp"

#include "app/pages/settings_page.hpp"
#include "app/terminations/termination_page.hpp"
#include "app/widgets/fonts.hpp"
#include "core/network/net_enables.hpp"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace zar::zel {

dual_set_terminations::dual_set_terminations(core::net_enables* terminations, const std::vector<core::cm_net>& set_1,
                                             const std::vector<core::cm_net>& set_2)
    : generic_setting("CAN Terminations", value_type::none, nullptr), terminations(terminations), set_1(set_1),
      set_2(set_2)
{}

QWidget* dual_set_terminations::init_ui(QWidget* parent)
{
    return draw_two_sets(
        this, parent, set_1, set_2, group_1, group_2,
        [this](QBoxLayout* column, const std::vector<core::cm_net>& set) { return add_set(column, set); });
}

void dual_set_terminations::refresh()
{
    show_set(group_1, set_1);
    show_set(group_2, set_2);
}

QButtonGroup* dual_set_terminations::add_set(QBoxLayout* column, const std::vector<core::cm_net>& set)
{
    QWidget* holder = column->parentWidget();
    auto* group = new QButtonGroup(holder);
    const auto add_button = [&](const QString& text, int id) {
        auto* button = new QRadioButton(text, holder);
        button->setFont(label_font(false));
        group->addButton(button, id);
        column->addWidget(button);
    };
    add_button("Disabled", disabled_id);
    for (core::cm_net net : set)
        add_button(network_name(net), static_cast<int>(net));
    column->addStretch();
    // `set` is the member set_1 or set_2, so the reference lasts as long as this object.
    // setChecked() does not emit idPressed, so show_set() needs no signal blocker.
    QObject::connect(group, &QButtonGroup::idPressed, group, [this, &set](int id) { press(set, id); });
    return group;
}

void dual_set_terminations::press(const std::vector<core::cm_net>& set, int id)
{
    // Writing every bit of the set clears the earlier choice: for networks 3 and 4, id 4 clears 3
    // and sets 4, and 255 clears both.
    for (core::cm_net net : set)
        terminations->set(net, id != disabled_id && static_cast<int>(net) == id);
}

void dual_set_terminations::show_set(QButtonGroup* group, const std::vector<core::cm_net>& set)
{
    if (group == nullptr)
        return;
    // With no bit set, the Disabled button is shown; with several, the first in set order wins.
    int shown = disabled_id;
    for (core::cm_net net : set) {
        if (terminations->get(net)) {
            shown = static_cast<int>(net);
            break;
        }
    }
    // The group knows this id, since add_set() made a button for each network of the same set.
    group->button(shown)->setChecked(true);
}

} // namespace zar::zel
