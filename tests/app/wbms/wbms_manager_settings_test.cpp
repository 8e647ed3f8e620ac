/*
 * Checks the page that shows the managers on the two SPI ports and sends them reset, erase and
 * load. Each test builds a manager_page, which wires a fake gateway and a configuration tree to
 * the real page and waits for the first queries to end. The test then changes an answer, a switch
 * or a widget, lets the page settle again, and compares card states, target list, texts or
 * recorded gateway calls. Ports count from 0 in the calls and from 1 in the texts.
 */
#include "app/forms/generic_form.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/wbms/wbms_fakes.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using wbms_fakes::fake_gateway;
using zar::core::value;
using zar::test_support::scripted_dialogs;
using zar::zel::manager_record;
using zar::zel::wbms_manager_settings;

namespace {

using manager_answers = std::array<std::optional<manager_record>, 2>;

// The member order matters. The page is built from the gateway's callables and the address of
// `config`, so both come before it, and `shown` comes last so that the widgets are destroyed
// before the page, the gateway and the tree they depend on.
struct manager_page {
    explicit manager_page(manager_answers answers, value tree = wbms_fakes::spi_config())
        : config(std::move(tree)), gateway(answered(answers)),
          page("Manager Configuration", gateway->query_call(), gateway->port_call("reset"), gateway->port_call("erase"),
               gateway->load_call(), &config),
          shown(wbms_fakes::shown_page(page))
    {
        // Lets the queries started by building the page finish, so a test can change the gateway's
        // answers without racing a pool thread.
        settled();
    }

    // The answers are put in before the page exists, because building the page already asks for
    // them.
    static std::unique_ptr<fake_gateway> answered(const manager_answers& answers)
    {
        auto made = std::make_unique<fake_gateway>();
        made->managers = answers;
        return made;
    }

    void settled() const { QVERIFY(wbms_fakes::idle(page.steps)); }
    QStringList targets() const
    {
        QStringList items;
        for (int i = 0; i < page.target->count(); ++i)
            items.append(page.target->itemText(i));
        return items;
    }
    // 'c' card, 't' time-out note, 'h' hidden note.
    QString state(int port) const
    {
        // isHidden reads a widget's own hidden flag, so it works although the window is never put
        // on screen, where isVisible would be false throughout. The letters add up: a card shown
        // together with its time-out note would give "ct", which no test expects.
        QString shown;
        if (!page.managers[port].card->isHidden())
            shown += 'c';
        if (!page.timeout_notes[port]->isHidden())
            shown += 't';
        if (!page.hidden_notes[port]->isHidden())
            shown += 'h';
        return shown;
    }
    // Changes only the tree. The page takes notice at its next refresh or update_visibility, so
    // the caller must trigger one of them.
    void set_switch(const char* port, const char* text)
    {
        config.at(port).at("config").at("onboard_external") = value(text);
    }

    value config;
    std::unique_ptr<fake_gateway> gateway;
    wbms_manager_settings page;
    std::unique_ptr<zar::zel::settings_page> shown;
};

// Spells out the values of wbms_fakes::record, including the defaults it leaves for encryption and
// the 13 nonce numbers. A change there must be repeated here.
QString manager_block(const char* title, const char* mac)
{
    return QString(title) + "\n\nMAC: " + mac +
           "\nPeerMAC: 64:F9:C0:00:00:00:00:02\nSensor Buffer Count: 256\nConfiguration Hash: 4000000000\n"
           "Dual Configuration: True\nEncryption Enabled: False\nNonce: 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
           "Software Version: 1.2.3.4";
}

} // namespace

class wbms_manager_settings_test : public QObject {
    Q_OBJECT

private slots:
    void a_record_shows_as_the_label_texts()
    {
        // The values sit where formatting could go wrong: an octet 0x0A that needs its leading
        // zero and capital letter, a nonce whose first and last numbers differ from zero, and a
        // version part of 65535. Both flags are turned round from what record gives, so each word
        // is seen in the other place.
        manager_record r = wbms_fakes::record(0x0A);
        r.encryption_enabled = true;
        r.dual_configuration = false;
        r.nonce = {1, 22, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
        r.software_version = {10, 0, 65535, 4};
        const std::array<QString, 8> expected = {
            "MAC: 64:F9:C0:00:01:02:03:0A",        "PeerMAC: 64:F9:C0:00:00:00:00:02", "Sensor Buffer Count: 256",
            "Configuration Hash: 4000000000",      "Dual Configuration: False",        "Encryption Enabled: True",
            "Nonce: 1 22 255 0 0 0 0 0 0 0 0 0 9", "Software Version: 10.0.65535.4",
        };
        QCOMPARE(zar::zel::manager_texts(r), expected);
    }

    void cards_follow_answers_and_switches_data()
    {
        QTest::addColumn<bool>("answer_1");
        QTest::addColumn<bool>("answer_2");
        QTest::addColumn<QString>("switch_1");
        QTest::addColumn<QString>("switch_2");
        QTest::addColumn<QString>("state_1");
        QTest::addColumn<QString>("state_2");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<bool>("enabled");
        const QString onboard = "Onboard";
        const QString external = "External (isoSPI)";
        const QStringList both = {"Manager on SPI 1", "Manager on SPI 2"};
        QTest::newRow("both answer") << true << true << onboard << onboard << "c"
                                     << "c" << both << true;
        // A manager that timed out stays in the target list, so actions can still be sent to it.
        QTest::newRow("SPI 1 times out") << false << true << onboard << onboard << "t"
                                         << "c" << both << true;
        QTest::newRow("SPI 1 external") << true << true << external << onboard << "h"
                                        << "c" << QStringList{"Manager on SPI 2"} << true;
        // The switch outranks the answer: this port gives no record, yet the hidden note is shown
        // and not the time-out note.
        QTest::newRow("SPI 2 external, silent") << true << false << onboard << external << "c"
                                                << "h" << QStringList{"Manager on SPI 1"} << true;
        // With no port onboard there is nothing to address, so the list is empty and the whole
        // page is disabled.
        QTest::newRow("both external") << true << true << external << external << "h"
                                       << "h" << QStringList{} << false;
    }

    void cards_follow_answers_and_switches()
    {
        QFETCH(bool, answer_1);
        QFETCH(bool, answer_2);
        QFETCH(QString, switch_1);
        QFETCH(QString, switch_2);
        QFETCH(QString, state_1);
        QFETCH(QString, state_2);
        QFETCH(QStringList, targets);
        QFETCH(bool, enabled);
        // A typed empty optional gives both branches of the conditionals below a common type,
        // which std::nullopt beside a manager_record would not.
        const std::optional<manager_record> none;
        manager_page page({answer_1 ? wbms_fakes::record(1) : none, answer_2 ? wbms_fakes::record(2) : none},
                          wbms_fakes::spi_config(qPrintable(switch_1), qPrintable(switch_2)));
        page.shown->refresh();
        page.settled();
        QCOMPARE(page.state(0), state_1);
        QCOMPARE(page.state(1), state_2);
        QCOMPARE(page.targets(), targets);
        QCOMPARE(page.page.page_widget->isEnabled(), enabled);
        // The first listed manager is the one selected. With an empty list there is no front() to
        // compare with.
        if (!targets.isEmpty())
            QCOMPARE(page.page.target->currentText(), targets.front());
    }

    void a_switch_back_to_onboard_asks_again_and_enables_the_page()
    {
        manager_page page({wbms_fakes::record(1), wbms_fakes::record(2)},
                          wbms_fakes::spi_config("External (isoSPI)", "External (isoSPI)"));
        page.shown->refresh();
        page.settled();
        QVERIFY(!page.page.page_widget->isEnabled());
        // Drops the calls made so far, so that the list below holds only what the switch change
        // causes.
        page.gateway->forget_calls();
        page.set_switch("port_a", "Onboard");
        page.page.update_visibility();
        // Checked before settling: the page is enabled by the switch alone and does not wait for
        // the manager's answer.
        QVERIFY(page.page.page_widget->isEnabled());
        page.settled();
        // Only port 0 is asked, since port 1 is still external and keeps its hidden note.
        QCOMPARE(page.gateway->calls(), QStringList{"query 0"});
        QCOMPARE(page.state(0), QString("c"));
        QCOMPARE(page.state(1), QString("h"));
        QCOMPARE(page.targets(), QStringList{"Manager on SPI 1"});
        QCOMPARE(page.page.managers[0].labels[0]->text(), QString("MAC: 64:F9:C0:00:01:02:03:01"));
    }

    void a_timed_out_manager_is_asked_again_at_the_next_showing()
    {
        // Port 0 has no record at first and port 1 has one, so the two can be seen to be treated
        // differently at the next refresh.
        manager_page page({std::nullopt, wbms_fakes::record(2)});
        QCOMPARE(page.state(0), QString("t"));
        page.gateway->managers[0] = wbms_fakes::record(1);
        page.gateway->forget_calls();
        page.shown->refresh();
        page.settled();
        // Port 1 already shows its record and is not asked a second time.
        QCOMPARE(page.gateway->calls(), QStringList{"query 0"});
        QCOMPARE(page.state(0), QString("c"));
        QCOMPARE(page.targets(), QStringList({"Manager on SPI 1", "Manager on SPI 2"}));
    }

    void a_manager_unasked_because_the_device_has_gone_says_so()
    {
        const QString timed_out = "Query request to Manager on SPI 1 timed out. This may be because the SPI mode on "
                                  "the device is not Onboard, or the device may need to be power cycled.";
        manager_page page({std::nullopt, wbms_fakes::record(2)});
        QCOMPARE(page.page.timeout_notes[0]->text(), timed_out);

        // Both answers are now empty with the link lost, so each query returns no record and true.
        page.gateway->gone = true;
        page.gateway->managers[1].reset();
        // Refreshing a manager directly asks again even if its card already shows a record. That
        // is how port 1 goes from its card to the note, which refreshing the whole page would not
        // bring about.
        page.page.managers[0].refresh();
        page.page.managers[1].refresh();
        page.settled();
        QCOMPARE(page.state(0), QString("t"));
        QCOMPARE(page.state(1), QString("t"));
        for (int port : {0, 1}) {
            const QString told = page.page.timeout_notes[port]->text();
            QCOMPARE(
                told,
                QString("Query request to Manager on SPI %1 failed: the device is no longer connected.").arg(port + 1));
        }

        // A manager silent on a device still there is told as before.
        page.gateway->gone = false;
        // The record is still missing but the link counts as present, so the note must go back
        // from the failure text to the time-out text.
        page.page.managers[0].refresh();
        page.settled();
        QCOMPARE(page.page.timeout_notes[0]->text(), timed_out);
    }

    void copying_puts_the_shown_cards_on_the_clipboard_data()
    {
        QTest::addColumn<bool>("answer_1");
        QTest::addColumn<bool>("answer_2");
        QTest::addColumn<QString>("copied");
        const QString first = manager_block("Manager on SPI 1", "64:F9:C0:00:01:02:03:01");
        const QString second = manager_block("Manager on SPI 2", "64:F9:C0:00:01:02:03:02");
        // Cards are joined by one blank line in port order. A port without a card leaves no gap,
        // so "second only" is just its own block.
        QTest::newRow("two") << true << true << first + "\n\n" + second;
        QTest::newRow("second only") << false << true << second;
        QTest::newRow("first only") << true << false << first;
        QTest::newRow("none") << false << false << QString();
    }

    void copying_puts_the_shown_cards_on_the_clipboard()
    {
        QFETCH(bool, answer_1);
        QFETCH(bool, answer_2);
        QFETCH(QString, copied);
        const std::optional<manager_record> none;
        manager_page page({answer_1 ? wbms_fakes::record(1) : none, answer_2 ? wbms_fakes::record(2) : none});
        // Puts known text on the clipboard first. In the row "none" the copy must replace it with
        // empty text, so a click that did nothing would fail.
        QApplication::clipboard()->setText("before");
        page.page.copy_button->click();
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), copied);
    }

    void the_actions_address_the_selected_target_data()
    {
        QTest::addColumn<QString>("switch_1");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("port");
        QTest::newRow("first of both") << "Onboard" << 0 << "0";
        QTest::newRow("second of both") << "Onboard" << 1 << "1";
        // The chosen number is a place in the list, not a port. With SPI 1 external the list holds
        // only SPI 2, so place 0 must reach port 1.
        QTest::newRow("only the second") << "External (isoSPI)" << 0 << "1";
    }

    void the_actions_address_the_selected_target()
    {
        QFETCH(QString, switch_1);
        QFETCH(int, chosen);
        QFETCH(QString, port);
        manager_page page({wbms_fakes::record(1), wbms_fakes::record(2)}, wbms_fakes::spi_config(qPrintable(switch_1)));
        page.shown->refresh();
        page.settled();
        page.page.target->setCurrentIndex(chosen);
        page.gateway->forget_calls();
        // The leading space shows that the path is passed on untrimmed, hence the two spaces in
        // the expected load call. The file does not exist, and the gateway is still called with
        // its name.
        page.page.file_edit->setText(" no such file.cfg");
        // The order of the buttons fixes the order of the expected calls.
        for (QPushButton* action : {page.page.reset_button, page.page.erase_button, page.page.load_button}) {
            action->click();
            // The page takes no other action while one runs.
            QVERIFY(!page.page.load_button->isEnabled());
            // The next click has to wait for this, since its button would not act while the page
            // is busy.
            page.settled();
        }
        // Only the reset asks the card again.
        QCOMPARE(page.gateway->calls(), QStringList({"reset " + port, "query " + port, "erase " + port,
                                                     "load " + port + "  no such file.cfg"}));
    }

    void browse_replaces_the_path_unless_cancelled()
    {
        manager_page page({wbms_fakes::record(1), wbms_fakes::record(2)});
        scripted_dialogs dialogs;
        // The empty second name plays the part of a cancelled dialog. Two entries in `seen` prove
        // that the second click did open one, so the unchanged path is not due to a click that
        // went nowhere.
        dialogs.file_names = {"/tmp/manager.cfg", ""};
        page.page.browse_button->click();
        QCOMPARE(page.page.file_edit->text(), QString("/tmp/manager.cfg"));
        page.page.browse_button->click();
        QCOMPARE(page.page.file_edit->text(), QString("/tmp/manager.cfg"));
        QCOMPARE(dialogs.seen.size(), 2);
        QCOMPARE(dialogs.seen[0].kind, QString("open"));
        QCOMPARE(dialogs.seen[0].title, QString("Open Configuration File"));
    }

    // The widget is destroyed while the browse button's click is still being handled, so the page
    // must notice this after the dialog returns and not write the chosen path into a line edit
    // that no longer exists.
    void a_page_gone_while_browsing_takes_no_path()
    {
        manager_page page({wbms_fakes::record(1), wbms_fakes::record(2)});
        // Takes page.shown itself, so that the reset inside the dialog empties the pointer checked
        // below.
        wbms_fakes::page_going_dialogs dialogs(page.shown, "open");
        dialogs.file_names = {"/tmp/manager.cfg"};
        page.page.browse_button->click();
        QVERIFY(page.shown == nullptr);
        QCOMPARE(dialogs.seen.size(), 1);
    }
};

ZAR_QTEST(wbms_manager_settings_test)
#include "wbms_manager_settings_test.moc"
