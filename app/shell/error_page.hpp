#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QTableWidget;
class QTextEdit;

namespace zar::zel {

// The tray under the pages: error and warning rows above a timestamped log.
class error_page : public QWidget {
    Q_OBJECT

public:
    // A row's optional button; no button when the label is empty.
    struct action {
        std::function<void()> callback = [] {};
        std::string label;
    };

    using clock = std::function<QDateTime()>;

    explicit error_page(QWidget* parent = nullptr);
    ~error_page() override;

    void add_row(const QString& message, bool warning, action row_action);
    // One line "[yyyy-MM-dd HH:mm:ss] text", never read as markup.
    void log(const QString& text);

    // The time the log stamps its lines with; the local time unless replaced.
    void set_clock(clock now);

    QTableWidget* table() const;
    QTextEdit* log_view() const;

public slots:
    void clear_error_table();
    void clear_log();
    void copy_log();

private:
    struct form;
    std::unique_ptr<form> form_;
    clock now_;
};

} // namespace zar::zel
