/*
 * Gives pages their defaults: loading and refreshing do nothing, the name is empty.
 */
#include "app/pages/page.hpp"

namespace zar::zel {

page::page(QWidget* parent) : QWidget(parent) {}

void page::load() {}

void page::refresh() {}

const char* page::page_name() const
{
    return "";
}

} // namespace zar::zel
