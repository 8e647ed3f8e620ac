#pragma once

#include <QDialog>

class QLineEdit;

namespace zar::zel {

// The box in which the user types the 16-byte key of an SPI port, as 32 hexadecimal digits. It
// belongs to the window of `parent` and closes as cancelled when `parent` goes, so a device that
// goes away while the box is open takes only the box's answer with it.
class KeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit KeyDialog(QWidget* parent);

    QLineEdit* key_edit;
};

} // namespace zar::zel
