/*
 * Shows a fixed HTML notice in a text browser that fills the dialog. The form does all the work in
 * its constructor, and the dialog only keeps it alive. Layout and browser are children of the
 * dialog, which deletes them.
 */
#include "app/about/about_qt_dialog.hpp"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zar::zel {

struct about_qt_dialog::form {
    QVBoxLayout* vertical_layout_2;
    QTextBrowser* text_browser;

    explicit form(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("AboutQtDialog");
        dialog->resize(400, 300);
        vertical_layout_2 = new QVBoxLayout(dialog);
        vertical_layout_2->setObjectName("verticalLayout_2");
        text_browser = new QTextBrowser(dialog);
        text_browser->setObjectName("textBrowser");
        // Without this the browser would try to load a clicked web link as its own document
        // instead of passing it to the system's browser.
        text_browser->setOpenExternalLinks(true);
        vertical_layout_2->addWidget(text_browser);
        dialog->setWindowTitle("About Qt");
        text_browser->setHtml(QCoreApplication::translate(
            "AboutQtDialog",
            "<p>This application uses the Qt framework, licensed under the GNU Lesser General Public License "
            "(LGPL) version 3.</p>"
            "<p>Qt is Copyright (C) The Qt Company Ltd. and other contributors.</p>"
            "<p>For more information on Qt, see <a href=\"https://www.qt.io\">https://www.qt.io</a>.</p>"));
    }
};

about_qt_dialog::about_qt_dialog(QWidget* parent) : QDialog(parent), form_(std::make_unique<form>(this)) {}

// Needs the complete form, so it cannot be defaulted in the header.
about_qt_dialog::~about_qt_dialog() = default;

} // namespace zar::zel
