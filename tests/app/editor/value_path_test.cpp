/*
 * Checks that walking a settings tree by a list of keys gives a pointer into that same tree, or
 * null where the walk cannot go on, and that a node read as a flag is off unless it says on. The
 * two functions are tested apart and then chained, since the null of a failed lookup goes straight
 * into the flag reader.
 */
#include "app/editor/value_path.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QTest>

using zar::core::value;
using zar::test_support::object;
using zar::test_support::u;
using zar::zel::find_path;
using zar::zel::flag_of;

namespace {

value port()
{
    return object(
        {{"flags", object({{"comm_in_use", true}, {"full_duplex", false}})}, {"link_speed", "1Gbps"}, {"count", u(2)}});
}

} // namespace

class value_path_test : public QObject {
    Q_OBJECT

private slots:
    void a_path_finds_nested_members_or_null()
    {
        value tree = port();
        // Addresses are compared, not contents: an equal copy of the node would fail.
        QCOMPARE(find_path(&tree, {"flags", "comm_in_use"}), &tree.at("flags").at("comm_in_use"));
        QCOMPARE(find_path(&tree, {"link_speed"}), &tree.at("link_speed"));
        QVERIFY(find_path(&tree, {"flags", "auto_negotiate"}) == nullptr);
        QVERIFY(find_path(&tree, {"extended_flags", "link_mode"}) == nullptr);
        // "link_speed" holds text, so there is no member to step into, and the answer is null
        // rather than an exception.
        QVERIFY(find_path(&tree, {"link_speed", "speed"}) == nullptr);
        QVERIFY(find_path(nullptr, {"flags"}) == nullptr);
    }

    void a_flag_reads_as_off_unless_it_says_on_data()
    {
        QTest::addColumn<value>("node");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << value(true) << true;
        QTest::newRow("false") << value(false) << false;
        QTest::newRow("one") << u(1) << true;
        QTest::newRow("zero") << u(0) << false;
        // Even "yes" is off: text is not interpreted.
        QTest::newRow("text") << value("yes") << false;
        QTest::newRow("object") << object({}) << false;
    }

    void a_flag_reads_as_off_unless_it_says_on()
    {
        // Qt Test runs this once per row of the function with the same name plus "_data".
        QFETCH(value, node);
        QFETCH(bool, on);
        QCOMPARE(flag_of(&node), on);
    }

    void a_missing_flag_reads_as_off()
    {
        value tree = port();
        QVERIFY(flag_of(find_path(&tree, {"flags", "comm_in_use"})));
        QVERIFY(!flag_of(find_path(&tree, {"flags", "missing"})));
        QVERIFY(!flag_of(nullptr));
    }
};

ZAR_QTEST(value_path_test)
#include "value_path_test.moc"
