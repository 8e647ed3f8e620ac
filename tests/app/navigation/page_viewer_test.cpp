/*
 * Checks how a page viewer turns page names into a navigation list and which page it shows for a
 * choice. Names are sorted and numbered ones grouped, the list model holds the rows, and choosing
 * a row by name, click or key shows a page in the stack, building a section's widget the first
 * time. Most tests go through viewer_fixture, which joins a root of counting sections with
 * ready-made pages and leaves the call to build_nav to the test. Others use the grouping function
 * or the list model directly. Counters on the pages tell how often each was built or refreshed.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/navigation/nav_list_delegate.hpp"
#include "app/navigation/nav_list_model.hpp"
#include "app/navigation/nav_list_view.hpp"
#include "app/navigation/nav_order.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/page.hpp"
#include "app/widgets/fonts.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/forms/form_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QFontMetrics>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <string>
#include <vector>

using zar::core::cm_net;
using zar::test_support::counting_section;
using zar::test_support::enable_word;
using zar::test_support::test_group;
using zar::test_support::test_network;
using zar::zel::nav_list_model;
using zar::zel::page_viewer;

namespace {

// A ready-made page such as the info or firmware page.
class named_page : public zar::zel::page {
public:
    // Only the pointer is kept, so the text must outlive the page; the tests pass string literals.
    explicit named_page(const char* name) : name_(name) {}
    const char* page_name() const override { return name_; }
    void refresh() override { ++refreshes; }

    int refreshes = 0;

private:
    const char* name_;
};

// A page viewer over ready-made pages and a root whose children are section pages.
struct viewer_fixture {
    // The built list keeps the order of the names given, not the order of the navigation, so
    // built[0] is always the first section passed in.
    viewer_fixture(const std::vector<const char*>& ready_pages, const std::vector<std::string>& sections)
    {
        for (const std::string& id : sections)
            built.push_back(root.add<counting_section>(id));
        viewer.set_root_setting(&root);
        for (const char* name : ready_pages)
            viewer.add_page(new named_page(name));
    }

    // Label, with "+" for a header and "  " before a child.
    QStringList rows() const
    {
        QStringList lines;
        for (const auto& entry : viewer.nav()->list_model()->entries())
            lines << (entry.header ? "+" : entry.child ? "  " : "") + entry.label;
        return lines;
    }

    // Counts every entry, folded ones included, so the result is a model row. It is -1 when no
    // label matches, and a header's label matches as well as a page's.
    int row_of(const QString& label) const
    {
        const auto& entries = viewer.nav()->list_model()->entries();
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row].label == label)
                return static_cast<int>(row);
        }
        return -1;
    }

    // Called after build_nav by tests that click, press keys or ask about visibility, since these
    // need a window on the screen with its rows laid out.
    void show()
    {
        viewer.resize(900, 600);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    }

    // Declared before the viewer so that it is destroyed after it, as the viewer holds a pointer
    // to this root.
    test_group root{"X60001"};
    std::vector<counting_section*> built;
    page_viewer viewer;
};

} // namespace

class page_viewer_test : public QObject {
    Q_OBJECT

private slots:
    void numbered_pages_gather_under_their_kind()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {"DW CAN 01", "DW CAN 02", "LIN 01", "Network Enables"});
        fixture.viewer.build_nav();
        // Two DW CAN pages earn a header, one LIN page does not. Network Enables was given last
        // but has an earlier place than the networks.
        QCOMPARE(fixture.rows(), QStringList({"Info", "Firmware", "Network Enables", "+DW CAN", "  DW CAN 01",
                                              "  DW CAN 02", "LIN 01"}));
        // Every group starts folded.
        QVERIFY(fixture.viewer.nav()->list_model()->entries()[3].collapsed);
        // Folding hides the view's rows but leaves them in the model, which is why rows() still
        // listed them. Row 3 is the header, 4 and 5 its pages, and 6 is LIN 01.
        QVERIFY(fixture.viewer.nav()->isRowHidden(4));
        QVERIFY(fixture.viewer.nav()->isRowHidden(5));
        QVERIFY(!fixture.viewer.nav()->isRowHidden(6));
    }

    void navigation_order_follows_the_table_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("order");
        // Aardvark and the CMP page have no place, so they follow ISO15765-2 although both sort
        // before it by letter.
        QTest::newRow("names without a place come last, by name")
            << QStringList{"Capture Module Protocol (CMP)", "ISO15765-2", "Aardvark", "Info"}
            << QStringList{"Info", "ISO15765-2", "Aardvark", "Capture Module Protocol (CMP)"};
        // The last three share one place and fall back to the alphabet. Kinlet Script comes ahead
        // of them because its own place is earlier.
        QTest::newRow("a shared place goes by name")
            << QStringList{"Linux Settings", "Storage Disk", "Communication Settings", "Kinlet Script"}
            << QStringList{"Kinlet Script", "Communication Settings", "Linux Settings", "Storage Disk"};
        // The place is found without the trailing number, but the key that comes back is still the
        // full name, as in "AE 03".
        QTest::newRow("a lone numbered page takes the place of its kind")
            << QStringList{"ISO15765-2", "AE 03", "LIN 01", "SW CAN 01", "Ethernet 10G 01"}
            << QStringList{"SW CAN 01", "LIN 01", "AE 03", "Ethernet 10G 01", "ISO15765-2"};
        // "10G" does not end in a digit, so Ethernet 10G is not taken for a numbered Ethernet page
        // and no group forms.
        QTest::newRow("similar names without numbers stay apart")
            << QStringList{"Ethernet 10G", "Ethernet", "SFP Ethernet"}
            << QStringList{"Ethernet", "Ethernet 10G", "SFP Ethernet"};
    }

    void navigation_order_follows_the_table()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, order);
        std::vector<std::string> page_names;
        for (const QString& name : names)
            page_names.push_back(name.toStdString());
        QStringList listed;
        for (const auto& [key, members] : zar::zel::group_page_names(page_names)) {
            // A page outside a group is a key with an empty member set. No row of the table has
            // two numbered pages of a kind, so a filled set here would mean a wrong grouping.
            QVERIFY(members.empty());
            listed << QString::fromStdString(key);
        }
        QCOMPARE(listed, order);
    }

    // The three AE pages with two-digit numbers become one group under "AE", and DW CAN 01 lacks a
    // partner. LIN 1 and LIN 2 stay apart because a single digit does not count as a page number;
    // for the same reason they come after AE, whereas LIN 01 comes before AE 03 in the table
    // above.
    void groups_need_two_numbered_pages_of_one_length()
    {
        const auto groups = zar::zel::group_page_names({"AE 01", "AE 02", "AE 10", "DW CAN 01", "LIN 1", "LIN 2"});
        // Copied into a vector of pairs so that the comparison covers the order of the keys as
        // well as their members.
        std::vector<std::pair<std::string, std::set<std::string>>> listed(groups.begin(), groups.end());
        const std::vector<std::pair<std::string, std::set<std::string>>> expected{
            {"DW CAN 01", {}}, {"AE", {"AE 01", "AE 02", "AE 10"}}, {"LIN 1", {}}, {"LIN 2", {}}};
        QVERIFY(listed == expected);
    }

    void section_is_built_once_on_first_select()
    {
        viewer_fixture fixture({"Info"}, {"DW CAN 01", "Logger Settings"});
        fixture.viewer.build_nav();
        // Only the ready page is in the stack at first; a section adds its widget when it is first
        // selected.
        QCOMPARE(fixture.viewer.stack()->count(), 1);
        QCOMPARE(fixture.built[0]->builds, 0);

        fixture.viewer.select("DW CAN 01");
        QCOMPARE(fixture.built[0]->builds, 1);
        QCOMPARE(fixture.built[1]->builds, 0);
        QCOMPARE(fixture.viewer.stack()->count(), 2);
        QCOMPARE(fixture.viewer.stack()->currentWidget(), fixture.built[0]->widget);
        // The new widget is appended, so with Info at 0 it gets index 1, and the viewer's record
        // of the page must agree with the stack.
        QCOMPARE(fixture.viewer.pages()["DW CAN 01"].index, 1);
        // Saved for comparison because the first showing only promises at least one refresh, not
        // an exact number.
        const int refreshes = fixture.built[0]->refreshes;
        QVERIFY(refreshes >= 1);

        fixture.viewer.select("Info");
        fixture.viewer.select("DW CAN 01");
        QCOMPARE(fixture.built[0]->builds, 1);
        QCOMPARE(fixture.viewer.stack()->count(), 2);
        // Coming back reuses the widget but refreshes it again, so values changed in the meantime
        // are picked up.
        QVERIFY(fixture.built[0]->refreshes > refreshes);
        QCOMPARE(fixture.viewer.nav()->currentIndex().data().toString(), QString("DW CAN 01"));
    }

    void only_the_shown_page_takes_updates()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {"DW CAN 01", "Logger Settings"});
        fixture.viewer.build_nav();
        fixture.show();
        QStackedWidget* stack = fixture.viewer.stack();
        // Gives the stack indexes of the pages that may repaint; the test wants exactly one, the
        // current page.
        const auto updating = [stack] {
            QStringList names;
            for (int i = 0; i < stack->count(); ++i) {
                if (stack->widget(i)->updatesEnabled())
                    names << QString::number(i);
            }
            return names;
        };
        // No page has been selected yet: build_nav alone already leaves the first page shown and
        // updating.
        QCOMPARE(updating(), QStringList{"0"});

        // The walk covers a section's first showing, a ready page, a second section, a return to a
        // section already built and a return to the first page.
        for (const char* name : {"DW CAN 01", "Firmware", "Logger Settings", "DW CAN 01", "Info"}) {
            fixture.viewer.select(name);
            QCOMPARE(updating(), QStringList{QString::number(stack->currentIndex())});
            QVERIFY(stack->currentWidget()->isVisible());
        }
    }

    void unknown_name_changes_nothing()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {"DW CAN 01"});
        fixture.viewer.build_nav();
        fixture.viewer.select("Firmware");
        QWidget* shown = fixture.viewer.stack()->currentWidget();

        // The first name is not a page at all. The second is only the kind of DW CAN 01, and a
        // kind cannot be selected in place of its page.
        fixture.viewer.select("Capture Module Protocol (CMP)");
        fixture.viewer.select("DW CAN");

        QCOMPARE(fixture.viewer.stack()->currentWidget(), shown);
        QCOMPARE(fixture.viewer.stack()->count(), 2);
        QCOMPARE(fixture.built[0]->builds, 0);
    }

    void ready_pages_are_refreshed_each_time_they_are_shown()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {});
        fixture.viewer.build_nav();
        // Ready pages enter the stack in the order they were added, so the casts for index 0 and 1
        // hold.
        auto* info = static_cast<named_page*>(fixture.viewer.stack()->widget(0));
        fixture.viewer.select("Info");
        // Info may have been refreshed already as the opening page, so the later checks count from
        // here.
        const int first = info->refreshes;
        QVERIFY(first >= 1);
        auto* firmware = static_cast<named_page*>(fixture.viewer.stack()->widget(1));
        const int firmware_before = firmware->refreshes;
        fixture.viewer.select("Firmware");
        // Once per showing: a page may ask the user something when it is shown.
        QCOMPARE(firmware->refreshes, firmware_before + 1);
        fixture.viewer.select("Info");
        QCOMPARE(info->refreshes, first + 1);
    }

    void clicking_a_header_only_folds_it()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {"DW CAN 01", "DW CAN 02", "LIN 01"});
        fixture.viewer.build_nav();
        fixture.show();
        fixture.viewer.select("Firmware");
        zar::zel::nav_list_view* nav = fixture.viewer.nav();
        // Created after the select above, so it records only what the clicks cause.
        QSignalSpy selected(nav, &zar::zel::nav_list_view::page_selected);
        const int header = fixture.row_of("DW CAN");
        // The header lies above the pages it folds, so it does not move when they appear and the
        // same point serves for both clicks.
        const QPoint on_header = nav->visualRect(nav->model()->index(header, 0)).center();

        // An item view takes mouse events on its viewport, and the rectangle above is in viewport
        // coordinates.
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, on_header);
        QVERIFY(!nav->list_model()->entries()[static_cast<std::size_t>(header)].collapsed);
        QVERIFY(!nav->isRowHidden(header + 1));
        QVERIFY(!nav->isRowHidden(header + 2));
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, on_header);
        QVERIFY(nav->list_model()->entries()[static_cast<std::size_t>(header)].collapsed);
        QVERIFY(nav->isRowHidden(header + 1));

        QCOMPARE(selected.count(), 0);
        QCOMPARE(fixture.viewer.stack()->currentWidget(), fixture.viewer.stack()->widget(1));
        QCOMPARE(fixture.built[0]->builds, 0);
    }

    void arrow_keys_step_over_headers_and_folded_pages()
    {
        viewer_fixture fixture({"Info", "Firmware"}, {"Network Enables", "DW CAN 01", "DW CAN 02", "LIN 01"});
        fixture.viewer.build_nav();
        fixture.show();
        zar::zel::nav_list_view* nav = fixture.viewer.nav();
        fixture.viewer.select("Network Enables");
        const auto current = [nav] { return nav->currentIndex().data().toString(); };

        // The rows run Network Enables at 2, the DW CAN header at 3, its hidden pages at 4 and 5,
        // and LIN 01 at 6, so one key press goes from 2 to 6.
        QTest::keyClick(nav, Qt::Key_Down);
        QCOMPARE(current(), QString("LIN 01"));
        QTest::keyClick(nav, Qt::Key_Up);
        QCOMPARE(current(), QString("Network Enables"));

        nav->expand_all();
        // With the group open only the header is stepped over, so the same key now goes from row 2
        // to row 4.
        QTest::keyClick(nav, Qt::Key_Down);
        QCOMPARE(current(), QString("DW CAN 01"));
        // Moving with the keys shows the page too. The index is 1 because Network Enables was the
        // first section given.
        QCOMPARE(fixture.viewer.stack()->currentWidget(), fixture.built[1]->widget);
        QTest::keyClick(nav, Qt::Key_Up);
        QCOMPARE(current(), QString("Network Enables"));
    }

    void arrow_keys_stay_put_before_a_folded_group_at_the_end()
    {
        viewer_fixture fixture({"Info"}, {"LIN 01", "LIN 02"});
        fixture.viewer.build_nav();
        fixture.show();
        zar::zel::nav_list_view* nav = fixture.viewer.nav();
        fixture.viewer.select("Info");

        // Below Info there is only a header and two hidden pages, so neither Down nor End finds a
        // row to land on. The current row stays at 0 and no section is built.
        QTest::keyClick(nav, Qt::Key_Down);
        QCOMPARE(nav->currentIndex().row(), 0);
        QTest::keyClick(nav, Qt::Key_End);
        QCOMPARE(nav->currentIndex().row(), 0);
        QCOMPARE(fixture.built[0]->builds, 0);
    }

    void indicator_row_repaints_when_its_bit_changes()
    {
        // The word and the root come before the viewer so that both outlive it.
        enable_word enables;
        test_group root("X60001");
        auto* can = root.add<test_network>("DW CAN 01");
        auto* lin = root.add<test_network>("LIN 01");
        can->add_network_enable(&enables.enables, cm_net::dwcan_01);
        lin->add_network_enable(&enables.enables, cm_net::lin_01);
        page_viewer viewer;
        viewer.set_net_enable("DW CAN 01", can->network_enable);
        viewer.set_net_enable("LIN 01", lin->network_enable);
        // No page has this name, so it must add no row. It shares the setting of DW CAN 01, and
        // the single change counted below shows that it adds no signal either.
        viewer.set_net_enable("Ethernet 01", can->network_enable);
        viewer.set_root_setting(&root);
        viewer.build_nav();

        nav_list_model* model = viewer.nav()->list_model();
        QCOMPARE(model->rowCount(), 2);
        const QModelIndex can_row = model->index(0);
        QCOMPARE(can_row.data().toString(), QString("DW CAN 01"));
        QCOMPARE(can_row.data(nav_list_model::net_enable_role).value<zar::zel::net_enable_setting*>(),
                 can->network_enable);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        can->network_enable->set(true);
        can->network_enable->notify();

        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>(), can_row);
        // 259 is the role that returns the enable setting, so the signal names the indicator alone
        // as changed.
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{259});
        QVERIFY(can->network_enable->get());
        QVERIFY(!lin->network_enable->get());
        // The word started at zero and DW CAN 01 has its lowest bit, so the whole word is now 1.
        QCOMPARE(zar::core::to_uint64(enables.node), std::uint64_t{1});
    }

    // From the narrowest list the splitter allows to a wide one: the K-line pages stay apart, no
    // name is drawn wider than its room, and a header's name stays left of its arrow.
    void names_fit_their_rows_and_stay_distinct_at_every_width()
    {
        const std::vector<std::string> klines = {"ISO9141/KeyWord 2000/K-Line 01", "ISO9141/KeyWord 2000/K-Line 02",
                                                 "ISO9141/KeyWord 2000/K-Line 03", "ISO9141/KeyWord 2000/K-Line 04"};
        viewer_fixture f({"Info"}, klines);
        f.viewer.build_nav();
        const nav_list_model* model = f.viewer.nav()->list_model();
        const int header = f.row_of("ISO9141/KeyWord 2000/K-Line");
        QVERIFY(header >= 0);
        const QFontMetrics header_metrics(zar::zel::label_font(true));
        const int arrow = header_metrics.horizontalAdvance(QStringLiteral("\u25B6"));
        // Starts at the smallest width of the list's pane. Steps of 7 try many widths without
        // testing each pixel.
        for (int width = f.viewer.nav()->parentWidget()->minimumWidth(); width <= 600; width += 7) {
            const QRect row(0, 0, width, 40);
            QStringList shown;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r);
                const bool is_header = r == header;
                const QString label = zar::zel::nav_list_delegate::shown_label(index, row);
                const QRect room = zar::zel::nav_list_delegate::text_rect(index, row);
                // Headers use another font than pages, so each label has to be measured in the
                // font of its own row.
                QVERIFY(QFontMetrics(zar::zel::label_font(is_header)).horizontalAdvance(label) <= room.width());
                // The right edge less the arrow's width is where the arrow begins: with an edge at
                // 190 and an arrow 12 wide, the name's room must end before 178.
                if (is_header)
                    QVERIFY(room.right() < zar::zel::nav_list_delegate::arrow_rect(row).right() - arrow);
                else if (label != "Info")
                    shown << label;
            }
            QCOMPARE(shown.size(), 4);
            // A set drops equal texts, so two K-Line names shortened to the same label would leave
            // fewer than four.
            QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 4);
            // From its full width on, a name must not be shortened. Info and the header are not
            // collected, so shown[0] belongs to the row just after the header.
            if (width >= zar::zel::nav_list_delegate::full_width(model->index(header + 1)))
                QCOMPARE(shown[0], QString("ISO9141/KeyWord 2000/K-Line 01"));
        }
        // The tooltip keeps the whole name, whatever the row has room for.
        QCOMPARE(model->data(model->index(header + 1), Qt::ToolTipRole).toString(),
                 QString("ISO9141/KeyWord 2000/K-Line 01"));
    }

    // The list opens wide enough for its longest name, from its top.
    void the_list_opens_wide_enough_and_from_the_top()
    {
        std::vector<std::string> sections = {"ISO9141/KeyWord 2000/K-Line 01", "ISO9141/KeyWord 2000/K-Line 02"};
        for (int i = 1; i <= 9; ++i)
            sections.push_back("DW CAN 0" + std::to_string(i));
        viewer_fixture f({"Info", "Firmware"}, sections);
        f.viewer.build_nav();
        f.viewer.nav()->expand_all();
        // Chosen before the list has its height, as a device view does.
        f.viewer.select("DW CAN 05");
        f.viewer.resize(900, 320);
        f.viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.viewer));
        zar::zel::nav_list_view* nav = f.viewer.nav();
        // Proves that the rows are taller than the view; otherwise the check for a scroll position
        // of 0 could not fail.
        QVERIFY(nav->verticalScrollBar()->maximum() > 0);
        QVERIFY(nav->width() >= nav->full_width());
        // The needed width is above the pane's minimum, so merely opening at the minimum would not
        // pass the check before this one.
        QVERIFY(nav->full_width() > nav->parentWidget()->minimumWidth());
        QCOMPARE(nav->verticalScrollBar()->value(), 0);
        // The chosen page must be in view without any scrolling, together with the top of the
        // list.
        QVERIFY(nav->viewport()->rect().contains(nav->visualRect(nav->currentIndex())));
    }

    void roles_and_flags_describe_the_rows()
    {
        nav_list_model model;
        model.add_header("DW CAN");
        model.add_page("DW CAN 01", true, nullptr);
        // Row 1 is a page, not a header, so this must do nothing; role 260 is read below to
        // confirm it.
        model.toggle_collapsed(1);

        const QModelIndex header = model.index(0);
        const QModelIndex child = model.index(1);
        // The roles are read by number, which pins their values: 257 marks a header, 258 a child,
        // 259 gives the enable setting and 260 tells whether a header is folded.
        QCOMPARE(header.data(257).toBool(), true);
        QCOMPARE(child.data(258).toBool(), true);
        QCOMPARE(child.data(260).toBool(), false);
        QVERIFY(child.data(259).value<zar::zel::net_enable_setting*>() == nullptr);
        // A header cannot be selected but stays enabled, so it still answers to clicks.
        QCOMPARE(model.flags(header), Qt::ItemFlags(Qt::ItemIsEnabled));
        QCOMPARE(model.flags(child), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Row 2 is past the end, so the index is invalid and yields an empty QVariant.
        QVERIFY(!model.index(2).data().isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.toggle_collapsed(0);
        QCOMPARE(header.data(260).toBool(), true);
        QCOMPARE(changed.count(), 1);
        // Folding announces only the role that changed, not the whole row.
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{260});
    }
};

ZAR_QTEST(page_viewer_test)
#include "page_viewer_test.moc"
