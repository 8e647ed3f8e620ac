/*
 * Ties a page to one setting of the tree. Refreshing the page is passed on to that setting, and
 * each form placed on the page gets the enable box on top when the setting is a network.
 */
#include "app/pages/settings_page.hpp"

#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_row.hpp"
#include "app/widgets/fonts.hpp"

#include <QHBoxLayout>
#include <QLabel>

namespace zar::zel {
namespace {

constexpr int enable_row_height = 30;

net_enable_setting* network_enable_of(generic_setting* setting)
{
    // Null for a setting that is not a network; the page then has no enable row.
    auto* network = dynamic_cast<network_settings*>(setting);
    return network != nullptr ? network->network_enable : nullptr;
}

} // namespace

settings_page::settings_page(generic_setting* setting, QWidget* parent)
    : margined_page(setting->id, parent), setting_(setting), net_enable_(network_enable_of(setting))
{}

void settings_page::load() {}

void settings_page::refresh()
{
    // Values come first, so that what notify sets off works with the refreshed ones.
    setting_->refresh();
    setting_->notify();
}

void settings_page::setup_form(QWidget* form)
{
    margined_page::setup_form(form);
    if (net_enable_ == nullptr)
        return;
    // Prepended, so the box stands above rows the form already has when it is placed.
    form_row* row = static_cast<zel::form*>(form)->prepend_row();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(2, 2, 2, 2);
    auto* text = new QLabel(QString::fromStdString(net_enable_->id), row);
    text->setFont(label_font(false));
    text->setMaximumHeight(enable_row_height);
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    net_enable_->label = text;
    QWidget* box = net_enable_->init(row);
    box->setMaximumHeight(enable_row_height);
    line->addWidget(box);
    line->addWidget(text);
    line->addStretch();
}

} // namespace zar::zel
