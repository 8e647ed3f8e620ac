#include "app/about/supported_devices_dialog.hpp"

#include "app/about/supported_devices.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>

namespace zar::zel {

struct supported_devices_dialog::form {
    QHBoxLayout* horizontal_layout;
    QListWidget* support_list;

    explicit form(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("supported_devices_dialog");
        dialog->resize(300, 325);
        horizontal_layout = new QHBoxLayout(dialog);
        horizontal_layout->setObjectName("horizontalLayout");
        support_list = new QListWidget(dialog);
        support_list->setObjectName("support_list");
        support_list->setFocusPolicy(Qt::NoFocus);
        support_list->setSelectionMode(QAbstractItemView::NoSelection);
        horizontal_layout->addWidget(support_list);
        dialog->setWindowTitle(QCoreApplication::translate("supported_devices_dialog", "Supported Devices"));
    }
};

supported_devices_dialog::supported_devices_dialog(QWidget* parent)
    : QDialog(parent), form_(std::make_unique<form>(this))
{
    form_->support_list->addItems(supported_device_lines());
}

supported_devices_dialog::~supported_devices_dialog() = default;

QListWidget* supported_devices_dialog::support_list() const
{
    return form_->support_list;
}

} // namespace zar::zel
