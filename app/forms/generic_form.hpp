#pragma once

#include "app/forms/form.hpp"

#include <vector>

namespace zar::zel {

// A card inside a row or an embedded form: the same card, without the section styling.
class generic_form : public form {
    Q_OBJECT

public:
    // One row per setting, in order.
    generic_form(const QString& title, const std::vector<generic_setting*>& settings, QWidget* parent);
    generic_form(const QString& title, QWidget* parent);
    explicit generic_form(QWidget* parent);
};

} // namespace zar::zel
