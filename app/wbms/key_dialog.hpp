#pragma once

#include <QDialog>

class QLineEdit;

namespace zar::zel {

// The box in which the user types the 16-byte key of an SPI port, as 32 hexadecimal digits.
class KeyDialog : public QDialog {
    Q_OBJECT

public:
    explicit KeyDialog(QWidget* parent);

    QLineEdit* key_edit;
};

} // namespace zar::zel
