/*
 * Shows the supported-device lines in a read-only list above a Close button. The form builds the
 * widgets, the constructor fills the list, and the height is settled only when the dialog is
 * shown. That last step relies on the rows being there already.
 */
#include "app/about/supported_devices_dialog.hpp"

#include "app/about/supported_devices.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace zar::zel {

struct supported_devices_dialog::form {
    QVBoxLayout* column;
    QHBoxLayout* horizontal_layout;
    QListWidget* support_list;
    QDialogButtonBox* buttons;

    explicit form(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("supported_devices_dialog");
        dialog->resize(300, 325);
        column = new QVBoxLayout(dialog);
        horizontal_layout = new QHBoxLayout();
        horizontal_layout->setObjectName("horizontalLayout");
        column->addLayout(horizontal_layout);
        support_list = new QListWidget(dialog);
        support_list->setObjectName("support_list");
        // With focus and selection both off, the rows read as plain text and cannot be
        // highlighted.
        support_list->setFocusPolicy(Qt::NoFocus);
        support_list->setSelectionMode(QAbstractItemView::NoSelection);
        horizontal_layout->addWidget(support_list);
        buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        column->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        dialog->setWindowTitle(QCoreApplication::translate("supported_devices_dialog", "Supported Devices"));
    }
};

supported_devices_dialog::supported_devices_dialog(QWidget* parent)
    : QDialog(parent), form_(std::make_unique<form>(this))
{
    form_->support_list->addItems(supported_device_lines());
}

void supported_devices_dialog::showEvent(QShowEvent* event)
{
    // Rows take their height from the theme's style sheet, known only once the list is polished.
    QListWidget* list = form_->support_list;
    list->ensurePolished();
    int rows = 0;
    for (int row = 0; row < list->count(); ++row)
        rows += list->sizeHintForRow(row);
    // The frame counts twice, for top and bottom: 25 rows of 17 pixels with a 1 pixel frame need
    // 25 * 17 + 2 = 427. As a minimum it makes the layout enlarge the dialog beyond its initial
    // 325.
    list->setMinimumHeight(rows + 2 * list->frameWidth());
    QDialog::showEvent(event);
}

supported_devices_dialog::~supported_devices_dialog() = default;

// The list stays owned by the dialog; the pointer is valid only as long as the dialog lives.
QListWidget* supported_devices_dialog::support_list() const
{
    return form_->support_list;
}

} // namespace zar::zel
