#pragma once

#include <QWidget>
#include <vector>

class QHBoxLayout;

namespace zar::zel {

class generic_setting;

// One row of a card. It holds one thing: a labelled setting, a whole-row widget (a nested card, a
// table) or a line of widgets. A row that already holds something ignores what would replace it.
class form_row : public QWidget {
    Q_OBJECT

public:
    explicit form_row(QWidget* parent);

    // Appends to the row's line of widgets.
    virtual void add_widget(QWidget* w);
    // The setting's id as a label, then its widget, on the row's line.
    virtual void add_setting_row(generic_setting* s);
    virtual void add_form(const QString& title, const std::vector<generic_setting*>& settings);
    // Makes `w` the row's whole content. Returns `w` when it is a card, else null; when the row
    // already holds something, that layout is returned and nothing changes.
    virtual QObject* set_widget(QWidget* w);
    // In a card, the label and `w` take the card's two columns and this row hides.
    virtual void add_labeled_widget(const QString& text, QWidget* w, generic_setting* s);
    // Lays the setting out by its ui_type.
    virtual void add_setting(generic_setting* s);

    QWidget* widget = nullptr;
    bool labelled = false;
    bool nested = false;

private:
    // The row's line, made on first use; null when the row holds something else.
    QHBoxLayout* line();
    void add_described_check_box(generic_setting* s, QWidget* w);
    void add_described_setting(generic_setting* s, QWidget* w);
    bool move_into_card(const QString& text, QWidget* w, generic_setting* s);
    void report_invalid_ui_type(const generic_setting& s, int kind) const;
};

} // namespace zar::zel
