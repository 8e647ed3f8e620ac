#pragma once

#include <QString>
#include <span>

class QWidget;

namespace zar::test_support {

// The effective themes a look is put in force for.
inline constexpr int dark_theme = 1;
inline constexpr int light_theme = 2;

// Writes a picture of the widget into the build tree's screenshot folder for people checking the
// look; nothing is compared. Fails the running test when the file cannot be written.
void save_screenshot(QWidget& widget, const QString& name);

// Puts the program's own look in force, palette and style sheet, for an effective theme (1 dark,
// 2 light), so pictures show what a user sees. Fails the running test without the template.
void use_theme_look(int effective_theme);

// Back to the bare style's palette and no style sheet.
void drop_theme_look();

// A model's page to picture, and the picture's file name without the theme's suffix.
struct pictured_page {
    int code;
    const char* page;
    const char* file;
};

// The data of a test picturing pages: the columns "code", "page", "file" and "theme", with each page
// once in the light theme and once, its file name ending in "_dark", in the dark theme.
void add_pictured_pages(std::span<const pictured_page> pages);

// The data of a test picturing single forms: the columns "theme" and "suffix" ("" or "_dark"), a row a
// theme.
void add_theme_rows();

} // namespace zar::test_support
