#pragma once

#include <QString>

namespace zar::zel {

// Puts an effective theme in force: its palette, then the template filled with its colours as
// the application style sheet.
void set_theme_look(int effective_theme, const QString& stylesheet_template);

} // namespace zar::zel
