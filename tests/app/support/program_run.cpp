/*
 * Builds the settings path inside a temporary user folder and runs the application with a callback
 * queued for its event loop.
 */
#include "tests/app/support/program_run.hpp"

#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"

#include <QTest>
#include <QTimer>

namespace zar::test_support {

QString user_folder::ini() const
{
    return QString::fromStdString((folder.path() / ".zar" / "zel" / "res" / "config" / "zar-zel.ini").string());
}

int run_with(const std::function<void(zar::zel::main_window&)>& inside, const QStringList& arguments,
             const std::function<zel::device_list()>& discovery)
{
    // Has to be queued before run, which turns the event loop that fires it; closing the window
    // comes after the callback has returned.
    QTimer::singleShot(0, [inside] {
        zar::zel::main_window* window = zar::zel::application::instance().main_window();
        QVERIFY(window != nullptr);
        inside(*window);
        window->close();
    });
    return zar::zel::application::instance().run(arguments, discovery);
}

} // namespace zar::test_support
