/*
 * Builds a small fixed-layout dialog in code and fills it from the product constants. The nested
 * form creates the widgets, with the title already filled in; the constructor then sets the two
 * value labels left empty there. The widgets and the top layout belong to the dialog through Qt's
 * parent links, so the form only keeps plain pointers to them.
 */
#include "app/about/about_dialog.hpp"

#include "app/about/product_info.hpp"
#include "app/widgets/fonts.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

QLabel* named_label(QWidget* parent, const char* name, const QString& text = QString())
{
    // Owned by the parent, so callers never delete a label.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A caption beside its value, 20 to 80.
QHBoxLayout* labelled_row(const char* name, QLabel* caption, QLabel* value)
{
    // Made without a parent: addLayout later hands the row to the dialog's column.
    auto* row = new QHBoxLayout();
    row->setObjectName(name);
    row->addWidget(caption, 20);
    row->addWidget(value, 80);
    return row;
}

} // namespace

struct about_dialog::form {
    QVBoxLayout* vertical_layout_2;
    QLabel* product_name;
    QLabel* version_label;
    QLabel* version_number;
    QLabel* copyright_label;
    QLabel* copyright_info;

    explicit form(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("AboutDialog");
        dialog->resize(378, 93);
        vertical_layout_2 = new QVBoxLayout(dialog);
        vertical_layout_2->setObjectName("verticalLayout_2");
        product_name = named_label(dialog, "productName", QString("%1 %2").arg(product_full_name, release_version));
        product_name->setFont(title_font());
        vertical_layout_2->addWidget(product_name);
        version_label = named_label(dialog, "versionLabel", "Version:");
        version_number = named_label(dialog, "versionNumber");
        copyright_label = named_label(dialog, "copyrightLabel", "Copyright:");
        copyright_info = named_label(dialog, "copyrightInfo");
        vertical_layout_2->addLayout(labelled_row("horizontalLayout", version_label, version_number));
        vertical_layout_2->addLayout(labelled_row("horizontalLayout_2", copyright_label, copyright_info));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        vertical_layout_2->addWidget(buttons);
        // Close has the reject role, so a click on it arrives as rejected, not accepted.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        dialog->setWindowTitle(QCoreApplication::translate("AboutDialog", "About ") + product_full_name);
    }
};

about_dialog::about_dialog(QWidget* parent) : QDialog(parent), form_(std::make_unique<form>(this))
{
    form_->version_number->setText(release_version);
    form_->copyright_info->setText(copyright_notice);
}

// Defined here, where form is complete, because unique_ptr needs the full type to delete it.
about_dialog::~about_dialog() = default;

} // namespace zar::zel
