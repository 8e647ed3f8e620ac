#pragma once

#include "app/editor/device_settings.hpp"
#include "app/navigation/page_viewer.hpp"
#include "tests/app/support/settings_device.hpp"

#include <QString>
#include <memory>

namespace zar::test_support {

// A device's settings page made by the page factory and handed to a page viewer, as the device view
// builds it.
class shown_settings {
public:
    explicit shown_settings(zar::core::value tree, int code = 0);
    // Over a device made by the test, with the components it gave it.
    explicit shown_settings(std::unique_ptr<zar::core::device> made);
    // Lets the pool finish what the pages asked of the device's components (a disk's details, say)
    // before they go.
    ~shown_settings();
    shown_settings(const shown_settings&) = delete;
    shown_settings& operator=(const shown_settings&) = delete;

    // Shows the named page, building it first, and returns its setting.
    zar::zel::generic_setting* show(const char* page);
    // The settings component's cached tree, which the page edits.
    zar::core::value& tree();
    // Shows the named page in a window of a fixed size under the look of `theme` (see
    // screenshot.hpp) and saves its picture once its blocks have settled.
    void picture(const char* page, const QString& file, int theme);

    std::unique_ptr<zar::core::device> device;
    std::unique_ptr<zar::zel::device_settings> root;
    // Goes first, so no widget outlives the settings it reports to.
    zar::zel::page_viewer viewer;
};

} // namespace zar::test_support
