#pragma once

#include "app/editor/network_settings.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "tests/app/editor/network_fixtures.hpp"

#include <QWidget>
#include <string>

namespace zar::test_support {

// A network form drawn the way every section draws itself: a settings page with one card.
class test_network : public zel::network_settings {
public:
    explicit test_network(const std::string& id, core::value* value = nullptr)
        : network_settings(id, value_type::object, value)
    {}

    ui_type get_ui_type() const override { return ui_type::section; }

    QWidget* init_ui(QWidget* parent) override
    {
        auto* made = new zel::settings_page(this, parent);
        zel::margined_page::section* slot = made->add_section();
        card = new zel::card_styled_form(slot);
        zel::form::add_group(card, this);
        zel::form::align_widget_widths(card, true);
        slot->set_form(card);
        return made;
    }

    zel::form* card = nullptr;
};

// A section page that counts how often it is built and refreshed.
class counting_section : public zel::form_settings {
public:
    explicit counting_section(const std::string& id) : form_settings(id, nullptr, false) {}

    QWidget* init_ui(QWidget* parent) override
    {
        ++builds;
        return form_settings::init_ui(parent);
    }

    void refresh() override
    {
        ++refreshes;
        form_settings::refresh();
    }

    int builds = 0;
    int refreshes = 0;
};

} // namespace zar::test_support
