#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace zar::zel {

// The start screen: the program's logo in the middle.
class home_page : public QWidget {
    Q_OBJECT

public:
    explicit home_page(QWidget* parent = nullptr);
    ~home_page() override;

    QLabel* logo_label() const;

private:
    struct form;
    std::unique_ptr<form> form_;
};

} // namespace zar::zel
