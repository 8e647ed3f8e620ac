#pragma once

#include <QDialog>
#include <memory>

namespace zar::zel {

// The Help menu's box with the program's version and copyright notice.
class about_dialog : public QDialog {
    Q_OBJECT

public:
    explicit about_dialog(QWidget* parent = nullptr);
    ~about_dialog() override;

private:
    struct form;
    std::unique_ptr<form> form_;
};

} // namespace zar::zel
