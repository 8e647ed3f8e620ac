#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;

namespace zar::zel {

// A small window for one long device operation: a title, a progress bar and a status line.
class progress_window : public QWidget {
    Q_OBJECT

public:
    // The status kind that marks a failure.
    static constexpr int failure_status = 3;

    progress_window(const QString& title, QWidget* parent = nullptr);
    ~progress_window() override;

    bool failed() const { return failed_; }
    QProgressBar* progress_bar() const;
    QLabel* status_label() const;
    QLabel* title_label() const;

signals:
    void about_to_close();

public slots:
    void reset();
    // `progress` is a fraction from 0 to 1, absent when the amount of work is unknown.
    void update_status(int type, QString msg, std::optional<double> progress);
    void add_cancel_button(std::function<void()> cb = {});

protected:
    // Opens over the main window, wholly on its screen.
    void showEvent(QShowEvent* event) override;
    // Enables the main window again: its opener disabled it.
    void closeEvent(QCloseEvent* event) override;

private:
    void mark_failed();

    struct form;
    std::unique_ptr<form> form_;
    bool failed_ = false;
};

} // namespace zar::zel
