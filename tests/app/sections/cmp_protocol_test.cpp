/*
 * Drives the CMP section of the settings page through real Qt widgets and compares the value trees
 * it edits. A page helper builds a global object and an array of streams, hands pointers to both
 * to the section, then builds and refreshes its page. The tests pick a stream through the instance
 * combo, change a widget and read the matching array entry back. They also check the other
 * direction: refreshing the page or switching between streams must leave the stored values as they
 * were. Stream labels count from 01 while array indexes count from 0, so label "03" stands for
 * entry 2.
 */
#include "app/editor/list_setting.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/cmp_network_codes.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::list;
using zar::test_support::object_of;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// Mixed on purpose with networks the section leaves out: ISO9141 01, FlexRay 01 and SPI 01 get no
// box. SW CAN 02 stands last although its code, 0x0014, is below that of LIN 09, 0x0109, so
// sorting by code would be noticed.
const std::vector<cm_net> cmp_some_networks = {cm_net::dwcan_01,   cm_net::iso9141_01,  cm_net::lin_09,
                                               cm_net::flexray_01, cm_net::ae_13,       cm_net::spi_01,
                                               cm_net::i2c_01,     cm_net::ethernet_01, cm_net::swcan_02};
// The position in this list is what eth_module stores: 0 for "Ethernet 01" and 1 for "Ethernet
// 02".
const std::vector<std::string> cmp_two_outputs = {"Ethernet 01", "Ethernet 02"};

// Builds one stream entry with no network enabled and control waiting off. The tests compare whole
// entries against it, so changing a default here also changes what they expect.
value cmp_stream(std::uint64_t id, bool enabled, std::uint64_t module)
{
    return object_of({
        {"flags",
         object_of(
             {{"bstream_enabled", value(enabled)}, {"eth_module", u(module)}, {"bcontrol_enabled", value(false)}})},
        {"stream_id", u(id)},
        {"dest_addr", value("ff:ff:ff:ff:ff:ff")},
        {"net_enables_1", u(0)},
        {"net_enables_2", u(0)},
    });
}

// Stream ids start at 1, so entry 0 has id 1 and matches the label "01". Tests use that to tell
// from the id field which entry is on screen.
value cmp_streams(std::size_t count)
{
    value::array_type entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back(cmp_stream(i + 1, true, 0));
    return list(std::move(entries));
}

// Owns the data, the section and the page together. The section gets the addresses of global and
// streams, so both are declared before it and outlive it. The page comes last and is therefore
// destroyed first, while the section behind its widgets still exists.
struct cmp_page {
    explicit cmp_page(value stream_data, value* linux_port = nullptr, bool on = true)
        : global(object_of({{"cmp_enabled", value(on)}, {"device_id", u(1)}})), streams(std::move(stream_data)),
          cmp(cmp_some_networks, cmp_two_outputs, &global, &streams, linux_port)
    {
        // The page is built without a Qt parent, so nothing else deletes it and the unique_ptr has
        // to take ownership.
        shown.reset(static_cast<zar::zel::settings_page*>(cmp.init(nullptr)));
        shown->refresh();
    }

    // These casts are unchecked. The caller must choose the helper that fits the setting's widget,
    // and use it only after the page has been built.
    static zar::zel::combo_box* combo(generic_setting* s) { return static_cast<zar::zel::combo_box*>(s->widget); }
    static QCheckBox* box(generic_setting* s) { return static_cast<QCheckBox*>(s->widget); }
    static QLineEdit* edit(generic_setting* s) { return static_cast<QLineEdit*>(s->widget); }
    QCheckBox* network(cm_net net) const
    {
        // A linear search by network, because a box's position depends on which networks were left
        // out of the list.
        for (const auto& b : cmp.network_boxes) {
            if (b.network == net)
                return b.box;
        }
        // Reached for a network that was left out, such as ISO9141 01. Callers use the result
        // without a check, so they must ask for listed networks.
        return nullptr;
    }
    // Counts from 0, one below the number in the instance label, and needs an index inside the
    // array.
    value& entry(std::size_t i) { return streams.get_array()[i]; }
    void choose_instance(const char* label) const { combo(cmp.instance)->setCurrentText(label); }

    value global;
    value streams;
    zar::zel::cmp_protocol cmp;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row with a fresh page. Both names
// must be changed together.
class cmp_protocol_test : public QObject {
    Q_OBJECT

private slots:
    void a_network_label_carries_its_code_data()
    {
        // The network travels as an int and is cast back in the test, which spares registering the
        // enum as a Qt meta type.
        QTest::addColumn<int>("net");
        QTest::addColumn<QString>("label");
        QTest::newRow("DW CAN 01") << int(cm_net::dwcan_01) << "DW CAN 01 (0x0001)";
        QTest::newRow("DW CAN 08") << int(cm_net::dwcan_08) << "DW CAN 08 (0x0008)";
        // The code is four hex digits, so number 16 reads 0x0010. AE 13 below shows that the
        // letters are upper case: 0x080D.
        QTest::newRow("DW CAN 16") << int(cm_net::dwcan_16) << "DW CAN 16 (0x0010)";
        QTest::newRow("SW CAN 02") << int(cm_net::swcan_02) << "SW CAN 02 (0x0014)";
        QTest::newRow("LIN 09") << int(cm_net::lin_09) << "LIN 09 (0x0109)";
        QTest::newRow("FlexRay 2B") << int(cm_net::flexray_2b) << "FlexRay 2B (0x0206)";
        QTest::newRow("Ethernet 03") << int(cm_net::ethernet_03) << "Ethernet 03 (0x0303)";
        QTest::newRow("I2C 04") << int(cm_net::i2c_04) << "I2C 04 (0x0704)";
        QTest::newRow("AE 13") << int(cm_net::ae_13) << "AE 13 (0x080D)";
        QTest::newRow("A2B Node") << int(cm_net::a2b_node) << "A2B Node (0x0902)";
        // A network without a code keeps its plain name, with no brackets after it.
        QTest::newRow("no code") << int(cm_net::iso9141_01)
                                 << QString::fromUtf8(zar::core::cm_net_name(cm_net::iso9141_01));
    }

    void a_network_label_carries_its_code()
    {
        QFETCH(int, net);
        QFETCH(QString, label);
        QCOMPARE(zar::zel::cmp_network_label(static_cast<cm_net>(net)), label);
        // Guards the size of the code table, since the rows above sample only a few of its
        // entries. Adding a network code means updating this number.
        QCOMPARE(zar::zel::cmp_network_codes.size(), std::size_t{67});
    }

    void only_capturable_networks_are_listed_in_order()
    {
        cmp_page page(cmp_streams(10));
        // Six of the nine networks remain, in the order they were passed in, not in the order of
        // their codes.
        QCOMPARE(page.cmp.networks(), (std::vector<cm_net>{cm_net::dwcan_01, cm_net::lin_09, cm_net::ae_13,
                                                           cm_net::i2c_01, cm_net::ethernet_01, cm_net::swcan_02}));
        QCOMPARE(page.cmp.network_list->count(), 6);
    }

    void picking_an_instance_shows_its_stream()
    {
        cmp_page page(cmp_streams(10));
        // The labels are padded to two digits, and ten entries give "01" to "10".
        QCOMPARE(page.cmp.instance->options.front(), std::string("01"));
        QCOMPARE(page.cmp.instance->options.back(), std::string("10"));
        QCOMPARE(page.cmp.stream_form->title(), QString("Stream 01"));
        page.choose_instance("03");
        // Label "03" less one is index 2, and the entry there was built with id 3.
        QCOMPARE(page.cmp.shown_index(), 2);
        QCOMPARE(page.cmp.stream_form->title(), QString("Stream 03"));
        QCOMPARE(cmp_page::edit(page.cmp.stream_id)->text(), QString("3"));
    }

    void choosing_the_shown_instance_again_does_not_reload()
    {
        cmp_page page(cmp_streams(3));
        // Changes the entry behind the form's back. The field keeps showing 1 until something
        // reloads it, which makes a reload visible.
        page.entry(0).at("stream_id") = u(77);
        // Instance 01 is already shown, so this must not load the entry again. Going to 02 and
        // back does, and then 77 appears.
        page.cmp.instance->set_value(value("01"));
        QCOMPARE(cmp_page::edit(page.cmp.stream_id)->text(), QString("1"));
        page.choose_instance("02");
        page.choose_instance("01");
        QCOMPARE(cmp_page::edit(page.cmp.stream_id)->text(), QString("77"));
    }

    void an_instance_outside_the_array_changes_nothing_data()
    {
        // With three streams the labels run from "01" to "03". "04" lies just past the end, "00"
        // would give index -1, and the last two are not numbers.
        QTest::addColumn<QString>("typed");
        QTest::newRow("above") << "04";
        QTest::newRow("zero") << "00";
        QTest::newRow("text") << "x1";
        QTest::newRow("empty") << "";
    }

    void an_instance_outside_the_array_changes_nothing()
    {
        QFETCH(QString, typed);
        cmp_page page(cmp_streams(3));
        // Moves off the first stream, so that falling back to index 0 would be told apart from
        // staying at index 1.
        page.choose_instance("02");
        const value before = page.streams;
        // Sets the value on the setting itself, because these texts are not among the combo's
        // options.
        page.cmp.instance->set_value(value(typed.toStdString()));
        QCOMPARE(page.cmp.shown_index(), 1);
        QCOMPARE(page.streams, before);
    }

    void a_network_box_sets_its_bit_of_the_shown_stream()
    {
        cmp_page page(cmp_streams(10));
        page.network(cm_net::lin_09)->setChecked(true);
        // The enable bits are split over two fields. LIN 09 is bit 29 of the second, while DW CAN
        // 01 below is bit 0 of the first and stores 1.
        QCOMPARE(page.entry(0).at("net_enables_2"), u(std::uint64_t{1} << 29));
        page.network(cm_net::dwcan_01)->setChecked(true);
        QCOMPARE(page.entry(0).at("net_enables_1"), u(1));
        // Showing stream 02 clears the LIN 09 box on screen. That must not count as an edit:
        // stream 01 keeps its bit and stream 02 stays at 0.
        page.choose_instance("02");
        QVERIFY(!page.network(cm_net::lin_09)->isChecked());
        page.choose_instance("01");
        QVERIFY(page.network(cm_net::lin_09)->isChecked());
        QCOMPARE(page.entry(1).at("net_enables_2"), u(0));
    }

    void stream_edits_reach_the_shown_entry()
    {
        cmp_page page(cmp_streams(10));
        // Uses a stream other than the first, so an edit written to entry 0 by mistake fails the
        // comparison at the end.
        page.choose_instance("04");
        cmp_page::combo(page.cmp.output_interface)->setCurrentIndex(1);
        QCOMPARE(page.entry(3).at("flags").at("eth_module"), u(1));
        cmp_page::box(page.cmp.wait_for_control)->setChecked(true);
        QCOMPARE(page.entry(3).at("flags").at("bcontrol_enabled"), value(true));
        cmp_page::edit(page.cmp.stream_id)->setText("200");
        // The typed text is stored as a number, while the destination address below stays a
        // string.
        QCOMPARE(page.entry(3).at("stream_id"), u(200));
        cmp_page::edit(page.cmp.destination)->setText("01:02:03:04:05:06");
        QCOMPARE(page.entry(3).at("dest_addr"), value("01:02:03:04:05:06"));
        cmp_page::box(page.cmp.stream_enabled)->setChecked(false);
        QCOMPARE(page.entry(3).at("flags").at("bstream_enabled"), value(false));
        QCOMPARE(page.entry(0), cmp_stream(1, true, 0));
    }

    void the_switches_enable_their_rows_data()
    {
        QTest::addColumn<bool>("cmp_on");
        QTest::addColumn<bool>("stream_on");
        // CMP Enabled, Device ID, Stream Instance, Enabled, the four below, the network list.
        QTest::addColumn<QList<bool>>("enabled");
        // The fifth flag stands for four rows at once. Turning the stream off disables those rows
        // and the network list but leaves its own switch usable, or it could not be turned on
        // again. Turning CMP off disables everything but its own switch.
        QTest::newRow("both on") << true << true << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("stream off") << true << false << QList<bool>{true, true, true, true, false, false};
        QTest::newRow("cmp off") << false << true << QList<bool>{true, false, false, false, false, false};
        QTest::newRow("both off") << false << false << QList<bool>{true, false, false, false, false, false};
    }

    void the_switches_enable_their_rows()
    {
        QFETCH(bool, cmp_on);
        QFETCH(bool, stream_on);
        QFETCH(QList<bool>, enabled);
        cmp_page page(cmp_streams(10));
        cmp_page::box(page.cmp.stream_enabled)->setChecked(stream_on);
        cmp_page::box(page.cmp.cmp_enabled)->setChecked(cmp_on);
        QCOMPARE(page.global.at("cmp_enabled"), value(cmp_on));
        const bool four = page.cmp.wait_for_control->is_enabled() && page.cmp.stream_id->is_enabled() &&
                          page.cmp.output_interface->is_enabled() && page.cmp.destination->is_enabled();
        // A false value of four only says that at least one row is disabled. This second check
        // rules out a mix, so one flag can speak for the four rows.
        const bool none_of_four = !page.cmp.wait_for_control->is_enabled() && !page.cmp.stream_id->is_enabled() &&
                                  !page.cmp.output_interface->is_enabled() && !page.cmp.destination->is_enabled();
        QVERIFY(four || none_of_four);
        const QList<bool> shown = {page.cmp.cmp_enabled->is_enabled(),
                                   page.cmp.device_id->is_enabled(),
                                   page.cmp.instance->is_enabled(),
                                   page.cmp.stream_enabled->is_enabled(),
                                   four,
                                   page.cmp.network_list->isEnabled()};
        QCOMPARE(shown, enabled);
    }

    void the_linux_warning_needs_all_three_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("linux_port");
        QTest::addColumn<bool>("stream_on");
        QTest::addColumn<bool>("shown");
        // The warning needs the stream enabled and its output to be the port Linux uses. Output 0
        // is "Ethernet 01" and matches here; each later row breaks one condition.
        QTest::newRow("all three") << 0 << "Ethernet 01" << true << true;
        QTest::newRow("second output") << 1 << "Ethernet 01" << true << false;
        QTest::newRow("linux on USB") << 0 << "USB" << true << false;
        QTest::newRow("stream off") << 0 << "Ethernet 01" << false << false;
        QTest::newRow("no linux value") << 0 << "" << true << false;
    }

    void the_linux_warning_needs_all_three()
    {
        QFETCH(int, output);
        QFETCH(QString, linux_port);
        QFETCH(bool, stream_on);
        QFETCH(bool, shown);
        // Declared before the page because the page is given its address. An empty text in the
        // table means passing a null pointer instead.
        value port(linux_port.toStdString());
        cmp_page page(cmp_streams(10), linux_port.isEmpty() ? nullptr : &port);
        cmp_page::combo(page.cmp.output_interface)->setCurrentIndex(output);
        cmp_page::box(page.cmp.stream_enabled)->setChecked(stream_on);
        // The page is never put on screen, so isVisible would be false in every row. isHidden
        // reports whether the label itself was hidden.
        QCOMPARE(!page.cmp.linux_warning->isHidden(), shown);
    }

    void a_module_beyond_the_interfaces_shows_none_and_stays()
    {
        value streams = cmp_streams(10);
        // Only modules 0 and 1 have a name in the output list, so 3 matches none and the combo
        // shows no choice.
        streams.get_array()[0].at("flags").at("eth_module") = u(3);
        cmp_page page(streams);
        QCOMPARE(cmp_page::combo(page.cmp.output_interface)->currentIndex(), -1);
        for (int i = 0; i < 3; ++i)
            page.shown->refresh();
        QCOMPARE(page.streams, streams);
        // Edits another flag in the same object as the module. The 3 must survive, not be replaced
        // by the combo's index of -1.
        cmp_page::box(page.cmp.wait_for_control)->setChecked(true);
        QCOMPARE(page.entry(0).at("flags").at("eth_module"), u(3));
    }

    void showing_streams_writes_nothing()
    {
        value streams = cmp_streams(10);
        // Sets all 64 bits, far more than the page has boxes. Storing the boxes back while
        // switching streams would drop the bits that have none.
        streams.get_array()[1].at("net_enables_1") = u(0xffffffffffffffffULL);
        streams.get_array()[1].at("stream_id") = u(300);
        cmp_page page(streams);
        page.choose_instance("02");
        page.choose_instance("01");
        page.shown->refresh();
        QCOMPARE(page.streams, streams);
    }

    void an_empty_stream_array_disables_the_stream()
    {
        cmp_page page(list({}));
        QVERIFY(page.cmp.instance->options.empty());
        QVERIFY(page.cmp.cmp_enabled->is_enabled());
        QVERIFY(!page.cmp.instance->is_enabled());
        QVERIFY(!page.cmp.stream_enabled->is_enabled());
        QVERIFY(!page.cmp.output_interface->is_enabled());
        QVERIFY(!page.cmp.network_list->isEnabled());
        // Disabling a widget blocks the user, not setChecked, so both boxes still send their
        // signals with no stream to write to. The array must stay empty.
        page.network(cm_net::dwcan_01)->setChecked(true);
        cmp_page::box(page.cmp.stream_enabled)->setChecked(true);
        page.shown->refresh();
        QCOMPARE(page.streams, list({}));
    }

    void a_shorter_array_after_a_read_keeps_the_index_inside()
    {
        cmp_page page(cmp_streams(10));
        page.choose_instance("09");
        // Replaces the contents while the section keeps pointing at the same member. Index 8 no
        // longer exists, so the refresh moves to the last entry, index 2.
        page.streams = cmp_streams(3);
        page.shown->refresh();
        QCOMPARE(page.cmp.shown_index(), 2);
        QCOMPARE(page.cmp.stream_form->title(), QString("Stream 03"));
        QCOMPARE(cmp_page::edit(page.cmp.stream_id)->text(), QString("3"));
    }
};

// The class has Q_OBJECT in a source file, so the moc output is included after it.
ZAR_QTEST(cmp_protocol_test)
#include "cmp_protocol_test.moc"
