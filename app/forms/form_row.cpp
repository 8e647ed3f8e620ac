/*
 * Fills a card row with a line of widgets, one whole-row widget, a labelled value, or a setting
 * with its description. An installed layout marks a row as taken, so the fill methods look at
 * layout() before adding theirs. add_setting picks the arrangement from the ui_type and the
 * description; a labelled value without a description goes to add_labeled_widget, which prefers to
 * give label and widget to the card's own two columns. form reads widget, labelled and nested
 * afterwards to line up widths.
 */
#include "app/forms/form_row.hpp"

#include "app/application/application.hpp"
#include "app/editor/generic_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/row_parts.hpp"
#include "app/forms/tool_tip.hpp"
#include "app/widgets/fonts.hpp"
#include "core/console/console.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

using ui_type = generic_setting::ui_type;

// The setting's widget, with an information button on its right when the setting has a tool tip.
QWidget* with_tool_tip(generic_setting& s, QWidget* parent)
{
    // With a tool tip the result is a plain QWidget around the real one, so
    // row_parts::is_check_box does not recognise a wrapped check box and callers have to go by the
    // ui_type.
    if (s.tooltip.empty())
        return s.init(parent);
    auto* container = new QWidget(parent);
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(s.init(container));
    layout->addWidget(new tool_tip(QString::fromStdString(s.tooltip), container));
    return container;
}

QHBoxLayout* line_layout(QWidget* line)
{
    // Constructing the layout on the widget also installs it, which is what makes a row count as
    // taken.
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(2, 2, 2, 2);
    return layout;
}

QLabel* id_label(const generic_setting& s, QWidget* parent)
{
    QLabel* made = row_parts::label(QString::fromStdString(s.id), label_font(false), parent);
    made->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return made;
}

QLabel* description_label(const generic_setting& s, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(QString::fromStdString(s.description));
    made->setFont(default_font());
    made->setWordWrap(true);
    return made;
}

const core::console& error_console()
{
    // The application keeps the console while it runs; a form built without it still reports.
    static const core::console fallback;
    const core::console* shared = application::instance().console();
    return shared != nullptr ? *shared : fallback;
}

} // namespace

form_row::form_row(QWidget* parent) : QWidget(parent)
{
    // The card's title font is not meant for the values below it.
    setFont(default_font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void form_row::add_widget(QWidget* w)
{
    QHBoxLayout* row_line = line();
    if (row_line == nullptr)
        return;
    row_line->addWidget(w);
    row_parts::size_value(*w);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

// Leaves widget and labelled unset, so align_widget_widths passes over a row filled this way.
void form_row::add_setting_row(generic_setting* s)
{
    QHBoxLayout* row_line = line();
    if (row_line == nullptr)
        return;
    QLabel* made = id_label(*s, this);
    made->setMaximumWidth(row_parts::label_width);
    row_line->addWidget(made);
    QWidget* w = s->init(this);
    row_parts::size_value(*w);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    row_line->addWidget(w);
    s->label = made;
}

void form_row::add_form(const QString& title, const std::vector<generic_setting*>& settings)
{
    set_widget(new generic_form(title, settings, this));
}

QObject* form_row::set_widget(QWidget* w)
{
    // A layout is a QObject too, so the caller gets a non-null result that is not a card.
    if (layout() != nullptr)
        return layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(w);
    column->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* card = qobject_cast<form*>(w);
    // This must be true only for a form: collect_value_widgets relies on it to static_cast the
    // widget to one.
    nested = card != nullptr;
    widget = w;
    return card;
}

void form_row::add_labeled_widget(const QString& text, QWidget* w, generic_setting* s)
{
    if (layout() != nullptr)
        return;
    QLabel* made = nullptr;
    // The ui_type test catches a check box wrapped together with its tool tip button, which the
    // cast alone would take for an ordinary widget.
    if (row_parts::is_check_box(w) || (s != nullptr && s->get_ui_type() == ui_type::check_box)) {
        QHBoxLayout* row_line = line_layout(this);
        w->setMaximumHeight(row_parts::line_height);
        made = row_parts::label(text, label_font(false), this);
        row_line->addWidget(w);
        row_line->addWidget(made);
        row_line->addStretch();
    } else if (move_into_card(text, w, s)) {
        // The label, widget and labelled have been set by move_into_card already.
        return;
    } else {
        QHBoxLayout* row_line = line_layout(this);
        made = row_parts::label(text, label_font(false), this);
        made->setMaximumWidth(row_parts::free_label_width);
        made->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        row_parts::size_value(*w);
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        row_line->addWidget(made);
        // The stretch between the two keeps the label at the left edge and pushes the value to the
        // right one.
        row_line->addStretch();
        row_line->addWidget(w);
    }
    labelled = true;
    widget = w;
    if (s != nullptr)
        s->label = made;
}

void form_row::add_setting(generic_setting* s)
{
    if (layout() != nullptr)
        return;
    // Compared as a number because a run of neighbouring types shares one layout.
    const int t = static_cast<int>(s->get_ui_type());
    if (t >= static_cast<int>(ui_type::labelled_custom) && t <= static_cast<int>(ui_type::spin_box)) {
        QWidget* w = with_tool_tip(*s, this);
        if (s->description.empty()) {
            add_labeled_widget(QString::fromStdString(s->id), w, s);
            return;
        }
        if (t == static_cast<int>(ui_type::check_box))
            add_described_check_box(s, w);
        else
            add_described_setting(s, w);
        // The described layouts set only the setting's label; without these two the value would be
        // left out of the width alignment.
        labelled = true;
        widget = w;
        return;
    }
    // 6 has no name of its own and is laid out as a whole-row widget.
    if (t == static_cast<int>(ui_type::custom) || t == 6) {
        set_widget(s->init(this));
        return;
    }
    // Nothing has been laid out at this point, so the row stays empty and the console message is
    // the only sign of it.
    report_invalid_ui_type(*s, t);
}

QHBoxLayout* form_row::line()
{
    if (layout() == nullptr)
        return line_layout(this);
    // The cast gives null for the vertical layouts made by set_widget and the described settings,
    // which tells the caller there is no line to extend.
    return qobject_cast<QHBoxLayout*>(layout());
}

// Stacks two parts in the row: the check box with its label, then the description below them at
// the row's full width.
void form_row::add_described_check_box(generic_setting* s, QWidget* w)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    QHBoxLayout* top_line = line_layout(top);
    w->setMaximumHeight(row_parts::line_height);
    QLabel* made = id_label(*s, top);
    // The widget was created as a child of the row; adding it to this layout makes it a child of
    // top.
    top_line->addWidget(w);
    top_line->addWidget(made);
    top_line->addStretch();
    column->addWidget(top);
    column->addWidget(description_label(*s, this));
    s->label = made;
}

// Gives the label a line of its own and puts the description and the value side by side on the
// line below.
void form_row::add_described_setting(generic_setting* s, QWidget* w)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    QHBoxLayout* top_line = line_layout(top);
    QLabel* made = id_label(*s, top);
    made->setMaximumWidth(row_parts::label_width);
    top_line->addWidget(made);
    top_line->addStretch();
    auto* bottom = new QWidget(this);
    QHBoxLayout* bottom_line = line_layout(bottom);
    QLabel* description = description_label(*s, bottom);
    description->setMaximumWidth(row_parts::description_width);
    // Beside the field the label would take a narrow wrap of its own; its own line breaks stand, and
    // only a line wider than it may be wraps.
    const QRect room(0, 0, row_parts::description_width, 0);
    // If the longest line measures 320 pixels, the minimum becomes 320 and the maximum stays 500.
    // Text 900 pixels long is wrapped at 500 first, and the widest wrapped line is the minimum.
    // The label's font must be set before this, as its metrics are used.
    description->setMinimumWidth(
        description->fontMetrics().boundingRect(room, Qt::TextWordWrap, description->text()).width());
    description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    row_parts::size_value(*w);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    bottom_line->addWidget(description);
    bottom_line->addStretch();
    bottom_line->addWidget(w);
    column->addWidget(top);
    column->addWidget(bottom);
    s->label = made;
}

bool form_row::move_into_card(const QString& text, QWidget* w, generic_setting* s)
{
    // Works only while the row is a direct child of a widget laid out by a QFormLayout, which
    // form::make_row arranges by passing the group box as parent.
    QWidget* holder = parentWidget();
    auto* card_layout = holder != nullptr ? qobject_cast<QFormLayout*>(holder->layout()) : nullptr;
    if (card_layout == nullptr)
        return false;
    int position = -1;
    QFormLayout::ItemRole role{};
    // The position is -1 when the row is not in that layout; the caller then lays the value out
    // inside the row.
    card_layout->getWidgetPosition(this, &position, &role);
    if (position < 0)
        return false;
    // takeRow hands over the layout items and leaves the widgets alive, so deleting the items does
    // not delete this row. A row spanning both columns has one item, and deleting the other, null
    // one does nothing.
    const QFormLayout::TakeRowResult taken = card_layout->takeRow(position);
    delete taken.labelItem;
    delete taken.fieldItem;
    QLabel* made = row_parts::label(text, label_font(false), holder);
    w->setMaximumHeight(row_parts::line_height);
    w->setMinimumWidth(row_parts::value_width);
    // On insertion the widget leaves this row for the card, where it would otherwise inherit the
    // title font.
    w->setFont(default_font());
    // Reusing the position keeps the card's order: a row taken out at 3 comes back as label and
    // field at 3, and those below stay where they were.
    card_layout->insertRow(position, made, w);
    if (s != nullptr)
        s->label = made;
    widget = w;
    labelled = true;
    // The row remains a child of the card and an entry in the form's rows, through which its
    // widget is found for width alignment. No layout places it any more, so if shown it would be
    // drawn over the card's contents.
    hide();
    return true;
}

void form_row::report_invalid_ui_type(const generic_setting& s, int kind) const
{
    const core::console& out = error_console();
    out.console_error() << "Attempted to add invalid ui_type to form, ui_type: " << kind << out.console_endl();
    out.console_reset() << "Setting id: " << s.id << out.console_endl();
}

} // namespace zar::zel
