#pragma once

#include <QListView>

namespace zar::zel {

class nav_list_delegate;
class nav_list_model;
class net_enable_setting;

// The navigation list of a page viewer. A click on a group header folds or unfolds its pages; the
// keyboard moves over page rows only.
class nav_list_view : public QListView {
    Q_OBJECT

public:
    explicit nav_list_view(QWidget* parent = nullptr);

    void clear();
    void add_header(const QString& label);
    void add_page(const QString& label, bool child, net_enable_setting* setting);
    void set_net_enable(const QString& label, net_enable_setting* setting);
    // Makes the first page row of that name current and scrolls to it.
    void select_page(const QString& name);
    void expand_all();
    void collapse_all();
    // The width that shows every row's whole name beside a vertical scroll bar.
    int full_width() const;

    nav_list_model* list_model() const { return model_; }

signals:
    void page_selected(QString label);

public slots:
    void on_clicked(QModelIndex index);
    void on_current_changed(QModelIndex current);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool is_header(int row) const;
    // Flips the header and hides or shows the child rows right below it.
    void toggle_group(int header_row);
    bool is_stop(int row) const;
    // The list from its top, scrolled only as far as the current row needs.
    void show_current();

    nav_list_model* model_;
    nav_list_delegate* delegate_;
};

} // namespace zar::zel
