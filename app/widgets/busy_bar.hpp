#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zar::zel {

// A thin strip that says what the program waits for, with a running bar of unknown length.
class busy_bar : public QWidget {
    Q_OBJECT

public:
    explicit busy_bar(QWidget* parent = nullptr);

    void show_doing(const QString& text);

    QLabel* text_label() const { return text_; }

private:
    QLabel* text_;
    QProgressBar* bar_;
};

} // namespace zar::zel
