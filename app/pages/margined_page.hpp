#pragma once

#include "app/pages/page.hpp"

#include <string>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace zar::zel {

// A page that scrolls a column of centred card slots (sections), each carrying one form. Pages
// built on it say what loading and refreshing mean.
class margined_page : public page {
public:
    // One centred slot of the column, never wider than 80 lines of text are high.
    class section : public QWidget {
    public:
        section(margined_page* page, QWidget* parent);

        // Places the widget in the slot; a form also gets the page's setup (its card title).
        void set_form(QWidget* widget);

        QWidget* form() const { return form_; }
        QWidget* card_host() const { return card_host_; }

    private:
        margined_page* page_;
        QWidget* card_host_;
        QHBoxLayout* row_;
        QWidget* form_ = nullptr;
        QVBoxLayout* card_column_;
    };

    margined_page(const std::string& title, QWidget* parent);

    void load() override = 0;
    void refresh() override = 0;
    const char* page_name() const override;

    // Sections have no title of their own: a user sees the card title of their form.
    section* add_section();
    // Called with every form placed in one of the sections: titles the card with the page's title.
    virtual void setup_form(QWidget* form);

    const std::string& title() const { return title_; }
    QScrollArea* scroll_area() const { return scroll_area_; }
    const std::vector<section*>& sections() const { return sections_; }

private:
    std::string title_;
    QScrollArea* scroll_area_;
    QWidget* content_;
    QVBoxLayout* column_;
    std::vector<section*> sections_;
};

} // namespace zar::zel
