#pragma once

#include "app/editor/number_limits.hpp"
#include "app/editor/parse_number.hpp"
#include "app/editor/range_mark.hpp"

#include <QValidator>
#include <algorithm>
#include <optional>
#include <type_traits>

namespace zar::zel {

// Admits a decimal number in [min, max] and the beginnings of one ("", "-", "."); it never answers
// Acceptable, since the settings write on every text change. A whole number it refuses is kept as
// the last refusal, for the field to tell.
template <typename T>
class numeric_validator : public QValidator, public refused_number {
public:
    numeric_validator(T min, T max, QObject* parent = nullptr) : QValidator(parent), min(min), max(max) {}

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        if constexpr (std::is_signed_v<T>) {
            if (min < 0 && input == "-")
                return Intermediate;
        }
        if constexpr (std::is_floating_point_v<T>) {
            if (input == ".")
                return Intermediate;
        }
        const auto number = parse_number<T>(input.toStdString());
        if (!number || !within_limits(*number, min, max)) {
            last_refusal = refusal(input);
            return Invalid;
        }
        return Intermediate;
    }

    T min;
    T max;

private:
    // Text that is a whole number, as typed, outside the range; nothing for other text.
    std::optional<QString> refusal([[maybe_unused]] const QString& input) const
    {
        if constexpr (std::is_floating_point_v<T>) {
            return std::nullopt;
        } else {
            const qsizetype digits_from = input.startsWith('-') ? 1 : 0;
            const bool whole = input.size() > digits_from && std::all_of(input.begin() + digits_from, input.end(),
                                                                         [](QChar c) { return c.isDigit(); });
            if (!whole)
                return std::nullopt;
            const core::number_range range = limits_range(min, max);
            return input + " is outside " + QString::number(range.min) + " to " + QString::number(range.max);
        }
    }
};

} // namespace zar::zel
