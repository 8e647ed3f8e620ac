#pragma once

#include <QString>
#include <optional>
#include <string>

class QLineEdit;
class QWidget;

namespace zar::zel {

// The property the style sheet draws a number field outside its range by.
inline constexpr const char* outside_range_property = "outside_range";

// What a number field's validator refused last, when it was a number outside the field's range
// ("2000 is outside -1563 to 1563"); nothing for text that is no number.
struct refused_number {
    mutable std::optional<QString> last_refusal;
};

// Marks a number field whose number lies outside its range, with a tool tip that says why
// ("200 is outside 0 to 31"); nothing for `outside` clears the mark.
void mark_range(QWidget* field, const std::optional<std::string>& outside);

// Tells a number typed into `edit`, the text of `field`, that the edit's validator (a
// `refused_number`) refuses as outside the range: the field is marked and the tool tip shows at
// once. Every edit the field takes clears the mark.
void tell_refusals(QLineEdit* edit, QWidget* field);

} // namespace zar::zel
