/*
 * Both constructors only hand the title and parent to form, which builds everything.
 */
#include "app/forms/card_styled_form.hpp"

namespace zar::zel {

card_styled_form::card_styled_form(const QString& title, QWidget* parent) : form(title, parent) {}

card_styled_form::card_styled_form(QWidget* parent) : form(QString(), parent) {}

} // namespace zar::zel
