#pragma once

#include "app/editor/number_limits.hpp"
#include "app/editor/parse_number.hpp"

#include <QValidator>
#include <type_traits>

namespace zar::zel {

// Admits a decimal number in [min, max] and the beginnings of one ("", "-", "."); it never answers
// Acceptable, since the settings write on every text change.
template <typename T>
class numeric_validator : public QValidator {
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
        if (!number || !within_limits(*number, min, max))
            return Invalid;
        return Intermediate;
    }

    T min;
    T max;
};

} // namespace zar::zel
