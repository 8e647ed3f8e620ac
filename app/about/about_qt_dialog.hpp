#pragma once

#include <QDialog>
#include <memory>

namespace zar::zel {

// The Help menu's notice on the Qt framework the program is built on.
class about_qt_dialog : public QDialog {
    Q_OBJECT

public:
    explicit about_qt_dialog(QWidget* parent = nullptr);
    ~about_qt_dialog() override;

private:
    struct form;
    std::unique_ptr<form> form_;
};

} // namespace zar::zel
