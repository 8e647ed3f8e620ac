#pragma once

#include "app/device_view/device_view.hpp"
#include "tests/app/support/setting_lookup.hpp"

#include <QString>
#include <initializer_list>
#include <string>

class QPushButton;

namespace zar::zel {
class main_window;
} // namespace zar::zel

namespace zar::test_support {

// Connects the device listed as `listed` in the main window; null, with the reason logged, when it
// does not open with its settings page.
zar::zel::device_view* connect_listed(zar::zel::main_window& window, const QString& listed);

// The shown button of the view that reads `text`, or null.
QPushButton* shown_button(zar::zel::device_view* view, const char* text);

// Writes the page's settings to the device, then reads them back; false when either does not settle.
bool write_then_read(zar::zel::main_window& window);

// Selects the view's page and finds the widget of the setting at `path` on it.
template <typename W>
W* on_page(zar::zel::device_view* view, const char* page, std::initializer_list<std::string> path)
{
    view->select_page(page);
    return find_widget<W>(view->settings_page(), path);
}

} // namespace zar::test_support
