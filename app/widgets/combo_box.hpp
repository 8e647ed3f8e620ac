#pragma once

#include <QComboBox>

namespace zar::zel {

// A combo box whose popup always opens directly under it, whatever the style would do.
class combo_box : public QComboBox {
    Q_OBJECT

public:
    explicit combo_box(QWidget* parent = nullptr);

    void showPopup() override;
};

} // namespace zar::zel
