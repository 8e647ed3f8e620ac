/*
 * Shows on a field that a number lies outside its range, through a style property and a tool tip.
 * Refused typing travels from the validator's last refusal to mark_range.
 */
#include "app/editor/range_mark.hpp"

#include "app/widgets/repolish.hpp"

#include <QLineEdit>
#include <QPoint>
#include <QToolTip>
#include <QValidator>

namespace zar::zel {

void mark_range(QWidget* field, const std::optional<std::string>& outside)
{
    const bool marked = outside.has_value();
    // Each text change asks for clearing, so an unmarked field returns before the repolish. A
    // marked field goes on, as its reason may differ.
    if (!marked && !field->property(outside_range_property).toBool())
        return;
    // Set before the repolish, which has to see the new property.
    field->setProperty(outside_range_property, marked);
    field->setToolTip(marked ? QString::fromStdString(*outside) : QString());
    repolish(field);
}

void tell_refusals(QLineEdit* edit, QWidget* field)
{
    QObject::connect(edit, &QLineEdit::inputRejected, field, [edit, field] {
        // Validators without a refusal record give null here and show nothing. Typing 300 into a
        // field of 0 to 255 yields "300 is outside 0 to 255".
        const auto* source = dynamic_cast<const refused_number*>(edit->validator());
        if (source == nullptr || !source->last_refusal)
            return;
        const QString why = *source->last_refusal;
        mark_range(field, why.toStdString());
        // Where the user looks while typing, not only when the pointer rests on the field.
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), why, field);
    });
    QObject::connect(edit, &QLineEdit::textChanged, field, [field] { mark_range(field, std::nullopt); });
}

} // namespace zar::zel
