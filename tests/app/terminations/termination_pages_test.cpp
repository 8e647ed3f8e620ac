/*
 * Checks three settings pages that edit network termination bits in a 64-bit word: a row of boxes,
 * two radio groups, and two check lists with a limit. Each test builds a termination_word, hands
 * its net_enables to a page, and gets the widgets through shown_page, which creates and refreshes
 * them. It then works the widgets through the page's own pointers and compares word.node with the
 * expected bits. The word is declared before the page and the page before its widgets, so that
 * they are destroyed in the reverse order.
 */
#include "app/pages/settings_page.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/terminations/dual_multiset_terminations.hpp"
#include "app/terminations/dual_set_terminations.hpp"
#include "core/network/net_enables.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <cstdint>
#include <memory>
#include <vector>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::u;

namespace {

// One 64-bit termination word over a node of its own.
struct termination_word {
    // The set is given the address of node, and edits made through a page are read back from node.
    // A copied set would still refer to the first object's node, which is why copying is deleted.
    explicit termination_word(std::uint64_t bits = 0) : node(bits) { set.add(&node, 64); }
    termination_word(const termination_word&) = delete;
    termination_word& operator=(const termination_word&) = delete;

    // Declared before set, so the node is built first and destroyed last while the set refers to
    // it.
    value node;
    zar::core::net_enables set;
};

// The enumerator's number is the bit position. The one that is shifted is 64 bits wide, so
// positions 32 to 63 work too; a number outside 0 to 63 would be undefined behaviour.
std::uint64_t net_bit(cm_net net)
{
    return std::uint64_t{1} << static_cast<int>(net);
}

// The order matters: the tests expect buttons and list rows in this order, so row 2 of the odd set
// is DW CAN 05.
const std::vector<cm_net> odd_set = {cm_net::dwcan_01, cm_net::dwcan_03, cm_net::dwcan_05, cm_net::dwcan_07};
const std::vector<cm_net> even_set = {cm_net::dwcan_02, cm_net::dwcan_04, cm_net::dwcan_06, cm_net::dwcan_08};

// Runs the page's init without a parent, so the returned pointer is the sole owner of the widgets.
// The refresh then brings them in line with the stored word; tests read page members such as boxes
// or group_1 after this call. No window is put on screen.
template <typename T>
std::unique_ptr<zar::zel::settings_page> shown_page(T& page)
{
    std::unique_ptr<zar::zel::settings_page> made(static_cast<zar::zel::settings_page*>(page.init(nullptr)));
    made->refresh();
    return made;
}

QStringList button_texts(const QList<QAbstractButton*>& buttons)
{
    QStringList found;
    for (const QAbstractButton* b : buttons)
        found << b->text();
    return found;
}

// Searches all levels below the page and keeps the boxes whose title has the set prefix, so
// another group box would not upset the comparison.
QStringList set_titles(const QWidget& page)
{
    QStringList found;
    for (const QGroupBox* box : page.findChildren<QGroupBox*>()) {
        if (box->title().startsWith("Terminations Set"))
            found << box->title();
    }
    return found;
}

QStringList items_of(const QListWidget* list)
{
    QStringList found;
    for (int row = 0; row < list->count(); ++row)
        found << list->item(row)->text();
    return found;
}

// Tells whether a user could toggle the row, whatever its present check state.
bool checkable(const QListWidget* list, int row)
{
    return (list->item(row)->flags() & Qt::ItemIsUserCheckable) != 0;
}

// Qt applies a check state set from code even to a row that is not user checkable, so this does
// not itself prove the limit; the tests look at checkable for that.
void set_checked(QListWidget* list, int row, bool on)
{
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class termination_pages_test : public QObject {
    Q_OBJECT

private slots:
    void one_box_per_network_in_order_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("1") << 1 << QStringList{"DW CAN 01"};
        QTest::newRow("8") << 8 << QStringList{"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 04",
                                               "DW CAN 05", "DW CAN 06", "DW CAN 07", "DW CAN 08"};
        // An empty name list tells the test to compare just the last label with DW CAN 16 instead
        // of all sixteen.
        QTest::newRow("16 ends with DW CAN 16") << 16 << QStringList{};
    }

    void one_box_per_network_in_order()
    {
        QFETCH(int, count);
        QFETCH(QStringList, names);
        termination_word word;
        zar::zel::can_terminations page(&word.set, count);
        auto made = shown_page(page);
        QCOMPARE(made->title(), std::string("CAN Terminations"));
        QStringList labels;
        // Collects every label on the page, so the count below also fails if a label other than
        // the network names turns up.
        for (const QLabel* label : made->findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(static_cast<int>(page.boxes.size()), count);
        QCOMPARE(labels.size(), qsizetype{count});
        if (!names.isEmpty())
            QCOMPARE(labels, names);
        else
            QCOMPARE(labels.last(), QString("DW CAN 16"));
    }

    // Box index is the network number less one: boxes[2] is DW CAN 03, boxes[5] is DW CAN 06 and
    // boxes[7] is DW CAN 08.
    void a_box_switches_its_network_bit()
    {
        termination_word word(net_bit(cm_net::dwcan_08) | net_bit(cm_net::dwcan_03));
        zar::zel::can_terminations page(&word.set, 8);
        auto made = shown_page(page);
        QVERIFY(!page.boxes[0]->isChecked());
        QVERIFY(page.boxes[2]->isChecked());
        QVERIFY(page.boxes[7]->isChecked());
        // Filling the boxes from the word must not write back to it.
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_08) | net_bit(cm_net::dwcan_03)));
        // Starting from bits 03 and 08, setting 06 and clearing 08 leaves 03 and 06, so the
        // untouched bit 03 survives both edits.
        page.boxes[5]->setChecked(true);
        page.boxes[7]->setChecked(false);
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_03) | net_bit(cm_net::dwcan_06)));
    }

    void a_dual_set_offers_disabled_then_its_networks()
    {
        termination_word word;
        zar::zel::dual_set_terminations page(&word.set, odd_set, even_set);
        auto made = shown_page(page);
        QCOMPARE(set_titles(*made), QStringList({"Terminations Set 1", "Terminations Set 2"}));
        QCOMPARE(button_texts(page.group_1->buttons()),
                 QStringList({"Disabled", "DW CAN 01", "DW CAN 03", "DW CAN 05", "DW CAN 07"}));
        QCOMPARE(button_texts(page.group_2->buttons()),
                 QStringList({"Disabled", "DW CAN 02", "DW CAN 04", "DW CAN 06", "DW CAN 08"}));
        QCOMPARE(page.group_1->checkedId(), zar::zel::dual_set_terminations::disabled_id);
        // Button 0 is Disabled, so index 2 is the second network. Its group id is the enumerator's
        // number, the same number net_bit shifts by.
        QCOMPARE(page.group_1->id(page.group_1->buttons()[2]), static_cast<int>(cm_net::dwcan_03));
    }

    void pressing_a_network_terminates_only_it_in_its_set_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<quint64>("expected");
        // Two bits of the second set are on, more than one radio group can show. They must come
        // through a press in the first set unchanged.
        const std::uint64_t other_set = net_bit(cm_net::dwcan_02) | net_bit(cm_net::dwcan_08);
        QTest::newRow("DW CAN 03") << "DW CAN 03" << quint64{net_bit(cm_net::dwcan_03) | other_set};
        QTest::newRow("Disabled") << "Disabled" << quint64{other_set};
        QTest::newRow("DW CAN 07") << "DW CAN 07" << quint64{net_bit(cm_net::dwcan_07) | other_set};
    }

    void pressing_a_network_terminates_only_it_in_its_set()
    {
        QFETCH(QString, pressed);
        QFETCH(quint64, expected);
        // All four networks of set 1 start terminated. Pressing DW CAN 03 must leave 03 of these
        // plus 02 and 08 of the other set.
        const std::uint64_t set_1_bits = net_bit(cm_net::dwcan_01) | net_bit(cm_net::dwcan_05) |
                                         net_bit(cm_net::dwcan_07) | net_bit(cm_net::dwcan_03);
        termination_word word(set_1_bits | net_bit(cm_net::dwcan_02) | net_bit(cm_net::dwcan_08));
        zar::zel::dual_set_terminations page(&word.set, odd_set, even_set);
        auto made = shown_page(page);
        // click() acts like a user's press and emits clicked. If no text matched, all four bits
        // would stay on and the comparison would fail.
        for (QAbstractButton* b : page.group_1->buttons()) {
            if (b->text() == pressed)
                b->click();
        }
        QCOMPARE(word.node, u(expected));
    }

    // With 03 and 07 both stored, the radio group can check one button, and it takes 03, the
    // earlier in the set. The word keeps both bits until a button is pressed.
    void a_dual_set_shows_the_first_terminated_network_of_each_set()
    {
        termination_word word(net_bit(cm_net::dwcan_07) | net_bit(cm_net::dwcan_03));
        zar::zel::dual_set_terminations page(&word.set, odd_set, even_set);
        auto made = shown_page(page);
        QCOMPARE(page.group_1->checkedButton()->text(), QString("DW CAN 03"));
        QCOMPARE(page.group_2->checkedButton()->text(), QString("Disabled"));
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_07) | net_bit(cm_net::dwcan_03)));
    }

    // A set without networks leaves its pointer null, and the remaining set keeps its own number:
    // with the first set empty, the title is still Terminations Set 2.
    void an_empty_set_draws_no_group()
    {
        termination_word word;
        zar::zel::dual_set_terminations radios(&word.set, {}, even_set);
        auto radio_page = shown_page(radios);
        QCOMPARE(set_titles(*radio_page), QStringList({"Terminations Set 2"}));
        QVERIFY(radios.group_1 == nullptr);
        zar::zel::dual_multiset_terminations lists(&word.set, odd_set, {}, 2);
        auto list_page = shown_page(lists);
        QCOMPARE(set_titles(*list_page), QStringList({"Terminations Set 1"}));
        QVERIFY(lists.list_2 == nullptr);
    }

    void a_multiset_lists_its_networks_with_the_limit_note()
    {
        termination_word word;
        zar::zel::dual_multiset_terminations page(&word.set, odd_set, even_set, 2);
        auto made = shown_page(page);
        QCOMPARE(items_of(page.list_1), QStringList({"DW CAN 01", "DW CAN 03", "DW CAN 05", "DW CAN 07"}));
        QCOMPARE(items_of(page.list_2), QStringList({"DW CAN 02", "DW CAN 04", "DW CAN 06", "DW CAN 08"}));
        // The item type carries the network: 1000 is QListWidgetItem::UserType, where Qt's range
        // for custom types begins, and the enumerator's number is added to it.
        QCOMPARE(page.list_2->item(3)->type(), 1000 + static_cast<int>(cm_net::dwcan_08));
        // Counts the labels with the exact note text. The number in it is the limit given to the
        // page, and two lists make two notes.
        int notes = 0;
        for (const QLabel* label : made->findChildren<QLabel*>())
            notes += label->text() == "Enable split termination on up to 2 networks" ? 1 : 0;
        QCOMPARE(notes, 2);
    }

    void a_multiset_stops_at_its_limit()
    {
        termination_word word;
        zar::zel::dual_multiset_terminations page(&word.set, odd_set, even_set, 2);
        auto made = shown_page(page);
        set_checked(page.list_1, 0, true);
        QVERIFY(checkable(page.list_1, 1));
        // The second check reaches the limit of 2. Unchecked rows 1 and 3 then lose their check
        // flag, while the checked row 0 keeps it so that it can be cleared. The other list counts
        // for itself and stays open.
        set_checked(page.list_1, 2, true);
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_01) | net_bit(cm_net::dwcan_05)));
        QVERIFY(!checkable(page.list_1, 1));
        QVERIFY(!checkable(page.list_1, 3));
        QVERIFY(checkable(page.list_1, 0));
        QVERIFY(checkable(page.list_2, 0));
        // Dropping to one network is below the limit, so all four rows must become checkable
        // again.
        set_checked(page.list_1, 0, false);
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_05)));
        for (int row = 0; row < 4; ++row)
            QVERIFY(checkable(page.list_1, row));
    }

    void three_stored_terminations_show_and_can_be_cleared()
    {
        // Three stored bits exceed the limit of 2. The page must show all three as they are and
        // not trim the word.
        const std::uint64_t three = net_bit(cm_net::dwcan_02) | net_bit(cm_net::dwcan_04) | net_bit(cm_net::dwcan_08);
        termination_word word(three);
        zar::zel::dual_multiset_terminations page(&word.set, odd_set, even_set, 2);
        auto made = shown_page(page);
        QCOMPARE(word.node, u(three));
        for (int row : {0, 1, 3})
            QCOMPARE(page.list_2->item(row)->checkState(), Qt::Checked);
        QVERIFY(!checkable(page.list_2, 2));
        // This goes from three to two, which still equals the limit, so row 2 stays locked.
        // Clearing row 1 as well leaves one, and the row opens.
        set_checked(page.list_2, 0, false);
        QVERIFY(!checkable(page.list_2, 2));
        set_checked(page.list_2, 1, false);
        QCOMPARE(word.node, u(net_bit(cm_net::dwcan_08)));
        QVERIFY(checkable(page.list_2, 2));
    }
};

ZAR_QTEST(termination_pages_test)
#include "termination_pages_test.moc"
