#pragma once

#include "app/forms/form.hpp"

namespace zar::zel {

// The card of a settings page's section.
class card_styled_form : public form {
    Q_OBJECT

public:
    card_styled_form(const QString& title, QWidget* parent);
    explicit card_styled_form(QWidget* parent);
};

} // namespace zar::zel
