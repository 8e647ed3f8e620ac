#pragma once

#include "app/editor/generic_setting.hpp"
#include "app/editor/number_limits.hpp"
#include "app/editor/numeric_validator.hpp"
#include "app/editor/range_mark.hpp"
#include "app/editor/write_number.hpp"

#include <QLineEdit>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace zar::zel {

// The smallest value a field of T admits by default: 0 for the unsigned types, the smallest positive
// normal number for double.
template <typename T>
constexpr T default_minimum()
{
    if constexpr (std::is_floating_point_v<T>)
        return std::numeric_limits<T>::min();
    else
        return std::numeric_limits<T>::lowest();
}

// A text field for a number of T that stores every admitted keystroke.
template <typename T>
class numeric_setting : public generic_setting {
public:
    numeric_setting(const std::string& id, core::value* value, T min = default_minimum<T>(),
                    T max = std::numeric_limits<T>::max())
        : generic_setting(id, std::is_floating_point_v<T> ? value_type::f64 : value_type::unsigned_integer, value),
          min(min), max(max)
    {}

    value_type get_value_type() const override
    {
        return std::is_floating_point_v<T> ? value_type::f64 : value_type::unsigned_integer;
    }
    ui_type get_ui_type() const override { return ui_type::line_edit; }

    QWidget* init_ui(QWidget* parent) override
    {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new numeric_validator<T>(min, max, edit));
        tell_refusals(edit, edit);
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [this](const QString& text) { write_number<T>(*this, text); });
        return edit;
    }

    // A stored number outside [min, max] shows in full, marked.
    void refresh() override
    {
        const loading_guard loading(*this);
        auto* edit = static_cast<QLineEdit*>(widget);
        if constexpr (std::is_floating_point_v<T>) {
            edit->setText(QString::number(value_as_double(), 'g', 6));
        } else {
            const std::uint64_t shown = value_as_unsigned();
            edit->setText(QString::number(shown));
            mark_range(edit, core::outside_range(core::value(shown), limits_range(min, max)));
        }
    }

    std::vector<field_limit> limits() const override
    {
        if constexpr (std::is_floating_point_v<T>)
            return {};
        else
            return {{value.get(), "", limits_range(min, max)}};
    }

    T min;
    T max;
};

} // namespace zar::zel
