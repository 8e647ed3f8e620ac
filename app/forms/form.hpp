#pragma once

#include <QWidget>
#include <vector>

class QFormLayout;
class QGroupBox;

namespace zar::zel {

class form_header;
class form_row;
class generic_setting;
class group_settings;

// A card: a titled group box holding a two-column form layout, optionally topped by a header for
// switches and short controls. The concrete cards are card_styled_form and generic_form.
class form : public QWidget {
    Q_OBJECT

public:
    virtual form_row* add_row();
    // Creates the header once; a non-empty title given then becomes the card's title.
    virtual form_header* add_header(const QString& title);
    form_header* header();
    // A row above every other, the header included.
    form_row* prepend_row();
    void add_setting(generic_setting* s);
    void add_settings(const std::vector<generic_setting*>& settings);
    QString title() const;
    void set_title(const QString& t);

    QGroupBox* card() const { return card_; }
    QFormLayout* form_layout() const { return layout_; }
    const std::vector<form_row*>& rows() const { return rows_; }

    // One row per child of `g`: the labelled ones first, then the whole-row ones. Sections, the
    // device root and a child that switches the group itself are not rows.
    static void add_group(form* f, group_settings* g);
    // Gives every labelled value widget of the card and its nested cards one fixed width, the
    // widest or the narrowest of their preferred widths. Check boxes keep theirs.
    static void align_widget_widths(form* f, bool widest);

protected:
    form(const QString& title, QWidget* parent);

private:
    form_row* make_row();

    QGroupBox* card_;
    form_header* header_ = nullptr;
    std::vector<form_row*> rows_;
    QFormLayout* layout_;
};

} // namespace zar::zel
