/*
 * Checks how the SPI page turns typed digits into key calls, shows the key state the gateway
 * reports, and steers its own boxes and the manager page by the port switches. The page runs on a
 * fake gateway that logs its calls as text; a typical test clears that log, clicks a button, waits
 * for the page's steps to finish and compares the log with what it expects. Message and key boxes
 * are answered from a script, while further tests drive the real key dialog directly. The rest
 * covers parsing key text into bytes.
 */
#include "app/dialogs/qt_dialogs.hpp"
#include "app/wbms/key_dialog.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/wbms/wbms_fakes.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

using wbms_fakes::fake_gateway;
using zar::core::value;
using zar::test_support::scripted_dialogs;
using zar::zel::wbms_spi_settings;

namespace {

// Owns the tree, the fake gateway, the page and its widgets. After construction the first key
// reads are over, so a test can clear the log and see just the calls it causes.
struct spi_page {
    // The keys are handed to the gateway before the page exists, because the page's first read
    // already reports them.
    explicit spi_page(value tree = wbms_fakes::spi_config(), std::array<bool, 2> keys = {false, false})
        : config(std::move(tree)), gateway(with_keys(keys)), page("SPI Configuration", &config, gateway->key_calls()),
          shown(wbms_fakes::shown_page(page))
    {
        // As the viewer shows it: a refresh, whose key read folds into the one building asked for.
        shown->refresh();
        settled();
    }

    // Static, since it runs in the initialiser list while the page has not been built yet.
    static std::unique_ptr<fake_gateway> with_keys(std::array<bool, 2> keys)
    {
        auto made = std::make_unique<fake_gateway>();
        made->key_set = keys;
        return made;
    }

    // A click may return while the page's steps are still running, so wait here before comparing
    // the log or the boxes.
    void settled() const { QVERIFY(wbms_fakes::idle(page.steps)); }
    QCheckBox* encrypted(int port) const { return page.encryption[port].encrypted; }
    // The cast is unchecked: pass only settings whose widget is a combo box. On a box that is not
    // editable, Qt ignores a text missing from the list, so a misspelt choice changes nothing.
    void choose(zar::zel::generic_setting* s, const char* text) const
    {
        static_cast<QComboBox*>(s->widget)->setCurrentText(text);
    }

    // The page points to config and uses calls of the gateway, so both must stay declared above
    // it. The widgets come last and are therefore destroyed first.
    value config;
    std::unique_ptr<fake_gateway> gateway;
    wbms_spi_settings page;
    std::unique_ptr<zar::zel::settings_page> shown;
};

// 32 digits, which make the 16 bytes 00 to FF in steps of 0x11. Written in upper case so that the
// lower case in the gateway's log shows the text was converted.
const char* const spi_upper_key = "00112233445566778899AABBCCDDEEFF";

} // namespace

class wbms_spi_settings_test : public QObject {
    Q_OBJECT

private slots:
    void building_reads_both_key_states_once()
    {
        spi_page page(wbms_fakes::spi_config(), {true, false});
        // The constructor has both built and refreshed the page, yet each port is read once: the
        // refresh joined the read that building had asked for.
        QCOMPARE(page.gateway->calls(), QStringList({"is_key_set 0", "is_key_set 1"}));
        QVERIFY(page.encrypted(0)->isChecked());
        QVERIFY(!page.encrypted(1)->isChecked());
        // The box reports what the gateway answered and is not an input, so it is disabled even
        // when checked.
        QVERIFY(!page.encrypted(0)->isEnabled());
    }

    void key_requests_while_one_runs_fold_into_it()
    {
        spi_page page;
        page.gateway->forget_calls();
        // Three requests in a row without waiting between them, so the later ones arrive before
        // the first has been answered. Six reads would be logged if they did not fold; two are
        // expected.
        page.shown->refresh();
        page.shown->refresh();
        page.page.refresh();
        page.settled();
        QCOMPARE(page.gateway->calls(), QStringList({"is_key_set 0", "is_key_set 1"}));
    }

    void typed_digits_become_the_key_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("port");
        QTest::newRow("upper case, SPI 1") << QString(spi_upper_key) << 0;
        QTest::newRow("lower case, SPI 2") << QString(spi_upper_key).toLower() << 1;
    }

    void typed_digits_become_the_key()
    {
        QFETCH(QString, typed);
        QFETCH(int, port);
        spi_page page;
        page.gateway->forget_calls();
        scripted_dialogs dialogs;
        // One scripted answer for one key box; the digits go through the same parsing as text
        // typed by hand.
        dialogs.keys = {typed};
        page.page.encryption[port].set_key->click();
        page.settled();
        // The bytes are logged alike for both rows, so case does not matter. After the send the
        // state of that port alone is read again, and the other port causes no call.
        QCOMPARE(page.gateway->calls(), QStringList({QString("set_key %1 00112233445566778899aabbccddeeff").arg(port),
                                                     QString("is_key_set %1").arg(port)}));
        QVERIFY(page.encrypted(port)->isChecked());
        // With ports 0 and 1, 1 - port is the other one, which must stay without a key.
        QVERIFY(!page.encrypted(1 - port)->isChecked());
    }

    void a_text_that_is_no_key_is_refused_and_the_dialog_keeps_it_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        // One digit short of, and in the next row one beyond, the 32 needed, so an odd count is
        // not rounded to 16 bytes.
        QTest::newRow("31 digits") << QString(spi_upper_key).left(31) << "Key size needs to be 16 bytes!";
        QTest::newRow("33 digits") << QString(spi_upper_key) + "0"
                                   << "Key size needs to be 16 bytes!";
        // This text has 16 characters, so its length is wrong as well. The message names the
        // character, which shows that digits are checked before the size.
        QTest::newRow("letters") << "mysecretkey12345"
                                 << "\"m\" is not a hexadecimal digit: a key holds only 0-9 and A-F.";
        // These are 32 valid digits with 15 spaces between the pairs. Spaces are not stripped: the
        // first one is reported.
        QTest::newRow("spaced pairs") << "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"
                                      << "\" \" is not a hexadecimal digit: a key holds only 0-9 and A-F.";
    }

    void a_text_that_is_no_key_is_refused_and_the_dialog_keeps_it()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        spi_page page;
        page.gateway->forget_calls();
        scripted_dialogs dialogs;
        // The first answer is refused and the second, an empty optional, cancels. Without the
        // cancel the page would ask for yet another key.
        dialogs.keys = {typed, std::nullopt};
        page.page.encryption[0].set_key->click();
        page.settled();
        // The order is key box, error, key box again. The first opens empty and the last holds the
        // refused text unchanged, so a long key can be corrected instead of typed anew.
        QCOMPARE(dialogs.seen.size(), 3);
        QCOMPARE(dialogs.seen[0].kind, QString("key"));
        QCOMPARE(dialogs.seen[0].text, QString());
        QCOMPARE(dialogs.seen[1].kind, QString("critical"));
        QCOMPARE(dialogs.seen[1].title, QString("Invalid input"));
        QCOMPARE(dialogs.seen[1].text, told);
        QCOMPARE(dialogs.seen[2].kind, QString("key"));
        QCOMPARE(dialogs.seen[2].text, typed);
        QCOMPARE(page.gateway->calls(), QStringList());
        QVERIFY(!page.encrypted(0)->isChecked());
    }

    void a_page_gone_while_a_key_box_is_open_sends_nothing_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("key dialog") << "key" << QStringList{spi_upper_key} << QStringList{"key"};
        // The second key is valid but must stay unused: the page goes while the error is open, so
        // no further key box may follow and the kinds end with critical.
        QTest::newRow("short key box") << "critical" << QStringList{QString(spi_upper_key).left(31), spi_upper_key}
                                       << QStringList{"key", "critical"};
    }

    void a_page_gone_while_a_key_box_is_open_sends_nothing()
    {
        QFETCH(QString, during);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, kinds);
        spi_page page;
        page.gateway->forget_calls();
        // Given the owner of the widgets, so that the page can be destroyed from within a box of
        // the kind named by during.
        wbms_fakes::page_going_dialogs dialogs(page.shown, during);
        for (const QString& k : keys)
            dialogs.keys.push_back(k);
        // The page and this button are gone by the time the click returns, so the click's handler
        // has to notice that after each box before it goes on.
        page.page.encryption[0].set_key->click();
        QVERIFY(page.shown == nullptr);
        // The settings object outlives its widgets; its steps pointer turning null is how the loss
        // can be seen.
        QVERIFY(page.page.steps.isNull());
        QStringList shown_kinds;
        for (const auto& box : dialogs.seen)
            shown_kinds.append(box.kind);
        QCOMPARE(shown_kinds, kinds);
        QCOMPARE(page.gateway->calls(), QStringList());
    }

    void the_key_dialog_ends_cancelled_when_its_parent_goes()
    {
        QWidget window;
        auto* row = new QWidget(&window);
        // The dialog lives on the stack. Were it a child of the row, deleting the row would also
        // delete the dialog, which must not happen to a stack object.
        zar::zel::KeyDialog dialog(row);
        // The timer fires inside the event loop that exec runs, so the row goes while the dialog
        // is open.
        QTimer::singleShot(0, row, [row] { row->deleteLater(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // It belongs to the window: the row took nothing of it when it went.
        QCOMPARE(dialog.parentWidget(), &window);
    }

    void the_box_shows_the_answer_after_a_send_data()
    {
        QTest::addColumn<bool>("works");
        QTest::addColumn<bool>("set_first");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("set works") << true << false << false << true
                                   << QStringList(
                                          {QString("set_key 0 ") + QString(spi_upper_key).toLower(), "is_key_set 0"});
        // A failed send is not followed by a read, and the box keeps the state it had before:
        // unchecked here, checked in the row where clearing fails.
        QTest::newRow("set fails") << false << false << false << false
                                   << QStringList({QString("set_key 0 ") + QString(spi_upper_key).toLower()});
        QTest::newRow("clear works") << true << true << true << false << QStringList({"clear_key 0", "is_key_set 0"});
        QTest::newRow("clear fails") << false << true << true << true << QStringList({"clear_key 0"});
    }

    void the_box_shows_the_answer_after_a_send()
    {
        QFETCH(bool, works);
        QFETCH(bool, set_first);
        QFETCH(bool, clear);
        QFETCH(bool, checked);
        QFETCH(QStringList, calls);
        spi_page page(wbms_fakes::spi_config(), {set_first, false});
        // Changed after the page has been built, so the first key reads are not affected.
        page.gateway->sends_work = works;
        page.gateway->forget_calls();
        scripted_dialogs dialogs;
        dialogs.keys = {QString(spi_upper_key)};
        (clear ? page.page.encryption[0].clear_key : page.page.encryption[0].set_key)->click();
        page.settled();
        QCOMPARE(page.gateway->calls(), calls);
        QCOMPARE(page.encrypted(0)->isChecked(), checked);
    }

    void type_and_mode_follow_switch_and_type_data()
    {
        QTest::addColumn<QString>("port_switch");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("type_enabled");
        QTest::addColumn<bool>("mode_enabled");
        QTest::newRow("onboard WIL") << "Onboard"
                                     << "WIL" << false << false;
        // Raw is chosen yet both boxes are disabled: the type counts for an external port alone,
        // and the mode needs external and raw together.
        QTest::newRow("onboard raw") << "Onboard"
                                     << "Raw" << false << false;
        QTest::newRow("external WIL") << "External (isoSPI)"
                                      << "WIL" << true << false;
        QTest::newRow("external raw") << "External (isoSPI)"
                                      << "Raw" << true << true;
    }

    void type_and_mode_follow_switch_and_type()
    {
        QFETCH(QString, port_switch);
        QFETCH(QString, type);
        QFETCH(bool, type_enabled);
        QFETCH(bool, mode_enabled);
        spi_page page;
        for (int port : {0, 1}) {
            // Each port first goes to external with WIL, so each row starts from the same state
            // and the last two choices decide the outcome.
            page.choose(page.page.types[port], "WIL");
            page.choose(page.page.switches[port], "External (isoSPI)");
            page.choose(page.page.types[port], qPrintable(type));
            page.choose(page.page.switches[port], qPrintable(port_switch));
            QCOMPARE(page.page.types[port]->widget->isEnabled(), type_enabled);
            // Disabling the type box must not change its value: in the onboard raw row it still
            // holds Raw after the switch.
            QCOMPARE(page.page.types[port]->value->get_string(), type.toStdString());
        }
        // There is one mode box for both ports, so it is checked after the loop, when both ports
        // stand as the row says.
        QCOMPARE(page.page.mode->widget->isEnabled(), mode_enabled);
        QCOMPARE(page.config.at("port_b").at("config").at("onboard_external"), value(port_switch.toStdString()));
        // The first port has no mode of its own to show: it keeps what was read.
        QCOMPARE(page.config.at("port_a").at("config").at("mode"), value("PMS Emulation"));
    }

    void a_switch_moves_the_manager_card_at_once()
    {
        spi_page page;
        fake_gateway managers;
        managers.managers = {wbms_fakes::record(1), wbms_fakes::record(2)};
        // Built over the same tree as the SPI page, so it reads the switches that are changed
        // below. The empty calls are not needed, as only the query is used.
        zar::zel::wbms_manager_settings manager_page("Manager Configuration", managers.query_call(), {}, {}, {},
                                                     &page.config);
        page.page.set_manager_settings(&manager_page);
        const auto manager_shown = wbms_fakes::shown_page(manager_page);
        QVERIFY(wbms_fakes::idle(manager_page.steps));

        for (int port : {0, 1}) {
            page.choose(page.page.switches[port], "External (isoSPI)");
            // Checked without waiting for any steps: the card gives way to the note within the
            // change of the switch itself.
            QVERIFY(manager_page.managers[port].card->isHidden());
            QVERIFY(!manager_page.hidden_notes[port]->isHidden());
        }
        // With both ports external there is no manager left to set, so the whole page is disabled;
        // one onboard port enables it again.
        QVERIFY(!manager_page.page_widget->isEnabled());
        page.choose(page.page.switches[1], "Onboard");
        QVERIFY(manager_page.page_widget->isEnabled());
        QVERIFY(manager_page.hidden_notes[1]->isHidden());
        // The note goes at once, but the card returns after the manager has been asked again,
        // hence the wait before the last check.
        QVERIFY(wbms_fakes::idle(manager_page.steps));
        QVERIFY(!manager_page.managers[1].card->isHidden());
    }

    // Nothing typed is dropped: a character that is no digit is named, and more than 32 digits are
    // counted, hidden all along.
    void the_key_dialog_keeps_what_is_typed_and_names_what_is_no_digit()
    {
        zar::zel::KeyDialog dialog(nullptr);
        // Sent as key events, because setText would pass by a validator and could not show that
        // typing is left unfiltered.
        QTest::keyClicks(dialog.key_edit, "mysecretkey12345");
        QCOMPARE(dialog.key_edit->text(), QString("mysecretkey12345"));
        QCOMPARE(dialog.digit_count->text(), QString("\"m\" is not a hexadecimal digit"));
        QCOMPARE(dialog.key_edit->echoMode(), QLineEdit::Password);
        dialog.key_edit->clear();
        QTest::keyClicks(dialog.key_edit, QString(spi_upper_key) + "0");
        QCOMPARE(dialog.key_edit->text(), QString(spi_upper_key) + "0");
        QCOMPARE(dialog.digit_count->text(), QString("33/32 hexadecimal digits"));
    }

    void the_key_dialog_counts_the_digits_and_shows_them_on_request()
    {
        zar::zel::KeyDialog dialog(nullptr);
        QCOMPARE(dialog.show_key->text(), QString("Show"));
        QVERIFY(!dialog.show_key->isChecked());
        QCOMPARE(dialog.digit_count->text(), QString("0/32 hexadecimal digits"));
        QTest::keyClicks(dialog.key_edit, "01F");
        QCOMPARE(dialog.digit_count->text(), QString("3/32 hexadecimal digits"));
        dialog.show_key->click();
        QCOMPARE(dialog.key_edit->echoMode(), QLineEdit::Normal);
        // Cleared first, or the 32 digits would be added to the three already there.
        dialog.key_edit->clear();
        QTest::keyClicks(dialog.key_edit, QString(spi_upper_key));
        QCOMPARE(dialog.digit_count->text(), QString("32/32 hexadecimal digits"));
        dialog.show_key->click();
        QCOMPARE(dialog.key_edit->echoMode(), QLineEdit::Password);
        // Takes the last digit off while the text is hidden again, so the count is seen to follow
        // removal too: 32 becomes 31.
        QTest::keyClick(dialog.key_edit, Qt::Key_Backspace);
        QCOMPARE(dialog.digit_count->text(), QString("31/32 hexadecimal digits"));
        // Text given to the box is counted as well.
        dialog.key_edit->setText(spi_upper_key);
        QCOMPARE(dialog.digit_count->text(), QString("32/32 hexadecimal digits"));
    }

    // A key refused comes back shown, and typing replaces it whole; an empty box opens hidden.
    void the_key_dialog_opened_again_shows_what_it_kept()
    {
        zar::zel::KeyDialog again(nullptr);
        again.hold("ecee12345");
        QVERIFY(again.show_key->isChecked());
        QCOMPARE(again.key_edit->echoMode(), QLineEdit::Normal);
        // The first key press replaces the held text and the remaining 31 are added to it, so a
        // leftover of the old key would show in the comparison.
        QTest::keyClicks(again.key_edit, QString(spi_upper_key));
        QCOMPARE(again.key_edit->text(), QString(spi_upper_key));

        zar::zel::KeyDialog fresh(nullptr);
        fresh.hold("");
        QCOMPARE(fresh.key_edit->echoMode(), QLineEdit::Password);
    }

    void the_real_key_dialog_opens_holding_the_refused_key()
    {
        zar::zel::qt_dialogs real;
        QString held;
        QLineEdit::EchoMode echo = QLineEdit::Password;
        // The key call blocks in a modal loop, so the timer looks at the dialog from inside that
        // loop. It copies text and echo mode before rejecting, because the dialog cannot be looked
        // at once the call has returned.
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<zar::zel::KeyDialog*>(QApplication::activeModalWidget());
            if (open == nullptr)
                return;
            held = open->key_edit->text();
            echo = open->key_edit->echoMode();
            open->reject();
        });
        // Rejecting gives an empty optional and not the held text, so a cancelled box cannot be
        // taken for a key.
        QCOMPARE(real.key(nullptr, "mysecretkey12345"), std::optional<QString>());
        QCOMPARE(held, QString("mysecretkey12345"));
        QCOMPARE(echo, QLineEdit::Normal);
    }

    void key_text_to_bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("32 digits") << QString(spi_upper_key) << true;
        QTest::newRow("31 digits") << QString(spi_upper_key).left(31) << false;
        QTest::newRow("33 digits") << QString(spi_upper_key) + "0" << false;
        QTest::newRow("not hex") << QString(spi_upper_key).replace(0, 1, "G") << false;
        // Number parsing such as QString::toUInt accepts a leading plus, so "+0" could pass as a
        // byte. The length is still 32, so the character itself has to be refused.
        QTest::newRow("sign") << QString(spi_upper_key).replace(0, 1, "+") << false;
    }

    void key_text_to_bytes()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        // Static, so no page or gateway is needed to check the parsing.
        const auto key = wbms_spi_settings::parse_key(text);
        QCOMPARE(key.has_value(), taken);
        if (taken)
            QCOMPARE(*key, (wbms_spi_settings::key{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                                                   0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
    }
};

ZAR_QTEST(wbms_spi_settings_test)
#include "wbms_spi_settings_test.moc"
