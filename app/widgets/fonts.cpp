/*
 * Builds the shared fonts from the application's default font, changing only point size and
 * weight; label_font picks bold or medium at one size.
 */
#include "app/widgets/fonts.hpp"

namespace zar::zel {
namespace {

QFont font_of(int point_size, QFont::Weight weight)
{
    QFont font;
    font.setPointSize(point_size);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont default_font()
{
    return font_of(10, QFont::Normal);
}

QFont title_font()
{
    return font_of(12, QFont::Bold);
}

QFont label_font(bool bold)
{
    return font_of(10, bold ? QFont::Bold : QFont::Medium);
}

} // namespace zar::zel
