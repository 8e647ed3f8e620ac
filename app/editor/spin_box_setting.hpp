#pragma once

#include "app/editor/generic_setting.hpp"
#include "app/editor/number_limits.hpp"
#include "app/editor/numeric_validator.hpp"
#include "app/editor/range_mark.hpp"
#include "app/editor/spin_box.hpp"
#include "app/editor/write_number.hpp"

#include <limits>
#include <string>
#include <vector>

namespace zar::zel {

// A spin box for an unsigned number of T; pages may narrow min, max and step before init.
template <typename T>
class spin_box_setting : public generic_setting {
public:
    spin_box_setting(const std::string& id, core::value* value)
        : generic_setting(id, value_type::unsigned_integer, value)
    {}

    value_type get_value_type() const override { return value_type::unsigned_integer; }
    ui_type get_ui_type() const override { return ui_type::spin_box; }

    QWidget* init_ui(QWidget* parent) override
    {
        auto* made = new spin_box<T>(parent);
        made->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        made->min = min;
        made->max = max;
        made->line_edit()->setValidator(new numeric_validator<T>(min, max, made));
        tell_refusals(made->line_edit(), made);
        made->step = step;
        QObject::connect(made->model, &spin_box_model::text_changed, made,
                         [this](const QString& text) { write_number<T>(*this, text); });
        box = made;
        return made;
    }

    // A stored number wider than T shows cut to T's width, as the device will hold it; one outside
    // [min, max] shows in full, marked.
    void refresh() override
    {
        const loading_guard loading(*this);
        const T shown = static_cast<T>(value_as_unsigned());
        box->set_current(shown);
        mark_range(box, core::outside_range(core::value(std::uint64_t{shown}), limits_range(min, max)));
    }

    std::vector<field_limit> limits() const override { return {{value.get(), "", limits_range(min, max)}}; }

    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
    T step = 1;
    spin_box<T>* box = nullptr;
};

} // namespace zar::zel
