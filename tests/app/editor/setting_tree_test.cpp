/*
 * Builds small trees of settings and checks how values, notifications and the enabled state travel
 * through them. Notifying a node runs its listeners, works out its enabled state from its parent
 * and its write conditions, and then goes on to its children. The tests that look at the enabled
 * state first build widgets under a host, since a parent without a widget counts as enabled. Where
 * the order of events matters, the journaled nodes and listeners write into one shared journal
 * that is compared as a whole.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/group_settings.hpp"
#include "app/editor/numeric_setting.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

using zar::core::value;
using zar::test_support::object;
using zar::test_support::test_group;
using zar::test_support::u;
using zar::zel::check_box_setting;
using zar::zel::generic_setting;

namespace {

using journal = std::vector<std::string>;

// A check box that writes every change of its enabled state into a journal.
class journaled_check_box : public check_box_setting {
public:
    journaled_check_box(const std::string& id, journal& entries)
        : check_box_setting(id, nullptr, false), entries_(entries)
    {}

    void set_enabled(bool on) override
    {
        // Written for calls of set_enabled, not for real changes, so a needless second call would
        // show up in the journal as a repeated line.
        entries_.push_back(id + (on ? " on" : " off"));
        check_box_setting::set_enabled(on);
    }

private:
    // Belongs to the test, which declares it before the tree so that it outlives the nodes.
    journal& entries_;
};

class journaled_group : public test_group {
public:
    journaled_group(const std::string& id, journal& entries) : test_group(id), entries_(entries) {}

    void set_enabled(bool on) override
    {
        // Written before the base call, which hands the state down to the children, so the group's
        // line comes ahead of theirs.
        entries_.push_back(id + (on ? " on" : " off"));
        test_group::set_enabled(on);
    }

private:
    journal& entries_;
};

// The listener keeps references to both arguments, so the setting and the journal must still exist
// whenever it is notified.
void journal_listener(generic_setting& s, journal& entries)
{
    s.add_listener([&s, &entries](const value&) { entries.push_back(s.id + " listener"); });
}

} // namespace

class setting_tree_test : public QObject {
    Q_OBJECT

private slots:
    void node_is_enabled_by_its_parent_switch_and_conditions_data()
    {
        // The expected result in the last column is true when the condition holds and, besides
        // that, the parent is enabled, has no widget, or is switched by this very node.
        QTest::addColumn<bool>("parent_has_widget");
        QTest::addColumn<bool>("parent_enabled");
        QTest::addColumn<bool>("enables_parent");
        QTest::addColumn<bool>("condition");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled parent, condition holds") << true << true << false << true << true;
        QTest::newRow("enabled parent, condition fails") << true << true << false << false << false;
        QTest::newRow("disabled parent, condition holds") << true << false << false << true << false;
        QTest::newRow("disabled parent, switch of the parent") << true << false << true << true << true;
        QTest::newRow("switch of the parent, condition fails") << true << false << true << false << false;
        QTest::newRow("parent without a widget counts as enabled") << false << false << false << true << true;
    }

    void node_is_enabled_by_its_parent_switch_and_conditions()
    {
        QFETCH(bool, parent_has_widget);
        QFETCH(bool, parent_enabled);
        QFETCH(bool, enables_parent);
        QFETCH(bool, condition);
        QFETCH(bool, enabled);
        test_group parent("Form");
        auto* node = parent.add<check_box_setting>("Option", nullptr, false);
        auto* source = parent.add_check_box("Source");
        QWidget host;
        if (parent_has_widget) {
            // Initialising the parent builds the widgets of its children too. The other branch
            // builds the node's widget alone, which leaves the parent without one.
            parent.init(&host);
            parent.set_enabled(parent_enabled);
        } else {
            node->init(&host);
        }
        node->add_write_condition(source, [condition] { return condition; });
        // A condition on the parent that has the node as its source is what makes the node the
        // parent's switch, so enables_parent() follows from it.
        if (enables_parent)
            parent.add_write_condition(node, [] { return true; });
        QCOMPARE(node->enables_parent(), enables_parent);

        // The conditions were added after the widgets were built, so the state is worked out again
        // here before it is read.
        node->notify();
        QCOMPARE(node->is_enabled(), enabled);
    }

    void group_disables_its_children_but_not_its_switch()
    {
        test_group form("CAN 1");
        auto* network_enable = form.add_check_box("Network Enable");
        auto* option = form.add_check_box("Option");
        // No value was passed to the check box, so the condition reads the private value that the
        // box itself writes when it is ticked.
        form.add_write_condition(network_enable,
                                 [network_enable] { return zar::core::to_bool(*network_enable->value); });
        QWidget host;
        form.init(&host);
        // The test form lays out bare widgets, so the label is attached by hand to see that it is
        // greyed and restored together with its setting.
        auto* option_label = new QLabel("Option", &host);
        option->label = option_label;
        QVERIFY(network_enable->enables_parent());

        static_cast<QCheckBox*>(network_enable->widget)->setChecked(true);
        QVERIFY(form.is_enabled());
        QVERIFY(option->is_enabled());
        static_cast<QCheckBox*>(network_enable->widget)->setChecked(false);
        QVERIFY(!form.is_enabled());
        QVERIFY(!option->is_enabled());
        QVERIFY(!option_label->isEnabled());
        // The switch has to stay usable while its form is off, or nobody could turn the form on
        // again.
        QVERIFY(network_enable->is_enabled());

        static_cast<QCheckBox*>(network_enable->widget)->setChecked(true);
        QVERIFY(form.is_enabled());
        QVERIFY(option->is_enabled());
        QVERIFY(option_label->isEnabled());
    }

    void condition_that_comes_true_keeps_a_node_of_a_disabled_parent_disabled()
    {
        test_group root("Root");
        auto* form = root.add<test_group>("Form");
        auto* target = form->add_check_box("Target");
        auto* source = root.add_check_box("Source");
        target->add_write_condition(source, [source] { return zar::core::to_bool(*source->value); });
        QWidget host;
        root.init(&host);
        form->set_enabled(false);

        // The condition of the target now holds, but its form is still off, and a condition may
        // not override a disabled parent.
        static_cast<QCheckBox*>(source->widget)->setChecked(true);
        QVERIFY(!target->is_enabled());
        form->set_enabled(true);
        // With the form enabled, notifying it reaches the target, whose condition has held since
        // the source was ticked.
        form->notify();
        QVERIFY(target->is_enabled());
    }

    // Two boxes that each stay usable only while the other is clear, as a port's TCP/IP and frame
    // packer boxes do, in a form that is off: notifying either settles without waking the other.
    void mutual_conditions_in_a_disabled_form_settle()
    {
        test_group root("Root");
        auto* form = root.add<test_group>("Form");
        auto* first = form->add_check_box("First");
        auto* second = form->add_check_box("Second");
        first->add_write_condition(second, [second] { return !zar::core::to_bool(*second->value); });
        second->add_write_condition(first, [first] { return !zar::core::to_bool(*first->value); });
        QWidget host;
        root.init(&host);
        form->set_enabled(false);

        // Both boxes are clear, so both conditions hold and it is the form alone that keeps them
        // off. Each box is a source of the other, so if a notification woke the other box here,
        // the two could call each other without end.
        first->notify();
        second->notify();
        QVERIFY(!first->is_enabled());
        QVERIFY(!second->is_enabled());
        form->set_enabled(true);
        form->notify();
        QVERIFY(first->is_enabled());
        QVERIFY(second->is_enabled());
        // In an enabled form the conditions count again: ticking the first makes the second's
        // condition false.
        static_cast<QCheckBox*>(first->widget)->setChecked(true);
        QVERIFY(!second->is_enabled());
    }

    void failing_condition_on_a_disabled_node_changes_nothing()
    {
        journal entries;
        test_group root("Root");
        auto* target = root.add<journaled_check_box>("Target", entries);
        auto* source = root.add_check_box("Source");
        bool holds = true;
        target->add_write_condition(source, [&holds] { return holds; });
        QWidget host;
        root.init(&host);

        // The condition reads this flag by reference, but changing the flag tells nobody. The
        // target is looked at again when it or its source is notified.
        holds = false;
        source->notify();
        QCOMPARE(entries, journal({"Target off"}));
        // The target is already off and its condition still fails, so neither notification may
        // call set_enabled a second time.
        source->notify();
        target->notify();
        QCOMPARE(entries, journal({"Target off"}));
        holds = true;
        source->notify();
        QCOMPARE(entries, journal({"Target off", "Target on"}));
    }

    void notify_runs_listeners_then_enabling_then_children_depth_first()
    {
        journal entries;
        test_group root("Root");
        auto* node = root.add<journaled_group>("N", entries);
        auto* a = node->add<journaled_check_box>("A", entries);
        // A1 hangs below a check box rather than a group, which gives the walk a third level to
        // descend to before it reaches B.
        auto* a1 = a->add(std::make_unique<journaled_check_box>("A1", entries));
        auto* b = node->add<journaled_check_box>("B", entries);
        for (generic_setting* s : std::vector<generic_setting*>{node, a, a1, b})
            journal_listener(*s, entries);
        bool holds = true;
        // The condition depends on the flag alone; the root merely serves as its source.
        node->add_write_condition(&root, [&holds] { return holds; });
        QWidget host;
        root.init(&host);
        // The group's init_ui calls init on its direct children, so A1, a grandchild of the group,
        // gets its widget here.
        a1->init(&host);

        holds = false;
        node->notify();
        // N runs its listener, goes off and takes A and B with it before the walk moves down. A
        // then adds just its listener line, being off already. A1 was not reached by that first
        // sweep, so it goes off during its own visit, and B comes last because the walk finishes
        // A's branch first.
        QCOMPARE(entries, journal({"N listener", "N off", "A off", "B off", "A listener", "A1 listener", "A1 off",
                                   "B listener"}));
    }

    void set_value_writes_and_notifies_the_listeners()
    {
        value tree = object({{"enabled", value(false)}});
        test_group root("Root", &tree);
        // The lookup by name yields a pointer into the tree, so the box writes straight into the
        // stored field. No widget is built in this test, and set_value has to work without one.
        auto* box = root.add<check_box_setting>("Enabled", root.value("enabled"));
        std::vector<bool> seen;
        box->add_listener([&seen](const value& v) { seen.push_back(v.get_bool()); });

        box->set_value(value(true));
        QCOMPARE(tree.at("enabled"), value(true));
        QCOMPARE(seen, std::vector<bool>({true}));
    }

    // Rules that change other stored values hang on edits, so showing a page writes nothing.
    void edit_listeners_run_on_edits_only_and_before_the_listeners()
    {
        value tree = object({{"enabled", value(false)}});
        test_group root("Root", &tree);
        auto* box = root.add<check_box_setting>("Enabled", root.value("enabled"));
        journal entries;
        box->add_edit_listener(
            [&entries](const value& v) { entries.push_back(v.get_bool() ? "edit on" : "edit off"); });
        journal_listener(*box, entries);
        QWidget host;
        root.init(&host);
        box->init(&host);

        box->refresh();
        box->notify();
        root.notify();
        // The refresh adds nothing. The two lines come from the box's own notify and from the
        // root's, which reaches the box as a child; neither counts as an edit.
        QCOMPARE(entries, journal({"Enabled listener", "Enabled listener"}));
        entries.clear();
        static_cast<QCheckBox*>(box->widget)->setChecked(true);
        // The tree is changed behind the widget's back. The refresh then clears the box on screen,
        // and that must not pass for an edit, so the journal holds just the two lines of the tick.
        tree.at("enabled") = false;
        box->refresh();
        QCOMPARE(entries, journal({"edit on", "Enabled listener"}));
    }

    void private_value_is_a_zero_of_the_node_type_data()
    {
        // The type travels through the table as an int, which Qt's meta-type system already knows,
        // and the test casts it back.
        QTest::addColumn<int>("type");
        QTest::addColumn<value>("zero");
        using type = generic_setting::value_type;
        QTest::newRow("integer") << int(type::integer) << value(std::int64_t{0});
        QTest::newRow("unsigned") << int(type::unsigned_integer) << value(std::uint64_t{0});
        QTest::newRow("f64") << int(type::f64) << value(0.0);
        QTest::newRow("bool") << int(type::boolean) << value(false);
        QTest::newRow("string") << int(type::string) << value("");
        QTest::newRow("array") << int(type::array) << zar::test_support::list({});
        QTest::newRow("object") << int(type::object) << object({});
    }

    void private_value_is_a_zero_of_the_node_type()
    {
        QFETCH(int, type);
        QFETCH(value, zero);
        const test_group node("Private", nullptr, generic_setting::value_type(type));
        // The field needs its qualified name because a group also has a value(name) lookup, which
        // hides it. With a null pointer passed in, the node points to a private value of its own.
        QCOMPARE(*node.generic_setting::value, zero);
    }

    void unbound_widgets_leave_the_tree_alone()
    {
        value tree = object({{"speed", u(5)}});
        // A copy of the whole tree, so a stray write to any field would be noticed.
        const value before = tree;
        test_group root("Root", &tree);
        auto* box = root.add_check_box("Show");
        auto* number = root.add_unbound_uint8("Count");
        auto* bound = root.add_uint8("Speed", root.value("speed"));
        QWidget host;
        root.init(&host);

        box->set_value(value(true));
        number->set_value(u(9));
        QCOMPARE(tree, before);
        QCOMPARE(*box->value, value(true));
        // The counterpart: a setting that was given a node of the tree does write to it.
        bound->set_value(u(7));
        QCOMPARE(tree.at("speed"), u(7));
    }

    void none_node_has_no_value()
    {
        test_group none("Page", nullptr, generic_setting::value_type::none);
        QVERIFY(none.generic_setting::value == nullptr);
        // There is no value to hand to listeners here, and notify still has to return normally.
        none.notify();
    }

    void fields_are_found_by_name()
    {
        value tree = object({{"can1", object({{"mode", value("Normal")}})}});
        test_group root("Root", &tree);
        QVERIFY(root.has_value("can1"));
        QVERIFY(!root.has_value("can9"));
        // Addresses are compared, not contents: the lookup must give the stored node itself, or
        // edits through it would be lost on a copy.
        QVERIFY(root.value("can1") == &tree.at("can1"));
        QVERIFY(root.value("can9") == nullptr);
    }

    void children_keep_their_order_and_find_returns_the_first()
    {
        test_group root("Root");
        auto* first = root.add_check_box("Twin");
        auto* second = root.add_check_box("Twin");
        auto* group = root.add_group(std::make_unique<test_group>("Group"));
        QVERIFY(first->parent == &root);
        QVERIFY(group->parent == &root);
        // Ids need not be unique. The search returns the child added first and is case-sensitive,
        // so "twin" finds nothing.
        QVERIFY(root.find("Twin") == first);
        QVERIFY(root.find("twin") == nullptr);
        QCOMPARE(root.children.size(), std::size_t{3});
        // The second twin cannot be had through find, but it keeps its place right after the
        // first.
        QVERIFY(std::next(root.children.begin())->get() == second);
    }

    void write_conditions_skip_missing_targets()
    {
        test_group root("Root");
        auto* source = root.add_check_box("Source");
        auto* a = root.add_check_box("A");
        auto* b = root.add_check_box("B");
        // The null between A and B is passed over without ending the loop, so B still gets its
        // condition. Each condition also adds one listener to the source: two real targets make
        // two listeners.
        zar::zel::add_write_conditions({a, nullptr, b}, source, [] { return false; });
        QCOMPARE(a->write_conditions.size(), std::size_t{1});
        QCOMPARE(b->write_conditions.size(), std::size_t{1});
        QCOMPARE(source->listeners.size(), std::size_t{2});
    }

    void rebuild_puts_a_fresh_widget_in_the_same_place()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        layout->addWidget(new QLabel("before", &host));
        test_group root("Root");
        auto* box = root.add_check_box("Box");
        // The name and the maximum size are set on the widget and not on the setting, so rebuild
        // has to carry them over from the old widget to the new one.
        QWidget* old_widget = box->init(&host);
        old_widget->setObjectName("Box");
        old_widget->setMaximumSize(77, 33);
        layout->addWidget(old_widget);
        layout->addWidget(new QLabel("after", &host));

        box->rebuild();
        QVERIFY(box->widget != old_widget);
        // The labels hold places 0 and 2, so a widget appended at the end would be found at 2
        // instead of 1.
        QCOMPARE(layout->indexOf(box->widget), 1);
        QCOMPARE(box->widget->objectName(), "Box");
        QCOMPARE(box->widget->maximumSize(), QSize(77, 33));
        // The old widget is read after the rebuild, so rebuild may take it out of its parent but
        // must not delete it on the spot.
        QVERIFY(old_widget->parent() == nullptr);
    }
};

ZAR_QTEST(setting_tree_test)
#include "setting_tree_test.moc"
