/*
 * Drives the main window as a user would, by choosing a device and clicking buttons, and waits for
 * the window to settle after each step before looking at the result.
 */
#include "tests/app/support/main_window_steps.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/settle.hpp"

#include <QPushButton>
#include <QTextEdit>

namespace zar::test_support {

zar::zel::device_view* connect_listed(zar::zel::main_window& window, const QString& listed)
{
    window.selector()->setCurrentText(listed);
    auto* connect = window.findChild<QPushButton*>("ConnectButton");
    if (!settled(window) || connect == nullptr) {
        qWarning() << listed << "offers no Connect button";
        return nullptr;
    }
    connect->click();
    // Settling alone does not mean success, since a refused connection settles too; the device
    // must also be current and open. The log text goes into the warning to show why it failed.
    if (!settled(window) || window.current_device() == nullptr || !window.current_device()->is_open()) {
        qWarning() << listed << "did not open:" << window.tray()->log_view()->toPlainText();
        return nullptr;
    }
    zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
    if (view->settings_page() == nullptr)
        qWarning() << listed << "opened without a settings page";
    return view->settings_page() != nullptr ? view : nullptr;
}

QPushButton* shown_button(zar::zel::device_view* view, const char* text)
{
    for (auto* button : view->findChildren<QPushButton*>()) {
        // Hidden pages may hold buttons with the same text, so only a visible one counts.
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

bool write_then_read(zar::zel::main_window& window)
{
    window.findChild<QPushButton*>("WriteSettingsButton")->click();
    // Reading starts only after the write has settled, so the values read back are those the
    // device holds after it.
    if (!settled(window))
        return false;
    window.findChild<QPushButton*>("ReadSettingsButton")->click();
    return settled(window);
}

} // namespace zar::test_support
