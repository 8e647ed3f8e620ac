#pragma once

#include <QPalette>

namespace zar::zel {

// A fresh palette of solid brushes: the dark one for 1, the light one for any other effective theme.
QPalette make_palette(int effective_theme);

} // namespace zar::zel
