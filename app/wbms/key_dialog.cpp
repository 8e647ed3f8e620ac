#include "app/wbms/key_dialog.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

// Room for the field's frame and text margins beside the digits.
constexpr int key_edit_margin = 16;

QWidget* window_of(QWidget* parent)
{
    return parent != nullptr ? parent->window() : nullptr;
}

} // namespace

KeyDialog::KeyDialog(QWidget* parent)
    : QDialog(window_of(parent)), key_edit(new QLineEdit(this)), show_key(new QCheckBox("Show", this)),
      digit_count(new QLabel(this))
{
    // Whoever made the box on the stack destroys it; its parent going must only end it.
    if (parent != nullptr)
        connect(parent, &QObject::destroyed, this, &QDialog::reject);
    setWindowTitle("Set Encryption Key");
    auto* prompt = new QLabel("Type in 16 Byte Key and click 'OK' to load key to SPI Port.", this);
    prompt->setWordWrap(true);
    key_edit->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9A-Fa-f]{32}$"), key_edit));
    // A key is a secret: it stays hidden unless the user asks to see it, and then all of it shows.
    key_edit->setEchoMode(QLineEdit::Password);
    key_edit->setMinimumWidth(key_edit->fontMetrics().horizontalAdvance(QString(digits, 'D')) + key_edit_margin);
    connect(show_key, &QCheckBox::toggled, key_edit,
            [this](bool shown) { key_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
    connect(key_edit, &QLineEdit::textChanged, this, &KeyDialog::count_digits);
    count_digits();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* typed = new QHBoxLayout;
    typed->addWidget(digit_count);
    typed->addStretch();
    typed->addWidget(show_key);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(prompt);
    column->addWidget(key_edit);
    column->addLayout(typed);
    column->addLayout(buttons);
}

void KeyDialog::count_digits()
{
    digit_count->setText(QString("%1/%2 hexadecimal digits").arg(key_edit->text().size()).arg(digits));
}

} // namespace zar::zel
