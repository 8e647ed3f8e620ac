/*
 * Makes the frame that the termination pages fill: a settings page, its titled box and the
 * numbered set boxes within.
 */
#include "app/terminations/termination_page.hpp"

#include "app/pages/settings_page.hpp"
#include "app/widgets/fonts.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zar::zel {

termination_page make_termination_page(generic_setting* node, QWidget* parent, bool horizontal)
{
    auto* page = new settings_page(node, parent);
    margined_page::section* slot = page->add_section();
    auto* box = new QGroupBox("CAN Terminations", slot);
    box->setFont(title_font());
    // A layout made with the box as parent becomes the box's layout, which add_set_box() later
    // finds through layout().
    if (horizontal)
        new QHBoxLayout(box);
    else
        new QVBoxLayout(box);
    slot->set_form(box);
    return {page, box};
}

QBoxLayout* add_set_box(const termination_page& made, int number)
{
    auto* set_box = new QGroupBox(QString("Terminations Set %1").arg(number), made.box);
    set_box->setFont(title_font());
    // The column belongs to the set box, so a caller can reach the box through parentWidget().
    auto* column = new QVBoxLayout(set_box);
    column->setSpacing(0);
    made.box->layout()->addWidget(set_box);
    return column;
}

QString network_name(core::cm_net net)
{
    return QString::fromUtf8(core::cm_net_name(net));
}

} // namespace zar::zel
