/*
 * Holds the dark and light colours of the style sheet placeholders and writes them into a
 * template. Both tables have the same keys; a key left out of one would leave its placeholder
 * unfilled in that theme.
 */
#include "app/theme/theme_values.hpp"

namespace zar::zel {

const theme_table& dark_theme_values()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const theme_table table{
        {"{{BG_DARK}}", "#1b1b1b"},      {"{{BG_POPUP}}", "#1E1E1E"},
        {"{{BG_HOVER}}", "#2E2E2E"},     {"{{TEXT}}", "#aeadac"},
        {"{{TEXT_BRIGHT}}", "#f1f1f1"},  {"{{SELECTED}}", "#3A3A3A"},
        {"{{BORDER}}", "#404040"},       {"{{CHECKBOX_BG}}", "#333333"},
        {"{{SCROLLBAR_BG}}", "#1d2023"}, {"{{SCROLLBAR_HOVER}}", "#76797c"},
        {"{{ACCENT}}", "#3daee9"},
    };
    return table;
}

const theme_table& light_theme_values()
{
    static const theme_table table{
        {"{{BG_DARK}}", "#e0e0e0"},      {"{{BG_POPUP}}", "#ffffff"},
        {"{{BG_HOVER}}", "#d0d0d0"},     {"{{TEXT}}", "#1a1a1a"},
        {"{{TEXT_BRIGHT}}", "#000000"},  {"{{SELECTED}}", "#b0c8e8"},
        {"{{BORDER}}", "#aaaaaa"},       {"{{CHECKBOX_BG}}", "#dddddd"},
        {"{{SCROLLBAR_BG}}", "#d0d0d0"}, {"{{SCROLLBAR_HOVER}}", "#aaaaaa"},
        {"{{ACCENT}}", "#3daee9"},
    };
    return table;
}

const theme_table& theme_values(int effective_theme)
{
    return effective_theme == 1 ? dark_theme_values() : light_theme_values();
}

// Works on its own copy of the text: with the dark table, "color: {{TEXT}};" becomes "color:
// #aeadac;".
QString fill_placeholders(QString text, const theme_table& values)
{
    // Every placeholder is closed by "}}", so none is a prefix of another and the order is free.
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        text.replace(entry.key(), entry.value(), Qt::CaseSensitive);
    return text;
}

} // namespace zar::zel
