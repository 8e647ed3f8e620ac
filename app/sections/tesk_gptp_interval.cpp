/*
 * Edits one whole-number exponent in a spin box and shows beside it the milliseconds that 2 to
 * that power of seconds makes. A text change in the box's model goes to write_number and then to
 * the label; refresh runs the other way, from the stored value to the box. The same minimum and
 * maximum feed the box, its validator, the range mark and limits(), so they agree on what is in
 * range.
 */
#include "app/sections/tesk_gptp_interval.hpp"

#include "app/editor/number_limits.hpp"
#include "app/editor/numeric_validator.hpp"
#include "app/editor/range_mark.hpp"
#include "app/editor/spin_box.hpp"
#include "app/editor/write_number.hpp"
#include "core/value/value_conversions.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <climits>
#include <cmath>

namespace zar::zel {
namespace {

constexpr int milliseconds_width = 110;
constexpr double one_second_ms = 1000.0;

} // namespace

tesk_gptp_interval::tesk_gptp_interval(const std::string& id, core::value* value)
    : generic_setting(id, value_type::integer, value)
{}

QWidget* tesk_gptp_interval::init_ui(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    box = new spin_box<int>(holder);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->min = minimum;
    box->max = maximum;
    box->line_edit()->setValidator(new numeric_validator<int>(minimum, maximum, box));
    tell_refusals(box->line_edit(), box);
    milliseconds = new QLabel(holder);
    milliseconds->setFixedWidth(milliseconds_width);
    line->addWidget(box);
    line->addWidget(milliseconds);
    // toInt gives 0 for a text that is no whole number, and the label then reads "1000 ms".
    QObject::connect(box->model, &spin_box_model::text_changed, holder, [this](const QString& text) {
        write_number<int>(*this, text);
        milliseconds->setText(milliseconds_text(text.toInt()));
    });
    return holder;
}

void tesk_gptp_interval::refresh()
{
    const loading_guard loading(*this);
    const std::int64_t stored = current_value();
    // Clamped only to what an int can hold, not to minimum and maximum: a stored 30 stays 30 here
    // and is marked as outside the range.
    box->set_current(static_cast<int>(std::clamp<std::int64_t>(stored, INT_MIN, INT_MAX)));
    mark_range(box, core::outside_range(core::value(stored), limits_range(minimum, maximum)));
}

std::vector<field_limit> tesk_gptp_interval::limits() const
{
    return {{value.get(), "", limits_range(minimum, maximum)}};
}

std::int64_t tesk_gptp_interval::current_value() const
{
    try {
        // A value of another kind, and a number that to_int64 refuses, both end in the warning and
        // 0 below.
        if (value->is_integer() || value->is_unsigned() || value->is_f64())
            return core::to_int64(*value);
    } catch (const core::value_conversion_exception&) {
    }
    warn_wrong_kind("0");
    return 0;
}

QString tesk_gptp_interval::milliseconds_text(std::int64_t exponent)
{
    // Whole milliseconds, cut as a shift of 1000 would cut them; a double holds every power of two
    // a stored byte can give.
    const int n = static_cast<int>(std::clamp<std::int64_t>(exponent, INT_MIN, INT_MAX));
    // For -5 this is 1000 / 32 = 31.25, shown as "31 ms"; for 22 it is 4194304000, more than a
    // 32-bit int holds.
    return QString::number(std::floor(std::ldexp(one_second_ms, n)), 'f', 0) + " ms";
}

} // namespace zar::zel
