#pragma once

#include "app/devices/device.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <QString>
#include <QStringList>
#include <functional>

namespace zar::zel {
class main_window;
}

namespace zar::test_support {

// A fresh user folder for one run of the program.
struct user_folder {
    temp_folder folder;
    scoped_env appdata{"APPDATA", folder.path().string()};

    // The program's settings file in this folder.
    QString ini() const;
};

// Runs the program; `inside` runs once the event loop turns, then the main window closes. The window
// lists what `discovery` finds.
int run_with(const std::function<void(zar::zel::main_window&)>& inside, const QStringList& arguments = {"zar-zel"},
             const std::function<zel::device_list()>& discovery = no_devices);

} // namespace zar::test_support
