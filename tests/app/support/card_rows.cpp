/*
 * Reads a form back as the names a user would see. card_rows walks the form layout by row and
 * picks the name by the kind of row, while header_labels collects the label texts found below the
 * header. Rows that fit none of the known kinds are skipped, so a list can be shorter than the
 * layout.
 */
#include "tests/app/support/card_rows.hpp"

#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

namespace zar::test_support {

QStringList card_rows(const zar::zel::form& card)
{
    QStringList rows;
    QFormLayout* layout = card.form_layout();
    for (int i = 0; i < layout->rowCount(); ++i) {
        // A row with a label is finished here, even if its label widget is not a QLabel and gives
        // no text.
        if (QLayoutItem* label = layout->itemAt(i, QFormLayout::LabelRole)) {
            if (auto* text = qobject_cast<QLabel*>(label->widget()))
                rows << text->text();
            continue;
        }
        QLayoutItem* spanning = layout->itemAt(i, QFormLayout::SpanningRole);
        auto* row = spanning != nullptr ? qobject_cast<zar::zel::form_row*>(spanning->widget()) : nullptr;
        if (row == nullptr)
            continue;
        if (row->nested) {
            // The nested flag is what vouches for this cast; the widget's type is not checked.
            rows << static_cast<zar::zel::form*>(row->widget)->title();
        } else if (row->findChild<QCheckBox*>() != nullptr) {
            if (const auto* text = row->findChild<QLabel*>())
                rows << text->text();
        }
    }
    return rows;
}

QStringList header_labels(zar::zel::form& card)
{
    QStringList found;
    // A card without a header gives an empty list.
    if (card.header() == nullptr)
        return found;
    for (const QLabel* label : card.header()->findChildren<QLabel*>())
        found << label->text();
    return found;
}

} // namespace zar::test_support
