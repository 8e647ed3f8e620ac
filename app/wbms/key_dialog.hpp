#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zar::zel {

// The box in which the user types the 16-byte key of an SPI port, as 32 hexadecimal digits. It
// keeps every character typed and tells what keeps the text from being a key. It belongs to the
// window of `parent` and closes as cancelled when `parent` goes, so a device that goes away while
// the box is open takes only the box's answer with it.
class KeyDialog : public QDialog {
    Q_OBJECT

public:
    // The hexadecimal digits of a key.
    static constexpr int digits = 32;

    explicit KeyDialog(QWidget* parent);

    // What keeps `text` from being a key, or nothing for 32 hexadecimal digits.
    static QString problem(const QString& text);

    // Opens holding `text`, a key refused before: it is shown, and selected so that typing
    // replaces it.
    void hold(const QString& text);

    QLineEdit* key_edit;
    // Shows the typed digits while checked; the key is hidden otherwise.
    QCheckBox* show_key;
    // How many of the 32 digits are there, or which character typed is no digit.
    QLabel* digit_count;

private:
    void count_digits();
};

} // namespace zar::zel
