#pragma once

#include <QHash>
#include <QString>

namespace zar::zel {

// Placeholder of the style sheet template ("{{NAME}}") → colour.
using theme_table = QHash<QString, QString>;

const theme_table& dark_theme_values();
const theme_table& light_theme_values();
// The dark table for 1, the light table for any other effective theme.
const theme_table& theme_values(int effective_theme);

// Replaces every placeholder of the table in `text`; any other text, unknown placeholders
// included, stays as it is.
QString fill_placeholders(QString text, const theme_table& values);

} // namespace zar::zel
