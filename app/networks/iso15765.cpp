/*
 * Edits a step count as text and shows beside it the time it amounts to. Typing runs the
 * textChanged handler, which stores the number in the field's own kind and updates the time;
 * refresh() goes the other way, from the stored value to the text, the range mark and the time.
 * The validator, the mark and limits() all take their bounds from lowest() and steps_limit, so
 * they agree.
 */
#include "app/networks/iso15765.hpp"

#include "app/editor/number_limits.hpp"
#include "app/editor/numeric_validator.hpp"
#include "app/editor/range_mark.hpp"
#include "core/value/number_range.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zar::zel {
namespace {

// The largest shift is 1563 * 6.4 = 10003.2μs, and lowest() negates the same number for a signed
// field.
constexpr short steps_limit = 1563;
constexpr double step_us = 6.4;
// Below 2^63, so truncating a stored double toward zero stays defined.
constexpr double double_in_range = 9.2e18;

} // namespace

iso15765::iso15765(core::value* offset, bool unsigned_field)
    : form_settings("ISO15765-2", offset, false, value_type::integer)
{
    auto* row = add<iso15765_offset>("IFS Shift Register (μs)", offset, unsigned_field);
    row->description = std::string("This value is added to the received Inner Frame Spacing\n"
                                   "for USDT frames transmitted from Kinlet.\n"
                                   "Each increment represents 6.4μs. Range: [") +
                       (unsigned_field ? "0" : "-1563") + ", 1563]";
}

iso15765_offset::iso15765_offset(const std::string& id, core::value* offset, bool unsigned_field)
    : generic_setting(id, value_type::integer, offset), unsigned_field_(unsigned_field)
{}

QWidget* iso15765_offset::init_ui(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    edit = new QLineEdit(holder);
    result = new QLabel(holder);
    result->setTextFormat(Qt::PlainText);
    layout->addWidget(edit);
    layout->addWidget(result);
    edit->setValidator(new numeric_validator<short>(lowest(), steps_limit, edit));
    tell_refusals(edit, edit);
    holder->setMinimumHeight(edit->font().pointSize() + 30);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
        // toInt gives 0 for what is no number yet: an empty field or a lone "-".
        const int steps = text.toInt();
        // An unsigned field takes the number as one, so the stored value keeps the field's kind.
        set_value(unsigned_field_ ? core::value(static_cast<std::uint64_t>(std::max(steps, 0)))
                                  : core::value(std::int64_t{steps}));
        show_result(steps);
    });
    // Writes the text anew from the stored number once editing ends, so "007" becomes "7".
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { refresh(); });
    return holder;
}

void iso15765_offset::refresh()
{
    // setText() below fires textChanged, so the guard has to be alive while that handler runs.
    const loading_guard loading(*this);
    const int steps = stored_steps();
    edit->setText(QString::number(steps));
    // A stored number beyond the bounds is shown as it is and marked, not clamped: 2000 stays
    // "2000" in the field.
    mark_range(edit, core::outside_range(core::value(std::int64_t{steps}), limits_range(lowest(), steps_limit)));
    show_result(steps);
}

// For 3 steps the text is "19.200000", and cutting five characters leaves "19.2".
void iso15765_offset::show_result(int steps)
{
    // "%f" keeps six decimals; the row shows one.
    const QString time = QString::asprintf("%f", steps * step_us).chopped(5);
    result->setText(" x 6.4μs = " + time + "μs");
}

std::vector<field_limit> iso15765_offset::limits() const
{
    return {{value.get(), "", limits_range(lowest(), steps_limit)}};
}

short iso15765_offset::lowest() const
{
    // Negating a short gives an int, hence the cast back.
    return unsigned_field_ ? short{0} : static_cast<short>(-steps_limit);
}

// Accepts signed, unsigned and floating values. A double loses its fraction (12.9 gives 12); a NaN
// or a huge one fails the range test and reads as 0 with a warning, like a value of another kind.
int iso15765_offset::stored_steps() const
{
    std::int64_t stored = 0;
    if (value->is_integer())
        stored = value->get_integer();
    else if (value->is_unsigned())
        stored = static_cast<std::int64_t>(value->get_unsigned());
    else if (value->is_f64() && std::abs(value->get_f64()) < double_in_range)
        stored = static_cast<std::int64_t>(value->get_f64());
    else
        warn_wrong_kind("0");
    // Only the low 16 bits count: 65535 reads as -1 in a signed field and as 65535 in an unsigned
    // one, and 70000 reads as 4464 in both.
    return unsigned_field_ ? static_cast<int>(static_cast<std::uint16_t>(stored))
                           : static_cast<int>(static_cast<std::int16_t>(stored));
}

} // namespace zar::zel
