// One QApplication for the whole program; the first argument names the test class to run, the rest
// goes to Qt Test. Without a name every class runs.

#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <QApplication>
#include <QTest>
#include <iostream>
#include <map>
#include <string>

namespace zar::test_support {
namespace {

std::map<std::string, qtest_factory>& registry()
{
    static std::map<std::string, qtest_factory> classes;
    return classes;
}

int run_class(const qtest_factory& factory, const QStringList& arguments)
{
    const auto test = factory();
    return QTest::qExec(test.get(), arguments);
}

} // namespace

bool register_qtest(const char* name, qtest_factory factory)
{
    registry().emplace(name, std::move(factory));
    return true;
}

} // namespace zar::test_support

int main(int argc, char** argv)
{
    using namespace zar::test_support;
    // Start-up writes the configuration below APPDATA: never into the user's own folder.
    const temp_folder appdata;
    const scoped_env appdata_env("APPDATA", appdata.path().string());
    QApplication application(argc, argv);
    // No test ever waits on a modal window, also where it does not script the dialogs itself.
    const scripted_dialogs no_modal_windows;
    QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1 && !arguments[1].startsWith('-')) {
        const auto found = registry().find(arguments.takeAt(1).toStdString());
        if (found == registry().end()) {
            std::cerr << "no such test class\n";
            return 2;
        }
        return run_class(found->second, arguments);
    }
    int failed = 0;
    for (const auto& [name, factory] : registry())
        failed += run_class(factory, arguments);
    return failed;
}
