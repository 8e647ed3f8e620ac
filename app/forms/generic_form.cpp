/*
 * Offers the plain form card in three ways: filled with settings at once, titled but empty, or
 * empty without a title.
 */
#include "app/forms/generic_form.hpp"

namespace zar::zel {

generic_form::generic_form(const QString& title, const std::vector<generic_setting*>& settings, QWidget* parent)
    : form(title, parent)
{
    add_settings(settings);
}

generic_form::generic_form(const QString& title, QWidget* parent) : form(title, parent) {}

generic_form::generic_form(QWidget* parent) : form(QString(), parent) {}

} // namespace zar::zel
