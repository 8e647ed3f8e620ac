#pragma once

#include <QFont>

// The type sizes every page shares; the family is the application's.
namespace zar::zel {

QFont default_font();
QFont title_font();
QFont label_font(bool bold);

} // namespace zar::zel
