/*
 * Checks that the window stays alive while a connection waits for a device that gives no answer. A
 * timer on the GUI thread counts its ticks while the open is running, and the simulated device
 * holds its first write until enough ticks were seen. Only then may the library run into its
 * time-outs, which must end in an error dialog and a closed device.
 */
#include "app/application/application.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/device_type.hpp"

#include <QTest>
#include <QTimer>

using zar::test_support::eventually_gui;
using zar::zel::application;
using zar::zel::main_window;

// A simulated device that never answers: opening it costs the library's time-outs, never the
// window's liveliness.
class silent_device_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        application::instance().devices().clear();
        zar::core::stop_library_event_forwarding();
    }

    void the_window_keeps_answering_while_a_silent_device_opens()
    {
        zar::test_support::scripted_dialogs dialogs;
        zar::core::event_manager events;
        auto profile = zar::test_support::sample_profile();
        profile.serial = "X60009";
        auto library = zar::test_support::test_device::make(profile);
        library->driver().set_faults({.silent = true});
        // The open stays at its first write until the window has been seen to tick: how long the
        // time-outs take against the test's CPU share then decides nothing.
        library->driver().hold_writes();
        zar::zel::main_window_setup setup;
        // Everything is captured by reference, and the library object is shared with the device
        // built here, so the test can still steer the driver after the window has taken the
        // device.
        setup.discovery = [&] {
            zar::zel::device_list found;
            auto d =
                std::make_unique<zar::core::device>(&zar::core::device_type_infos.at(zarorv::DeviceType::OrvixTOVEN2),
                                                    &events, "Orvix TOVEN 2 X60009", "X60009", nullptr);
            d->add_component(std::make_unique<zar::core::orvix_communication>(library, &events));
            found.push_back(std::move(d));
            return found;
        };
        main_window window(nullptr, setup);
        window.show();
        window.refresh_devices();
        int ticks_while_opening = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &window, [&] {
            // Ticks count only while a task is running, so an idle window before or after the open
            // adds nothing. The repaint makes each tick do real window work.
            if (window.tasks().busy()) {
                ++ticks_while_opening;
                window.repaint();
            }
        });
        timer.start(10);

        window.connections().toggle_connect();

        // Checked right after the call: toggle_connect must return with the open still running,
        // not wait for its end.
        QVERIFY(window.tasks().busy());
        QVERIFY(eventually_gui([&] { return ticks_while_opening >= 3; }));
        // The order matters: with the writes released earlier, a quick failure could end the open
        // before three ticks were counted.
        library->driver().release_writes();
        QVERIFY(eventually_gui([&] { return !dialogs.seen.isEmpty(); }));
        QCOMPARE(dialogs.seen[0].text, QString("Failed to connect to device, see View Logs for details"));
        QVERIFY(!window.current_device()->is_open());
    }
};

ZAR_QTEST(silent_device_test)
#include "silent_device_test.moc"
