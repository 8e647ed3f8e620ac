/*
 * Builds a device's settings page in a page viewer and pictures single pages of it. Construction
 * connects the root setting and the viewer in both directions before the navigation is built.
 * Showing a page selects it first and then looks up its setting.
 */
#include "tests/app/support/shown_settings.hpp"

#include "app/device_view/device_view.hpp"
#include "tests/app/support/opened_block.hpp"
#include "tests/app/support/screenshot.hpp"

#include <QTest>
#include <QThreadPool>

namespace zar::test_support {

shown_settings::shown_settings(zar::core::value tree, int code) : shown_settings(settings_device(code, std::move(tree)))
{}

shown_settings::shown_settings(std::unique_ptr<zar::core::device> made)
    : device(std::move(made)), root(zar::zel::device_view::make_settings_gui(device.get()))
{
    // Without a settings page for the device, root stays null and the viewer empty; show and
    // picture need a root.
    if (root == nullptr)
        return;
    root->viewer = &viewer;
    root->init_ui(nullptr);
    viewer.set_root_setting(root.get());
    viewer.build_nav();
}

zar::core::value& shown_settings::tree()
{
    return *static_cast<zar::core::settings*>(device->component(zar::core::component_type::settings))->get();
}

shown_settings::~shown_settings()
{
    // Runs before any member is destroyed, and waits without a time limit for the whole global
    // pool.
    QThreadPool::globalInstance()->waitForDone();
}

zar::zel::generic_setting* shown_settings::show(const char* page)
{
    viewer.select(page);
    return root->find(page);
}

void shown_settings::picture(const char* page, const QString& file, int theme)
{
    use_theme_look(theme);
    viewer.resize(1280, 900);
    show(page);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Opened blocks are drawn once they have slid open and the page has made room for them.
    wait_for_blocks_to_settle(viewer);
    // A failed wait returns here all the same, so the flag keeps unsettled blocks out of the
    // picture.
    if (!QTest::currentTestFailed())
        save_screenshot(viewer, file);
    use_theme_look(light_theme);
}

} // namespace zar::test_support
