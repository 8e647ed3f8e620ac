/*
 * Checks the page that assigns the SPI ports to one or two wBMS networks and edits the settings of
 * each on its own card. A network_page holds the configuration trees, the network page and the ACL
 * page that it drives, because choosing a mode writes the port flags and then makes the ACL page
 * read its list again. Tests change widgets and look at the trees, or change the trees they start
 * from and look at the widgets. Waiting is done on the ACL page's steps.
 */
#include "app/editor/list_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/wbms/wbms_network_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/wbms/wbms_fakes.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using wbms_fakes::fake_gateway;
using zar::core::value;
using zar::test_support::object_of;
using zar::test_support::u;
using zar::zel::wbms_network_settings;

namespace {

// Holds only the two members these tests need. The tree's other outputs have no settings stored
// here.
value gateway_entry(const char* network)
{
    return object_of({{"network", value(network)}, {"canfd_enable", value(false)}});
}

struct network_page {
    // The parameter `spi` hides the member of that name, so the page is given &this->spi. The
    // address of the parameter would dangle once the constructor returns.
    network_page(value first, value second, value spi = wbms_fakes::spi_config(), const char* out_1 = "None",
                 const char* out_2 = "None")
        : wil_1(std::move(first)), wil_2(std::move(second)), buff_1(u(7)), buff_2(u(9)),
          gateway(object_of({{"gateway_1", gateway_entry(out_1)}, {"gateway_2", gateway_entry(out_2)}})),
          spi(std::move(spi)), acl("wBMS ACL", &wil_1, &wil_2, fake.refresh_acl(), fake.update_acl(), fake.is_locked()),
          page("wBMS Network Settings", &wil_1, &buff_1, &wil_2, &buff_2, &gateway, &this->spi, &acl),
          acl_shown(wbms_fakes::shown_page(acl)), shown(wbms_fakes::shown_page(page))
    {
        // The ACL page's own first reads must end before the calls are cleared, or they could be
        // recorded afterwards. The refresh that follows may start the ACL page's steps again,
        // hence the second wait.
        QVERIFY(wbms_fakes::idle(acl.steps));
        fake.forget_calls();
        shown->refresh();
        QVERIFY(wbms_fakes::idle(acl.steps));
    }

    void choose(const char* mode)
    {
        // Clearing first leaves only the calls caused by the new mode. Choosing the mode already
        // selected sends no change signal, so then nothing is written or asked.
        fake.forget_calls();
        page.mode->setCurrentText(mode);
        QVERIFY(wbms_fakes::idle(acl.steps));
    }
    // The order is port A and port B of the first network, then port A and port B of the second.
    std::array<bool, 4> flags() const
    {
        return {wil_1.at("using_port_a").get_bool(), wil_1.at("using_port_b").get_bool(),
                wil_2.at("using_port_a").get_bool(), wil_2.at("using_port_b").get_bool()};
    }
    QStringList outputs(int card) const
    {
        auto* box = static_cast<QComboBox*>(page.cards[card].output->widget);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
    // Whether each setting of the card that has no condition of its own can be edited.
    QVector<bool> card_on(int card) const
    {
        const auto& c = page.cards[card];
        QVector<bool> on;
        // Leaves out the metadata size, which depends on capture, and the manager ID, which
        // depends on servicing. The cast gives the braced list a single element type, without
        // which the loop would not compile.
        for (zar::zel::generic_setting* s : {c.attempt_connect, c.buffer_size, c.capture, c.servicing,
                                             static_cast<zar::zel::generic_setting*>(c.output), c.canfd})
            on.append(s->widget->isEnabled());
        return on;
    }

    // The fake and the trees are declared before the two pages because these take callables and
    // addresses from them. The widgets come last and so are destroyed first.
    fake_gateway fake;
    value wil_1;
    value wil_2;
    value buff_1;
    value buff_2;
    value gateway;
    value spi;
    zar::zel::wbms_acl_settings acl;
    wbms_network_settings page;
    std::unique_ptr<zar::zel::settings_page> acl_shown;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

class wbms_network_settings_test : public QObject {
    Q_OBJECT

private slots:
    void flags_select_the_mode_without_writing_data()
    {
        QTest::addColumn<bool>("a1");
        QTest::addColumn<bool>("b1");
        QTest::addColumn<bool>("b2");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("second");
        // Port A of the second network is not a column, since the test sets it to false for each
        // row.
        QTest::newRow("port 1") << true << false << false << wbms_network_settings::port_1_single
                                << "wBMS 1 (SPI Port 1)" << false;
        QTest::newRow("port 2") << false << true << false << wbms_network_settings::port_2_single
                                << "wBMS 1 (SPI Port 2)" << false;
        QTest::newRow("dual") << true << true << false << wbms_network_settings::dual << "wBMS 1 (SPI Ports 1 and 2)"
                              << false;
        // Two separate networks are recognised by port A in the first tree and port B in the
        // second. Only this mode shows the second card.
        QTest::newRow("single on both") << true << false << true << wbms_network_settings::port_1_and_2_single
                                        << "wBMS 1 (SPI Port 1)" << true;
        // With no flag set the page falls back to the port 2 mode, although no tree says so.
        QTest::newRow("no port") << false << false << false << wbms_network_settings::port_2_single
                                 << "wBMS 1 (SPI Port 2)" << false;
    }

    void flags_select_the_mode_without_writing()
    {
        QFETCH(bool, a1);
        QFETCH(bool, b1);
        QFETCH(bool, b2);
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(bool, second);
        network_page page(wbms_fakes::wil(a1, b1), wbms_fakes::wil(false, b2));
        QCOMPARE(page.page.mode->currentText(), mode);
        QCOMPARE(page.page.cards[0].card->title(), title);
        QCOMPARE(page.page.cards[1].card->isHidden(), !second);
        // Showing the page must not store the mode it picked: in the row "no port" the box says
        // port 2, but all four flags stay false. The extra parentheses keep the commas of the
        // array from splitting the macro's arguments.
        QCOMPARE(page.flags(), (std::array<bool, 4>{a1, b1, false, b2}));
    }

    void a_chosen_mode_writes_its_flags_then_rereads_the_acl_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QVector<bool>>("flags");
        QTest::addColumn<int>("ports");
        // The last column is the ports number of the ACL request: 0 for SPI port 1, 1 for port 2
        // and 2 for both together. Two single networks give 0, because the list of the first
        // network is the one read.
        QTest::newRow("port 2") << wbms_network_settings::port_2_single << "wBMS 1 (SPI Port 2)" << false
                                << QVector<bool>{false, true, false, false} << 1;
        QTest::newRow("dual") << wbms_network_settings::dual << "wBMS 1 (SPI Ports 1 and 2)" << false
                              << QVector<bool>{true, true, false, false} << 2;
        QTest::newRow("single on both") << wbms_network_settings::port_1_and_2_single << "wBMS 1 (SPI Port 1)" << true
                                        << QVector<bool>{true, false, false, true} << 0;
    }

    void a_chosen_mode_writes_its_flags_then_rereads_the_acl()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(bool, second);
        QFETCH(QVector<bool>, flags);
        QFETCH(int, ports);
        // Starts in the port 1 mode, so each row is a real change. A row for port 1 itself would
        // cause no calls.
        network_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false));
        page.choose(qPrintable(mode));
        // The copy is named so that begin and end come from the same array. Two calls of flags()
        // would give iterators into two different temporaries.
        const std::array<bool, 4> written = page.flags();
        QCOMPARE(QVector<bool>(written.begin(), written.end()), flags);
        QCOMPARE(page.page.cards[0].card->title(), title);
        QCOMPARE(page.page.cards[1].card->isHidden(), !second);
        // The lock state is asked before the list, once each, and for instance 0.
        QCOMPARE(page.fake.calls(), QStringList({"is_locked", QString("refresh_acl %1 0").arg(ports)}));
        // There is a network to choose on the ACL page only when two networks exist.
        QCOMPARE(page.acl.network->isEnabled(), second);
    }

    void raw_ports_disable_their_cards_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("raw_1");
        QTest::addColumn<bool>("raw_2");
        QTest::addColumn<bool>("first_on");
        QTest::addColumn<bool>("second_on");
        const QString p1 = wbms_network_settings::port_1_single;
        const QString p2 = wbms_network_settings::port_2_single;
        const QString dual = wbms_network_settings::dual;
        const QString both = wbms_network_settings::port_1_and_2_single;
        // A card is disabled when a port its network uses is raw. The second card has a port only
        // in the mode with two networks, so in the other modes it stays enabled, though hidden.
        QTest::newRow("port 1, raw 1") << p1 << true << false << false << true;
        QTest::newRow("port 1, raw 2") << p1 << false << true << true << true;
        QTest::newRow("port 2, raw 1") << p2 << true << false << true << true;
        QTest::newRow("port 2, raw 2") << p2 << false << true << false << true;
        // One raw port out of two is enough to disable the card of a dual network.
        QTest::newRow("dual, raw 2") << dual << false << true << false << true;
        QTest::newRow("dual, WIL") << dual << false << false << true << true;
        // Each network looks at its own port here: raw port 2 disables the second card and leaves
        // the first one on.
        QTest::newRow("both, raw 2") << both << false << true << true << false;
        QTest::newRow("both, raw 1 and 2") << both << true << true << false << false;
    }

    void raw_ports_disable_their_cards()
    {
        QFETCH(QString, mode);
        QFETCH(bool, raw_1);
        QFETCH(bool, raw_2);
        QFETCH(bool, first_on);
        QFETCH(bool, second_on);
        network_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, false),
                          wbms_fakes::spi_config("Onboard", "Onboard", raw_1 ? "Raw" : "WIL", raw_2 ? "Raw" : "WIL"));
        page.choose(qPrintable(mode));
        // The port 1 rows choose the mode that is already set, so their result comes from showing
        // the page and not from a mode change.
        page.shown->refresh();
        QCOMPARE(page.card_on(0), QVector<bool>(6, first_on));
        QCOMPARE(page.card_on(1), QVector<bool>(6, second_on));
        // Disabled in each row, whatever the ports are, because the trees start with capture off.
        QVERIFY(!page.page.cards[0].metadata_size->widget->isEnabled());
        // The warning is the opposite of the enabled state: it is hidden exactly when the card can
        // be edited.
        QCOMPARE(page.page.cards[0].warning->isHidden(), first_on);
        QCOMPARE(page.page.cards[1].warning->isHidden(), second_on);
    }

    void one_network_output_leaves_the_other_list()
    {
        const QStringList all = {"None", "DWCAN 01", "DWCAN 02", "UDP Multicast"};
        network_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, true));
        QCOMPARE(page.outputs(0), all);
        QCOMPARE(page.outputs(1), all);
        // A chosen output disappears from the other card's list but stays in its own, where it is
        // the current item.
        static_cast<QComboBox*>(page.page.cards[0].output->widget)->setCurrentText("DWCAN 01");
        QCOMPARE(page.outputs(1), QStringList({"None", "DWCAN 02", "UDP Multicast"}));
        QCOMPARE(page.outputs(0), all);
        QCOMPARE(page.gateway.at("gateway_1").at("network"), value("DWCAN 01"));
        QCOMPARE(page.gateway.at("gateway_2").at("network"), value("None"));
        // The parent is looked at because the CAN FD check box is hidden together with the row
        // that holds it.
        QVERIFY(!page.page.cards[0].canfd->widget->parentWidget()->isHidden());
        QVERIFY(page.page.cards[0].udp->isHidden());

        static_cast<QComboBox*>(page.page.cards[1].output->widget)->setCurrentText("UDP Multicast");
        // The first card loses UDP Multicast but keeps DWCAN 01, its own choice, which the second
        // card in turn cannot offer.
        QCOMPARE(page.outputs(0), QStringList({"None", "DWCAN 01", "DWCAN 02"}));
        QVERIFY(!page.page.cards[1].udp->isHidden());
        QVERIFY(page.page.cards[1].canfd->widget->parentWidget()->isHidden());
        // "None" is not exclusive, so both cards may hold it. Going back to it returns DWCAN 01 to
        // the second list, and refilling that list must not disturb its selected UDP Multicast.
        static_cast<QComboBox*>(page.page.cards[0].output->widget)->setCurrentText("None");
        QCOMPARE(page.outputs(1), all);
        QCOMPARE(static_cast<QComboBox*>(page.page.cards[1].output->widget)->currentText(), QString("UDP Multicast"));
        QVERIFY(page.page.cards[0].udp->isHidden());
        QVERIFY(page.page.cards[0].canfd->widget->parentWidget()->isHidden());
    }

    // Each card finds DWCAN 02 taken by the other, so neither list offers it. The stored values
    // must survive, since merely showing the page is not a choice by the user.
    void the_same_stored_output_shows_none_on_both_and_stays_stored()
    {
        network_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, true), wbms_fakes::spi_config(),
                          "DWCAN 02", "DWCAN 02");
        QCOMPARE(page.outputs(0), QStringList({"None", "DWCAN 01", "UDP Multicast"}));
        QCOMPARE(page.outputs(1), QStringList({"None", "DWCAN 01", "UDP Multicast"}));
        QCOMPARE(page.gateway.at("gateway_1").at("network"), value("DWCAN 02"));
        QCOMPARE(page.gateway.at("gateway_2").at("network"), value("DWCAN 02"));
    }

    void buffer_sizes_keep_their_ranges()
    {
        network_page page(wbms_fakes::wil(true, false), wbms_fakes::wil(false, true));
        auto* buffer = static_cast<QLineEdit*>(page.page.cards[1].buffer_size->widget);
        buffer->clear();
        // Keys arrive one at a time: "51" is accepted and the final 3 is refused because 513 is
        // above the limit of 512, so 51 stays stored.
        QTest::keyClicks(buffer, "513");
        QCOMPARE(page.wil_2.at("sensor_buffer_size"), u(51));
        buffer->clear();
        QTest::keyClicks(buffer, "512");
        QCOMPARE(page.wil_2.at("sensor_buffer_size"), u(512));

        auto* metadata = static_cast<QLineEdit*>(page.page.cards[0].metadata_size->widget);
        QVERIFY(!metadata->isEnabled());
        static_cast<QCheckBox*>(page.page.cards[0].capture->widget)->setChecked(true);
        QVERIFY(metadata->isEnabled());
        metadata->clear();
        QTest::keyClicks(metadata, "65535");
        QCOMPARE(page.buff_1, u(65535));
        // Turning capture off only locks the field. The stored 65535 is kept and is there when
        // capture is turned on again.
        static_cast<QCheckBox*>(page.page.cards[0].capture->widget)->setChecked(false);
        QVERIFY(!metadata->isEnabled());
        QCOMPARE(page.buff_1, u(65535));

        // The manager ID follows the servicing box in the same way as the metadata size follows
        // capture.
        QVERIFY(!page.page.cards[0].manager_id->widget->isEnabled());
        static_cast<QCheckBox*>(page.page.cards[0].servicing->widget)->setChecked(true);
        QVERIFY(page.page.cards[0].manager_id->widget->isEnabled());
    }

    void missing_members_read_as_neutral()
    {
        // Absent flags count as false, which leads to the port 2 mode, and an absent port type
        // does not count as raw, so the cards stay enabled. The gateway tree still has its
        // entries.
        network_page page(zar::test_support::object({}), zar::test_support::object({}), zar::test_support::object({}));
        QCOMPARE(page.page.mode->currentText(), QString(wbms_network_settings::port_2_single));
        QCOMPARE(page.card_on(0), QVector<bool>(6, true));
        // Choosing a mode must also work when the trees have no flags to begin with.
        page.choose(wbms_network_settings::dual);
        QCOMPARE(page.page.cards[0].card->title(), QString("wBMS 1 (SPI Ports 1 and 2)"));
    }
};

ZAR_QTEST(wbms_network_settings_test)
#include "wbms_network_settings_test.moc"
