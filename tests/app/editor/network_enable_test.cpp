/*
 * Ticks and refreshes the check box that switches one network's bit in a shared enable word, and
 * checks the stored word after it. A test builds an enable_word, passes its word set and a network
 * to add_network_enable, and then looks at the box and at the node behind the word. The form keeps
 * a pointer to that word set, so the enable_word is declared first and outlives the form.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/editor/network_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>

using zar::core::cm_net;
using zar::test_support::enable_word;
using zar::test_support::plain_network;

class network_enable_test : public QObject {
    Q_OBJECT

private slots:
    void box_switches_only_its_own_bit()
    {
        // Bits 0 and 3 belong to other networks and bit 2 starts clear: 0b1001 becomes 0b1101 and
        // goes back to 0b1001, so the neighbours on both sides must survive.
        enable_word enables(0b1001);
        plain_network lin("LIN 01");
        lin.add_network_enable(&enables.enables, cm_net::lin_01);
        QWidget host;
        auto* box = static_cast<QCheckBox*>(lin.network_enable->init(&host));
        int heard = 0;
        lin.network_enable->add_listener([&heard](const zar::core::value&) { ++heard; });

        box->setChecked(true);
        QCOMPARE(zar::core::to_uint64(enables.node), std::uint64_t{0b1101});
        box->setChecked(false);
        QCOMPARE(zar::core::to_uint64(enables.node), std::uint64_t{0b1001});
        QCOMPARE(heard, 2);
    }

    void refresh_shows_the_bit_and_writes_nothing()
    {
        enable_word enables(0b100);
        plain_network lin("LIN 01");
        lin.add_network_enable(&enables.enables, cm_net::lin_01);
        QWidget host;
        auto* box = static_cast<QCheckBox*>(lin.network_enable->init(&host));
        int heard = 0;
        lin.network_enable->add_listener([&heard](const zar::core::value&) { ++heard; });

        lin.network_enable->refresh();

        QVERIFY(box->isChecked());
        QCOMPARE(heard, 0);
        QCOMPARE(zar::core::to_uint64(enables.node), std::uint64_t{0b100});
    }

    void enable_box_is_the_forms_own_switch()
    {
        enable_word enables;
        plain_network can("DW CAN 02");
        can.add_network_enable(&enables.enables, cm_net::dwcan_02);
        QCOMPARE(can.network_enable->id, std::string("Network Enable"));
        QVERIFY(can.network_enable->enables_parent());
        QCOMPARE(can.net, cm_net::dwcan_02);
        QCOMPARE(can.net_enables, &enables.enables);
        // The box is bound to the node of the whole word, not to a bool of its own.
        QCOMPARE(can.network_enable->value.get(), &enables.node);
    }

    void network_beyond_the_words_gets_no_box()
    {
        enable_word enables;
        plain_network ethernet("Ethernet 01");
        // The fixture holds a single 16-bit word with no bit for this network, so no setting is
        // created.
        ethernet.add_network_enable(&enables.enables, cm_net::ethernet_01);
        QVERIFY(ethernet.network_enable == nullptr);
        QVERIFY(ethernet.children.empty());
    }
};

ZAR_QTEST(network_enable_test)
#include "network_enable_test.moc"
