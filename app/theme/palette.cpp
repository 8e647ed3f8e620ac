/*
 * Builds a palette for the dark or light theme from one table of colours. make_palette() first
 * gives the QPalette constructor a few base colours, from which it fills the groups, and then lays
 * the table over them row by row. Table order matters, because a later row overwrites an earlier
 * one for the same group and role.
 */
#include "app/theme/palette.hpp"

namespace zar::zel {
namespace {

// One colour for a group and role, in both themes. A row for All covers the active, inactive and
// disabled groups, so a row for a single group has to come after it.
struct palette_entry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    const char* dark;
    const char* light;
};

// clang-format off
constexpr palette_entry palette_entries[] = {
    {QPalette::All, QPalette::Window, "#202020", "#f0f0f0"},
    {QPalette::All, QPalette::WindowText, "#aeadac", "#1a1a1a"},
    {QPalette::All, QPalette::Base, "#1b1b1b", "#e0e0e0"},
    {QPalette::All, QPalette::AlternateBase, "#2E2E2E", "#d0d0d0"},
    {QPalette::All, QPalette::Button, "#1b1b1b", "#e0e0e0"},
    {QPalette::All, QPalette::ButtonText, "#aeadac", "#1a1a1a"},
    {QPalette::All, QPalette::Text, "#aeadac", "#1a1a1a"},
    {QPalette::All, QPalette::BrightText, "#f1f1f1", "#000000"},
    {QPalette::All, QPalette::ToolTipBase, "#1E1E1E", "#ffffff"},
    {QPalette::All, QPalette::ToolTipText, "#aeadac", "#1a1a1a"},
    {QPalette::All, QPalette::Highlight, "#3A3A3A", "#b0c8e8"},
    {QPalette::All, QPalette::HighlightedText, "#aeadac", "#1a1a1a"},
    {QPalette::All, QPalette::Link, "#3daee9", "#3daee9"},
    {QPalette::All, QPalette::Shadow, "#404040", "#aaaaaa"},
    {QPalette::All, QPalette::Mid, "#1E1E1E", "#ffffff"},
    {QPalette::All, QPalette::Midlight, "#2E2E2E", "#ffffff"},
    {QPalette::All, QPalette::Dark, "#1b1b1b", "#e0e0e0"},
    {QPalette::All, QPalette::Light, "#2E2E2E", "#ffffff"},
    {QPalette::Inactive, QPalette::Highlight, "#3A3A3A", "#b0c8e8"},
    {QPalette::Inactive, QPalette::HighlightedText, "#aeadac", "#1a1a1a"},
    {QPalette::Disabled, QPalette::WindowText, "#666666", "#999999"},
    {QPalette::Disabled, QPalette::Text, "#666666", "#999999"},
    {QPalette::Disabled, QPalette::ButtonText, "#666666", "#999999"},
    {QPalette::Disabled, QPalette::HighlightedText, "#666666", "#999999"},
    {QPalette::Disabled, QPalette::Highlight, "#404040", "#aaaaaa"},
    {QPalette::Disabled, QPalette::Window, "#202020", "#f0f0f0"},
    {QPalette::Disabled, QPalette::Base, "#1b1b1b", "#e0e0e0"},
    {QPalette::Disabled, QPalette::Button, "#1b1b1b", "#e0e0e0"},
};
// clang-format on

QColor colour_of(const palette_entry& entry, bool dark)
{
    return QColor(dark ? entry.dark : entry.light);
}

// The table's colour of a role for every group.
QColor all_groups_colour(QPalette::ColorRole role, bool dark)
{
    // Only rows for All count here, so Highlight in the dark theme gives #3A3A3A and not the
    // disabled #404040.
    for (const palette_entry& entry : palette_entries)
        if (entry.group == QPalette::All && entry.role == role)
            return colour_of(entry, dark);
    // A role without an All row gives an invalid colour; the roles asked for in make_palette()
    // have one.
    return {};
}

} // namespace

QPalette make_palette(int effective_theme)
{
    const bool dark = effective_theme == 1;
    // Built from the theme's own colours, not from the application palette in force, so roles
    // outside the table (the placeholder text among them) never keep the previous theme's colour.
    const QColor text = all_groups_colour(QPalette::Text, dark);
    const QColor base = all_groups_colour(QPalette::Base, dark);
    // The arguments are window text, button, light, dark, mid, text, bright text, base and window.
    // Light, for one, starts as the dark theme's #1b1b1b and becomes #2E2E2E in the loop below.
    QPalette palette(text, base, base, base, base, text, text, base, all_groups_colour(QPalette::Window, dark));
    for (const palette_entry& entry : palette_entries)
        palette.setBrush(entry.group, entry.role, QBrush(colour_of(entry, dark), Qt::SolidPattern));
    return palette;
}

} // namespace zar::zel
