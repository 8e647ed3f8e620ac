/*
 * Checks that choosing a FlexRay mode stores its text, shows the termination rows of its channels
 * and switches the matching bits of the enable word, while merely drawing or refreshing the page
 * changes no stored value. The fixture owns the mode, the termination record and the enable word
 * and gives the page pointers to them. A test can therefore act on a list and read the values
 * straight back, or write a value behind the page's back and refresh to see it drawn. The cases
 * keep two origins of a mode apart: one already stored when the page is shown, and one the user
 * picks.
 */
#include "app/networks/flexray_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::object;
using zar::test_support::u;

namespace {

// FlexRay 1A, 1B, 2A and 2B are networks 20, 26, 30 and 31.
constexpr std::uint64_t flexray_bits =
    std::uint64_t{1} << 20 | std::uint64_t{1} << 26 | std::uint64_t{1} << 30 | std::uint64_t{1} << 31;
// DW CAN 01 and Ethernet 01, which no mode touches.
constexpr std::uint64_t other_bits = std::uint64_t{1} | std::uint64_t{1} << 29;

// The record has three channels and none for 2B, matching the three rows that rows_shown looks at,
// although 2B does have an enable bit.
value unterminated()
{
    return object({{"channels", object({{"channel_1a", value("Disabled")},
                                        {"channel_1b", value("Disabled")},
                                        {"channel_2a", value("Disabled")}})}});
}

// The page over its two values and a one-word enable set, drawn and shown once.
struct flexray_page {
    // The page gets the addresses of the members below, so they are declared before it and outlive
    // it. With with_enables false the page gets a null set, while the word is still added to the
    // fixture's own set, which lets a test prove that it stays untouched.
    explicit flexray_page(int module, value stored_mode = value("Disabled"), value stored_termination = unterminated(),
                          bool with_enables = true)
        : mode(std::move(stored_mode)), termination(std::move(stored_termination)),
          page(module, with_enables ? &enables : nullptr, &mode, &termination)
    {
        // The page was built with only the address of a still empty set; the word has to be in it
        // before init and refresh draw the page.
        enables.add(&word, 64);
        // init gets no parent, so no other widget will delete the result and the fixture must own
        // it. As the last member, shown is destroyed first, while the page and the values still
        // exist.
        shown.reset(static_cast<zar::zel::settings_page*>(page.init(nullptr)));
        shown->refresh();
    }

    zar::zel::combo_box* list() { return static_cast<zar::zel::combo_box*>(page.mode_list); }
    QStringList entries()
    {
        QStringList found;
        for (int i = 0; i < list()->count(); ++i)
            found << list()->itemText(i);
        return found;
    }
    // The channel must be the id of a setting on the page, such as "2A", because the found setting
    // is used at once.
    zar::zel::combo_box* termination_list(const char* channel)
    {
        return static_cast<zar::zel::combo_box*>(zar::test_support::find_setting(&page, {channel})->widget);
    }
    // The termination rows left visible, in order; a row shows when both its label and its list do.
    QStringList rows_shown()
    {
        QStringList found;
        // isHidden tells only whether a widget itself was hidden, not whether its parent was. The
        // rows inside a hidden container would still count as shown, so the container is asked
        // first. For the same reason the answer is right although the page never appears on a
        // screen.
        if (page.split_termination_row->isHidden())
            return found;
        for (const char* channel : {"1A", "1B", "2A"}) {
            const zar::zel::generic_setting* row = zar::test_support::find_setting(&page, {channel});
            if (!row->widget->isHidden() && !row->label->isHidden())
                found << channel;
        }
        return found;
    }
    std::uint64_t flexray_enables() const { return word.get_unsigned() & flexray_bits; }

    value mode;
    value termination;
    // All four FlexRay bits and both foreign bits start on, so a choice has to clear bits as well
    // as set them: "Single-Channel (1A)" must take 1B, 2A and 2B away, and "Disabled" all four.
    value word{u(flexray_bits | other_bits)};
    zar::core::net_enables enables;
    zar::zel::flexray_settings page;
    std::unique_ptr<zar::zel::settings_page> shown;
};

// 2B gets no constant of its own because no mode tested here switches it on.
constexpr std::uint64_t on_1a = std::uint64_t{1} << 20;
constexpr std::uint64_t on_1b = std::uint64_t{1} << 26;
constexpr std::uint64_t on_2a = std::uint64_t{1} << 30;

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// test of the same name, which then runs once for each row.
class flexray_page_test : public QObject {
    Q_OBJECT

private slots:
    void a_mode_shows_its_rows_and_switches_its_channels_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<quint64>("enabled");
        QTest::newRow("Disabled") << "Disabled" << QStringList{} << quint64{0};
        QTest::newRow("Single-Channel (1A)") << "Single-Channel (1A)" << QStringList{"1A"} << quint64{on_1a};
        QTest::newRow("Dual-Channel (1A, 1B)")
            << "Dual-Channel (1A, 1B)" << QStringList{"1A", "1B"} << quint64{on_1a | on_1b};
        QTest::newRow("Two Single-Channel (1A, 2A)")
            << "Two Single-Channel (1A, 2A)" << QStringList{"1A", "2A"} << quint64{on_1a | on_2a};
        QTest::newRow("Cold Start") << "Cold Start" << QStringList{"1A", "1B"} << quint64{on_1a | on_1b};
        // The list offers neither this text nor the next, so they serve only the stored half of
        // the test; their zero in the last column is not compared.
        QTest::newRow("unknown") << "Triple-Channel" << QStringList{} << quint64{0};
        QTest::newRow("outside the table") << "N/A" << QStringList{} << quint64{0};
    }

    // Whether the device's file brought the mode or the user chose it, the mode shows its rows; only
    // the user's choice switches the channels.
    void a_mode_shows_its_rows_and_switches_its_channels()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, rows);
        QFETCH(quint64, enabled);
        flexray_page stored(2, value(mode.toStdString()));
        QCOMPARE(stored.rows_shown(), rows);
        // A stored mode leaves the whole word as it was, even "Disabled" with all four channels
        // on.
        QCOMPARE(stored.word, u(flexray_bits | other_bits));
        QCOMPARE(stored.mode, value(mode.toStdString()));

        if (mode == "Triple-Channel" || mode == "N/A")
            return;
        // The page starts from a different mode because a combo box reports no change when its
        // current entry is chosen again. The row "Disabled" therefore starts at "Single-Channel
        // (1A)", the others at "Disabled".
        flexray_page chosen(2, value(mode == "Disabled" ? "Single-Channel (1A)" : "Disabled"));
        chosen.list()->setCurrentText(mode);
        QCOMPARE(chosen.mode, value(mode.toStdString()));
        QCOMPARE(chosen.rows_shown(), rows);
        QCOMPARE(chosen.flexray_enables(), enabled);
        QCOMPARE(chosen.word.get_unsigned() & other_bits, other_bits);
    }

    void the_second_channel_pair_needs_a_module_above_1_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<QStringList>("entries");
        const QStringList first = {"Disabled", "Single-Channel (1A)", "Dual-Channel (1A, 1B)"};
        QTest::newRow("0") << 0 << first;
        QTest::newRow("1") << 1 << first;
        // Modules 1 and 2 are the two sides of the limit. The longer list keeps the first three
        // entries in place and appends two, and since whole lists are compared, their order counts
        // too.
        QTest::newRow("2") << 2 << first + QStringList{"Two Single-Channel (1A, 2A)", "Cold Start"};
        QTest::newRow("3") << 3 << first + QStringList{"Two Single-Channel (1A, 2A)", "Cold Start"};
    }

    void the_second_channel_pair_needs_a_module_above_1()
    {
        QFETCH(int, module);
        QFETCH(QStringList, entries);
        flexray_page shown(module);
        QCOMPARE(shown.entries(), entries);
    }

    // A stored mode the list lacks shows its first entry; looking at the page never stores it.
    void showing_the_page_never_changes_the_stored_mode()
    {
        flexray_page shown(1, value("Single-Channel (1A)"));
        QCOMPARE(shown.list()->currentText(), QString("Single-Channel (1A)"));
        // Module 1 does not offer "Cold Start", so this stands for a mode stored by other means
        // than this list.
        shown.mode = value("Cold Start");
        shown.shown->refresh();
        QCOMPARE(shown.list()->currentText(), QString("Disabled"));
        QCOMPARE(shown.flexray_enables(), flexray_bits);
        // The rows follow the stored mode and not the list: "Cold Start" has 1A and 1B, although
        // the list reads "Disabled".
        QCOMPARE(shown.rows_shown(), (QStringList{"1A", "1B"}));
        for (int showing = 0; showing < 10; ++showing)
            shown.shown->refresh();
        QCOMPARE(shown.mode, value("Cold Start"));

        // From here on the user chooses, so the mode and the channels are both written: 1A alone
        // stays on, then none.
        shown.list()->setCurrentText("Single-Channel (1A)");
        QCOMPARE(shown.mode, value("Single-Channel (1A)"));
        QCOMPARE(shown.flexray_enables(), on_1a);
        shown.list()->setCurrentText("Disabled");
        QCOMPARE(shown.mode, value("Disabled"));
        QCOMPARE(shown.flexray_enables(), std::uint64_t{0});
    }

    // The enables as the device holds them, whatever the mode, until the user chooses one.
    void showing_reading_and_importing_keep_the_enables_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<quint64>("enabled");
        // Two rows hold the foreign bits on and two hold them off, so the last check of the test
        // notices a choice that clears them as well as one that sets them.
        QTest::newRow("a mode outside the table") << 2 << "N/A" << quint64{flexray_bits | other_bits};
        QTest::newRow("FlexRay 1B turned off elsewhere") << 2 << "Dual-Channel (1A, 1B)" << quint64{on_1a | other_bits};
        QTest::newRow("channels on while disabled") << 2 << "Disabled" << quint64{on_1a | on_2a};
        QTest::newRow("a mode the module does not offer") << 1 << "Cold Start" << quint64{on_1a};
    }

    void showing_reading_and_importing_keep_the_enables()
    {
        QFETCH(int, module);
        QFETCH(QString, mode);
        QFETCH(quint64, enabled);
        const value stored_mode(mode.toStdString());
        flexray_page shown(module, stored_mode);
        // Building and drawing the page already must not bring the word into line with the mode.
        QCOMPARE(shown.word, u(flexray_bits | other_bits));
        // A read or an import puts the device's values into the tree and shows them.
        shown.word = u(enabled);
        zar::zel::show_loaded(shown.page);
        QCOMPARE(shown.word, u(enabled));
        for (int showing = 0; showing < 3; ++showing)
            shown.shown->refresh();
        QCOMPARE(shown.word, u(enabled));
        QCOMPARE(shown.mode, stored_mode);

        shown.list()->setCurrentText("Single-Channel (1A)");
        // A choice replaces all four FlexRay bits and nothing else. With 1A and 2A on and the
        // foreign bits off, exactly 1A remains; with 1A and the foreign bits on, the word stays
        // the same.
        QCOMPARE(shown.word, u(on_1a | (enabled & other_bits)));
    }

    void without_an_enable_set_the_mode_is_stored_alone()
    {
        flexray_page shown(2, value("Disabled"), unterminated(), false);
        shown.list()->setCurrentText("Two Single-Channel (1A, 2A)");
        QCOMPARE(shown.mode, value("Two Single-Channel (1A, 2A)"));
        // Without a set the page has no way to the word, yet the mode is stored and its rows
        // appear as usual.
        QCOMPARE(shown.word, u(flexray_bits | other_bits));
        QCOMPARE(shown.rows_shown(), (QStringList{"1A", "2A"}));
    }

    void a_termination_lands_in_its_own_channel()
    {
        flexray_page shown(2, value("Two Single-Channel (1A, 2A)"));
        QCOMPARE(shown.termination_list("2A")->count(), 3);
        shown.termination_list("2A")->setCurrentText("2.6 kOhm");
        const value& channels = shown.termination.at("channels");
        QCOMPARE(channels.at("channel_2a"), value("2.6 kOhm"));
        QCOMPARE(channels.at("channel_1a"), value("Disabled"));
        QCOMPARE(channels.at("channel_1b"), value("Disabled"));
        // The other direction: a value written straight into the record reaches the list with the
        // next refresh.
        shown.termination.at("channels").at("channel_1a") = value("100 Ohm");
        shown.shown->refresh();
        QCOMPARE(shown.termination_list("1A")->currentText(), QString("100 Ohm"));
    }

    // A channel the record lacks edits a value of the page's own; a mode that is not text counts as
    // Disabled.
    void a_record_without_its_members_is_shown_without_harm()
    {
        // The record has only channel_1a, and the mode is the number 3 instead of a text.
        value termination = object({{"channels", object({{"channel_1a", value("100 Ohm")}})}});
        flexray_page shown(2, u(3), std::move(termination));
        QCOMPARE(shown.list()->currentText(), QString("Disabled"));
        QCOMPARE(shown.rows_shown(), QStringList{});
        QCOMPARE(shown.flexray_enables(), flexray_bits);
        // The unusable mode is shown as "Disabled" but stays the number 3 until the user picks an
        // entry.
        QCOMPARE(shown.mode, u(3));
        shown.list()->setCurrentText("Dual-Channel (1A, 1B)");
        shown.termination_list("1B")->setCurrentText("100 Ohm");
        // The choice for 1B must not add a channel_1b member, so the record still equals the one
        // passed in.
        QCOMPARE(shown.termination, object({{"channels", object({{"channel_1a", value("100 Ohm")}})}}));
        QCOMPARE(shown.termination_list("1A")->currentText(), QString("100 Ohm"));

        // With neither enables, mode nor termination, init and refresh must still get through, and
        // the termination rows stay hidden.
        zar::zel::flexray_settings bare(2, nullptr, nullptr, nullptr);
        std::unique_ptr<QWidget> drawn(bare.init(nullptr));
        bare.refresh();
        QVERIFY(bare.split_termination_row->isHidden());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
ZAR_QTEST(flexray_page_test)
#include "flexray_page_test.moc"
