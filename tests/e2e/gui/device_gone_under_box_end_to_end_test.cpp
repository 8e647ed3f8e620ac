// The real boxes of a device's pages, open while the zar-devsim program serving the device stops:
// the window reports the device gone and removes its view under the box, and nothing of the page is
// used or freed twice once the box is answered.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/dialogs/qt_dialogs.hpp"
#include "app/navigation/nav_list_view.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/home_page.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

using zar::test_support::eventually_gui;
using zar::zel::main_window;

namespace device_gone_e2e {

const QString toven3 = "Orvix TOVEN 3 X70001";
const zar::core::fw_version cached_version{3, 4, 5, 6};

// Plays the user at the real modal boxes: each step waits until it can act on the box shown (or
// on none), acts, and hands over to the next.
class user_at_boxes {
public:
    // True once the step has acted.
    using step = std::function<bool(QWidget* modal)>;

    explicit user_at_boxes(std::vector<step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { turn(); });
        poll_.start(10);
    }

    bool done() const { return next_ == steps_.size(); }

private:
    void turn()
    {
        // An action may run a box's loop, in which the timer fires again.
        if (acting_ || done())
            return;
        acting_ = true;
        if (steps_[next_](QApplication::activeModalWidget()))
            ++next_;
        acting_ = false;
    }

    std::vector<step> steps_;
    std::size_t next_ = 0;
    bool acting_ = false;
    QTimer poll_;
};

QMessageBox* box_titled(QWidget* modal, const QString& title)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    return box != nullptr && box->windowTitle() == title ? box : nullptr;
}

// Stops the service once the box titled `title` (or a file dialog, for an empty title) is up.
user_at_boxes::step stop_service_under(zar::e2e::devsim_process& devsim, const QString& title)
{
    return [&devsim, title](QWidget* modal) {
        const bool up =
            title.isEmpty() ? qobject_cast<QFileDialog*>(modal) != nullptr : box_titled(modal, title) != nullptr;
        if (up)
            devsim.end(SIGTERM);
        return up;
    };
}

// The window's report of the device's going, answered with OK.
bool acknowledge_gone(QWidget* modal)
{
    QMessageBox* box = box_titled(modal, "Error");
    if (box == nullptr || box->text() != toven3 + " can no longer be found")
        return false;
    box->button(QMessageBox::Ok)->click();
    return true;
}

// Once the view has been deleted under the first box, that box is answered by `answer`.
user_at_boxes::step once_gone(const QPointer<zar::zel::device_view>& view, std::function<void(QWidget*)> answer)
{
    return [&view, answer = std::move(answer)](QWidget* modal) {
        if (!view.isNull() || modal == nullptr)
            return false;
        answer(modal);
        return true;
    };
}

void press_accept(QWidget* modal)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    for (QAbstractButton* button : box->buttons()) {
        const QMessageBox::ButtonRole role = box->buttonRole(button);
        if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
            button->click();
            return;
        }
    }
}

user_at_boxes::step pick_file(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        dialog->selectFile(path);
        // As "Open" does; QFileDialog keeps its own accept protected.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    };
}

struct box_case {
    // The box of the page that is open while the device goes.
    QString title;
    // How the box is answered once the view has gone.
    std::function<void(QWidget*)> answer;
    // Opens the first box from the connected view.
    std::function<void(main_window&, zar::zel::device_view&)> open;
};

QAction* action_named(main_window& window, const QString& text)
{
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void show_firmware_page(zar::zel::device_view& view)
{
    // As a click in the navigation list chooses it.
    view.viewer()->nav()->select_page("Firmware");
}

void import_on_firmware_page(zar::zel::device_view& view)
{
    show_firmware_page(view);
    view.firmware_page()->import_button()->click();
}

} // namespace device_gone_e2e

using namespace device_gone_e2e;

Q_DECLARE_METATYPE(device_gone_e2e::box_case)

class device_gone_under_box_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void a_box_open_while_its_device_goes_data()
    {
        QTest::addColumn<box_case>("c");
        const auto decline_file = [](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); };
        QTest::newRow("no firmware") << box_case{
            "No Firmware Available", press_accept,
            [](main_window&, zar::zel::device_view& view) { show_firmware_page(view); }};
        QTest::newRow("import firmware file") << box_case{
            "", decline_file, [](main_window&, zar::zel::device_view& view) { import_on_firmware_page(view); }};
        QTest::newRow("firmware already present")
            << box_case{"Firmware Already Present", press_accept,
                        [](main_window&, zar::zel::device_view& view) { import_on_firmware_page(view); }};
        QTest::newRow("import settings file")
            << box_case{"", decline_file, [](main_window& window, zar::zel::device_view&) {
                            action_named(window, "Import Settings")->trigger();
                        }};
    }

    void a_box_open_while_its_device_goes()
    {
        QFETCH(box_case, c);
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        zar::e2e::devsim_process devsim{{"--device", "toven3:X70001"}};
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
        const auto package = zar::test_support::package_of(cached_version, {{"main", cached_version}});
        QString picked;
        if (c.title != "No Firmware Available") {
            zar::test_support::cache_package("toven3", cached_version, package);
            picked = zar::test_support::file_in(user.folder.path(), "toven3.bin", package);
        }
        QPointer<zar::zel::device_view> view;
        std::vector<user_at_boxes::step> steps;
        if (c.title == "Firmware Already Present")
            steps.push_back(pick_file(picked));
        steps.push_back(stop_service_under(devsim, c.title));
        steps.push_back(acknowledge_gone);
        steps.push_back(once_gone(view, c.answer));
        // The boxes a user sees, each with its own event loop.
        zar::zel::qt_dialogs real;
        const zar::zel::scoped_dialogs use_real(real);

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                window.selector()->setCurrentText(toven3);
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(zar::test_support::settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                view = zar::zel::view_of(*window.current_device());
                const user_at_boxes user(steps);
                c.open(window, *view);
                QVERIFY(eventually_gui([&] { return user.done(); }));
                QVERIFY(zar::test_support::settled(window));
                QVERIFY(view.isNull());
                QVERIFY(zar::zel::application::instance().devices().empty());
                QCOMPARE(window.selector()->count(), 0);
                QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
                // The answer was for a page that has gone: nothing acts on it.
                QVERIFY(window.firmware_manager() == nullptr);
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

ZAR_QTEST(device_gone_under_box_end_to_end_test)
#include "device_gone_under_box_end_to_end_test.moc"
