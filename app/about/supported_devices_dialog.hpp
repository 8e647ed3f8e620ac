#pragma once

#include <QDialog>
#include <memory>

class QListWidget;

namespace zar::zel {

// The Help menu's list of the models the program supports, by product name.
class supported_devices_dialog : public QDialog {
    Q_OBJECT

public:
    explicit supported_devices_dialog(QWidget* parent = nullptr);
    ~supported_devices_dialog() override;

    QListWidget* support_list() const;

protected:
    // Tall enough for every row, whole, in the theme in force.
    void showEvent(QShowEvent* event) override;

private:
    struct form;
    std::unique_ptr<form> form_;
};

} // namespace zar::zel
