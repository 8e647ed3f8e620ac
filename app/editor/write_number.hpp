#pragma once

#include "app/editor/generic_setting.hpp"
#include "app/editor/parse_number.hpp"

#include <QString>

namespace zar::zel {

// What a number field or spin box stores for its text: a signed 0 for an empty field, else the number
// as T; text that is no number of T leaves the value alone.
template <typename T>
void write_number(generic_setting& setting, const QString& text)
{
    if (text.isEmpty()) {
        setting.set_value(core::value(0));
        return;
    }
    if (const auto number = parse_number<T>(text.toStdString()))
        setting.set_value(core::value(*number));
}

} // namespace zar::zel
