// Placing a group's children in a card and lining up the card's value widgets.

#include "app/editor/group_settings.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/row_parts.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace zar::zel {
namespace {

// The labelled value widgets of a card and of the cards nested in its rows, check boxes left out.
void collect_value_widgets(const form& f, std::vector<QWidget*>& found)
{
    for (const form_row* row : f.rows()) {
        if (row->widget == nullptr)
            continue;
        if (row->labelled && !row_parts::is_check_box(row->widget))
            found.push_back(row->widget);
        if (row->nested)
            collect_value_widgets(*static_cast<const form*>(row->widget), found);
    }
}

} // namespace

void form::add_group(form* f, group_settings* g)
{
    using ui_type = generic_setting::ui_type;
    std::vector<generic_setting*> whole_rows;
    for (const auto& child : g->children) {
        const int t = static_cast<int>(child->get_ui_type());
        if (t == static_cast<int>(ui_type::custom))
            whole_rows.push_back(child.get());
        else if (t >= 6 && t <= static_cast<int>(ui_type::device))
            continue;
        else if (!child->enables_parent())
            f->add_row()->add_setting(child.get());
    }
    for (generic_setting* child : whole_rows)
        f->add_row()->add_setting(child);
}

void form::align_widget_widths(form* f, bool widest)
{
    std::vector<QWidget*> widgets;
    collect_value_widgets(*f, widgets);
    int width = widest ? 0 : std::numeric_limits<int>::max();
    for (const QWidget* w : widgets) {
        const int hint = w->sizeHint().width();
        width = widest ? std::max(width, hint) : std::min(width, hint);
    }
    for (QWidget* w : widgets)
        w->setFixedWidth(width);
}

} // namespace zar::zel
