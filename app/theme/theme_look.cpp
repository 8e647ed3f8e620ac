/*
 * Needs a live QApplication, and passes one effective theme code to both the palette and the style
 * sheet so the two match.
 */
#include "app/theme/theme_look.hpp"

#include "app/theme/palette.hpp"
#include "app/theme/theme_values.hpp"

#include <QApplication>

namespace zar::zel {

void set_theme_look(int effective_theme, const QString& stylesheet_template)
{
    QApplication::setPalette(make_palette(effective_theme));
    qApp->setStyleSheet(fill_placeholders(stylesheet_template, theme_values(effective_theme)));
}

} // namespace zar::zel
