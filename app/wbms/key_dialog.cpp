#include "app/wbms/key_dialog.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace zar::zel {
namespace {

// Room for the field's frame and text margins beside the digits.
constexpr int key_edit_margin = 16;

QWidget* window_of(QWidget* parent)
{
    return parent != nullptr ? parent->window() : nullptr;
}

bool hex_digit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The first character of `text` that is no hexadecimal digit.
std::optional<QString> first_non_digit(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (!hex_digit(c))
            return QString::fromUcs4(&c, 1);
    }
    return std::nullopt;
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

QString KeyDialog::problem(const QString& text)
{
    if (const auto wrong = first_non_digit(text))
        return QString("\"%1\" is not a hexadecimal digit: a key holds only 0-9 and A-F.").arg(*wrong);
    return text.size() == digits ? QString() : QString("Key size needs to be 16 bytes!");
}

void KeyDialog::hold(const QString& text)
{
    key_edit->setText(text);
    if (text.isEmpty())
        return;
    show_key->setChecked(true);
    key_edit->selectAll();
}

void KeyDialog::count_digits()
{
    const QString text = key_edit->text();
    if (const auto wrong = first_non_digit(text))
        digit_count->setText(QString("\"%1\" is not a hexadecimal digit").arg(*wrong));
    else
        digit_count->setText(QString("%1/%2 hexadecimal digits").arg(text.size()).arg(digits));
}

} // namespace zar::zel
