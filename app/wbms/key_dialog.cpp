#include "app/wbms/key_dialog.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

QWidget* window_of(QWidget* parent)
{
    return parent != nullptr ? parent->window() : nullptr;
}

} // namespace

KeyDialog::KeyDialog(QWidget* parent) : QDialog(window_of(parent)), key_edit(new QLineEdit(this))
{
    // Whoever made the box on the stack destroys it; its parent going must only end it.
    if (parent != nullptr)
        connect(parent, &QObject::destroyed, this, &QDialog::reject);
    setWindowTitle("Set Encryption Key");
    auto* prompt = new QLabel("Type in 16 Byte Key and click 'OK' to load key to SPI Port.", this);
    prompt->setWordWrap(true);
    key_edit->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9A-Fa-f]{32}$"), key_edit));
    // A key is a secret: it is never shown, also not while it is typed.
    key_edit->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(prompt);
    column->addWidget(key_edit);
    column->addLayout(buttons);
}

} // namespace zar::zel
