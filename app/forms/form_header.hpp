#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zar::zel {

class generic_setting;

// The line at the top of a card for switches and short controls; items appear left to right in the
// order they are added.
class form_header : public QWidget {
    Q_OBJECT

public:
    explicit form_header(QWidget* parent);

    QLabel* add_label(const QString& text, bool bold);
    // A check box comes before its label, any other widget after it. The label becomes the
    // setting's label when one is given.
    void add_labeled_widget(const QString& text, QWidget* w, bool bold, generic_setting* s);
    void add_setting(generic_setting* s, bool bold);
    void add_widget(QWidget* w);

    QWidget* widget() const { return row_widget_; }
    // The line's own layout, not the header's.
    QBoxLayout* layout() const;

private:
    QLabel* make_label(const QString& text, bool bold);
    // Before the trailing stretch.
    void append(QWidget* w);

    QVBoxLayout* column_;
    QWidget* row_widget_;
    QHBoxLayout* row_layout_;
};

} // namespace zar::zel
