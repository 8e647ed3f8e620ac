#pragma once

#include "app/pages/margined_page.hpp"

namespace zar::zel {

class generic_setting;
class net_enable_setting;

// The page of one section of the settings tree, titled with the section's id. On a network's page
// every form starts with that network's "Network Enable" box.
class settings_page : public margined_page {
public:
    settings_page(generic_setting* setting, QWidget* parent);

    void load() override;
    // Shows the values of the tree and settles the enabled states.
    void refresh() override;
    void setup_form(QWidget* form) override;

    generic_setting* setting() const { return setting_; }
    net_enable_setting* net_enable() const { return net_enable_; }

private:
    generic_setting* setting_;
    net_enable_setting* net_enable_ = nullptr;
};

} // namespace zar::zel
