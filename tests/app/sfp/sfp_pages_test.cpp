/*
 * Checks the settings pages of the SFP modules, from the groups and rows each settings code gets
 * to the bytes its edits produce. A simulated module's factory block is decoded into a value tree,
 * sfp_page puts that tree into a device's settings cache and builds the pages over it, and the
 * tests work the widgets and read the cache back. encoded() closes the circle by turning an edited
 * tree into a block again. The cache is the state shared by widgets and tests, so an edit shows
 * there without a separate save.
 */
#include "app/editor/list_setting.hpp"
#include "app/models/sfp_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sfp/sfp_phy_settings.hpp"
#include "app/sfp/sfp_t1s_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QValidator>
#include <memory>
#include <vector>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// The order matters: a settings code minus 28 is the index, so code 30 takes entry 2, "sfp-km-c".
// There is no range check, so callers must stay within 28 to 32.
const char* const sfp_model_names[] = {"sfp-km-a", "sfp-km-b", "sfp-km-c", "sfp-km-d", "sfp-km-e"};

// The factory block of the simulated module of this settings code (28 to 32).
std::vector<std::uint8_t> factory_block(int code)
{
    return zar::devsim::sfp_factory_block(*zar::devsim::find_sfp_model(sfp_model_names[code - 28]));
}

value factory_tree(int code)
{
    // Block and decoder get the same code, so the tree has the layout the module's serializer
    // expects.
    return zar::test_support::decoded_tree(code, factory_block(code));
}

// Writes the tree over a fresh factory block, so a byte the serializer does not touch keeps its
// factory value. A refused tree gives an empty vector, which cannot equal a real block, so the
// comparison fails.
std::vector<std::uint8_t> encoded(int code, const value& tree)
{
    // Declared before the serializer, which is handed a pointer to it, so that it is destroyed
    // after it.
    zar::core::event_manager events;
    auto serializer = zar::core::create_settings_serializer(static_cast<zar::core::settings_code>(code), &events);
    std::vector<std::uint8_t> block = factory_block(code);
    if (!serializer->set(tree, block.data(), static_cast<std::uint32_t>(block.size())))
        return {};
    return block;
}

QStringList ids_of(const generic_setting& group)
{
    // Keeps the order of the children, so comparing with a list checks the order of the rows as
    // well as their names.
    QStringList found;
    for (const auto& child : group.children)
        found << QString::fromStdString(child->id);
    return found;
}

// The page of a module of `code` over `tree`, drawn and shown as the device view shows it.
struct sfp_page {
    // The tree moves into the device's settings first, and the root then reads the device to
    // decide its groups. Later changes to a caller's own copy of the tree do not reach the page.
    sfp_page(int code, value tree)
        : device(zar::test_support::settings_device(code, std::move(tree))), root(device.get())
    {
        // One page for each group in the order of the groups, so when there is a Phy Config page
        // it is at index 0 and T1S Config follows it. The widgets exist only after init(), and
        // refresh() then fills them from the tree.
        for (const auto& child : root.children)
            pages.emplace_back(child->init(nullptr));
        refresh();
    }

    void refresh()
    {
        for (auto& page : pages)
            static_cast<zar::zel::settings_page*>(page.get())->refresh();
    }

    // A reference to the live cache that the widgets edit, so a test may pick something and
    // compare through this at once.
    value& tree() { return zar::test_support::settings_of(*device).cache; }
    value& phy() { return tree().at("phy"); }
    // Looks a row up by group and name. The helpers below use the result unchecked, so the row
    // must exist for the module under test.
    generic_setting* setting(const char* group, const char* id) { return find_setting(&root, {group, id}); }
    // The cast is unchecked and right just for Phy Config rows drawn as a list; "Enabled" in the
    // same group is a check box and goes through box().
    zar::zel::combo_box* list(const char* id)
    {
        return static_cast<zar::zel::combo_box*>(setting("Phy Config", id)->widget);
    }
    QCheckBox* box(const char* group, const char* id) { return static_cast<QCheckBox*>(setting(group, id)->widget); }
    // Valid only for a page that has the T1S group, which here means code 31 with its t1s section
    // present.
    zar::zel::sfp_t1s_settings& t1s() { return *static_cast<zar::zel::sfp_t1s_settings*>(root.find("T1S Config")); }

    // The order is needed: root is built from the device, and the widgets belong to root's
    // settings. Destruction runs the other way, so the widgets go first and the device last.
    std::unique_ptr<zar::core::device> device;
    zar::zel::sfp_settings root;
    std::vector<std::unique_ptr<QWidget>> pages;
};

} // namespace

class sfp_pages_test : public QObject {
    Q_OBJECT

private slots:
    void each_module_gets_its_groups_rows_and_speeds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("phy_rows");
        QTest::addColumn<QStringList>("speeds");
        const QStringList phy = {"Phy Config"};
        // The rows differ by module: KM-A alone has "Operation Mode", KM-C and KM-D have the
        // SerDes speed, and KM-D has no "Link Speed", which its empty list of speeds stands for.
        QTest::newRow("KM-A") << 28 << phy << QStringList{"Link Speed", "Link Mode", "Operation Mode", "Enabled"}
                              << QStringList{"Auto Negotiate", "100Mbps", "1Gbps"};
        QTest::newRow("KM-B") << 29 << phy << QStringList{"Link Speed", "Link Mode", "Enabled"}
                              << QStringList{"Auto Negotiate", "100Mbps", "1Gbps"};
        QTest::newRow("KM-C") << 30 << phy << QStringList{"Link Speed", "Link Mode", "SerDes Link Speed", "Enabled"}
                              << QStringList{"2.5Gbps", "5Gbps", "10Gbps"};
        QTest::newRow("KM-D") << 31 << QStringList{"Phy Config", "T1S Config"}
                              << QStringList{"Link Mode", "SerDes Link Speed", "Enabled"} << QStringList{};
        QTest::newRow("KM-E") << 32 << phy << QStringList{"Link Speed", "Link Mode", "Enabled"}
                              << QStringList{"1Gbps", "2.5Gbps", "5Gbps", "10Gbps"};
    }

    void each_module_gets_its_groups_rows_and_speeds()
    {
        QFETCH(int, code);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, phy_rows);
        QFETCH(QStringList, speeds);
        sfp_page page(code, factory_tree(code));
        QCOMPARE(ids_of(page.root), groups);
        QCOMPARE(ids_of(*page.root.find("Phy Config")), phy_rows);
        // An SFP module offers no networks, so the root must report an empty list and a null
        // pointer for the enables.
        QVERIFY(page.root.networks().empty());
        QVERIFY(page.root.net_enables() == nullptr);
        // An empty list means the module has no "Link Speed" row, and list() would then have no
        // setting to take the widget from.
        if (speeds.isEmpty())
            return;
        QStringList offered;
        for (int i = 0; i < page.list("Link Speed")->count(); ++i)
            offered << page.list("Link Speed")->itemText(i);
        QCOMPARE(offered, speeds);
    }

    void only_the_sections_present_get_groups_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("KM-C without phy") << 30 << "phy" << QStringList{};
        // Dropping phy removes both groups of KM-D even though its t1s section is still there;
        // dropping t1s costs just its own group.
        QTest::newRow("KM-D without phy") << 31 << "phy" << QStringList{};
        QTest::newRow("KM-D without t1s") << 31 << "t1s" << QStringList{"Phy Config"};
    }

    void only_the_sections_present_get_groups()
    {
        QFETCH(int, code);
        QFETCH(QString, dropped);
        QFETCH(QStringList, groups);
        const value factory = factory_tree(code);
        // Built anew from the members to keep, so the rest of the tree stays exactly as the
        // factory has it.
        value::object_type kept;
        for (const auto& [name, member] : factory.get_object()) {
            if (name != dropped.toStdString())
                kept.emplace(name, member);
        }
        sfp_page page(code, value(std::move(kept)));
        QCOMPARE(ids_of(page.root), groups);
    }

    void another_code_gets_no_groups()
    {
        // The tree is KM-D's and holds both sections, so the code alone is what leaves the root
        // without groups.
        sfp_page page(zar::core::settings_codes::teskwbms, factory_tree(31));
        QVERIFY(page.root.children.empty());
    }

    void a_picked_speed_sets_the_speed_and_negotiation_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("negotiate");
        // A speed switches negotiation off and "Auto Negotiate" switches it on. KM-E has no such
        // entry, yet picking a speed there must still clear the flag.
        QTest::newRow("KM-B 1Gbps") << 29 << "1Gbps" << false;
        QTest::newRow("KM-B negotiating") << 29 << "Auto Negotiate" << true;
        QTest::newRow("KM-E 10Gbps") << 32 << "10Gbps" << false;
    }

    void a_picked_speed_sets_the_speed_and_negotiation()
    {
        QFETCH(int, code);
        QFETCH(QString, picked);
        QFETCH(bool, negotiate);
        value tree = factory_tree(code);
        // The other way round first, so each pick changes both fields.
        tree.at("phy").at("auto_neg") = !negotiate;
        // The starting speed differs from the pick in each row, because setting a list to the
        // entry it already shows would signal no change and write nothing.
        tree.at("phy").at("link_speed") = std::string(negotiate ? "1Gbps" : "100Mbps");
        sfp_page page(code, tree);
        page.list("Link Speed")->setCurrentText(picked);
        QCOMPARE(page.phy().at("auto_neg"), value(negotiate));
        // The picked text is stored as it stands, so after "Auto Negotiate" the speed field holds
        // those words too and not the speed that was set before.
        QCOMPARE(page.phy().at("link_speed"), value(picked.toStdString()));
    }

    void the_speed_shown_follows_negotiation_and_speed_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<value>("auto_neg");
        QTest::addColumn<value>("speed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("KM-A negotiating") << 28 << value(true) << value("1Gbps") << "Auto Negotiate";
        QTest::newRow("KM-A fixed") << 28 << value(false) << value("100Mbps") << "100Mbps";
        // KM-C offers no "Auto Negotiate", so the flag is ignored and the speed is shown. A speed
        // the module does not offer leaves the list blank, as does a number where text belongs. A
        // flag that is text and not a boolean counts as off.
        QTest::newRow("KM-C ignores negotiation") << 30 << value(true) << value("5Gbps") << "5Gbps";
        QTest::newRow("KM-C not its speed") << 30 << value(false) << value("1Gbps") << "";
        QTest::newRow("KM-A text negotiation") << 28 << value("yes") << value("1Gbps") << "1Gbps";
        QTest::newRow("KM-A number speed") << 28 << value(false) << u(2) << "";
    }

    void the_speed_shown_follows_negotiation_and_speed()
    {
        QFETCH(int, code);
        QFETCH(value, auto_neg);
        QFETCH(value, speed);
        QFETCH(QString, shown);
        value tree = factory_tree(code);
        tree.at("phy").at("auto_neg") = auto_neg;
        tree.at("phy").at("link_speed") = speed;
        // Kept from before the page exists, so that a write made while building or drawing it is
        // noticed as well.
        const value before = tree;
        sfp_page page(code, tree);
        QCOMPARE(page.list("Link Speed")->currentText(), shown);
        // Showing the page writes nothing, however often.
        for (int i = 0; i < 10; ++i)
            page.refresh();
        QCOMPARE(page.tree(), before);
    }

    void enabled_switches_the_phy_rows_at_once()
    {
        value tree = factory_tree(28);
        tree.at("phy").at("phy_enable") = false;
        sfp_page page(28, tree);
        // The three rows that depend on the switch. "Enabled" is checked apart from them, since it
        // must stay usable or the phy could not be turned on again.
        const char* rows[] = {"Link Speed", "Link Mode", "Operation Mode"};
        for (const char* row : rows)
            QVERIFY2(!page.setting("Phy Config", row)->is_enabled(), row);
        QVERIFY(page.setting("Phy Config", "Enabled")->is_enabled());
        // No refresh follows: the rows must change state as part of handling the click, and the
        // stored field with them.
        page.box("Phy Config", "Enabled")->setChecked(true);
        QCOMPARE(page.phy().at("phy_enable"), value(true));
        for (const char* row : rows)
            QVERIFY2(page.setting("Phy Config", row)->is_enabled(), row);
        page.box("Phy Config", "Enabled")->setChecked(false);
        for (const char* row : rows)
            QVERIFY2(!page.setting("Phy Config", row)->is_enabled(), row);
    }

    void multi_id_boxes_show_their_bits_and_follow_multi_id_enabled()
    {
        value tree = factory_tree(31);
        value::array_type bits;
        // The first and the last of the seven are set, so a column shifted by one place would
        // show.
        for (bool bit : {true, false, false, false, false, false, true})
            bits.emplace_back(bit);
        tree.at("t1s").at("multi_ids") = std::move(bits);
        sfp_page page(31, tree);
        for (int i = 0; i < 7; ++i) {
            const std::string id = "Multi ID " + std::to_string(i);
            generic_setting* box = page.setting("T1S Config", id.c_str());
            // Multi ID is off in the factory tree, so the boxes are disabled, yet they must still
            // show the stored bits.
            QVERIFY(!box->is_enabled());
            QCOMPARE(static_cast<QCheckBox*>(box->widget)->isChecked(), i == 0 || i == 6);
            // The table's cell holds the very widget of the setting and not a copy, so clicking in
            // the table edits the field.
            QCOMPARE(page.t1s().multi_id_table->cellWidget(0, i), box->widget);
        }
        page.box("T1S Config", "Multi ID Enabled")->setChecked(true);
        for (int i = 0; i < 7; ++i)
            QVERIFY(page.setting("T1S Config", ("Multi ID " + std::to_string(i)).c_str())->is_enabled());
    }

    void the_multi_id_table_is_one_titled_row_of_seven_numbered_columns()
    {
        sfp_page page(31, factory_tree(31));
        QTableWidget* table = page.t1s().multi_id_table;
        QCOMPARE(table->windowTitle(), QString("Network enables"));
        QCOMPARE(table->rowCount(), 1);
        QStringList headers;
        for (int i = 0; i < table->columnCount(); ++i)
            headers << table->horizontalHeaderItem(i)->text();
        // The headers count from 1 while the settings count from 0: the column headed "1" holds
        // "Multi ID 0".
        QCOMPARE(headers, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->font(), zar::zel::label_font(false));
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    }

    void the_t1s_numbers_take_a_byte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The two ends of a byte's range are taken, and the nearest number outside each end is
        // refused.
        QTest::newRow("0") << "0" << true;
        QTest::newRow("255") << "255" << true;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("negative") << "-1" << false;
    }

    void the_t1s_numbers_take_a_byte()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        sfp_page page(31, factory_tree(31));
        auto* edit = static_cast<QLineEdit*>(page.setting("T1S Config", "Local ID")->widget);
        // validate() takes the cursor position by reference and may change it, so it needs a
        // variable.
        int position = 0;
        // Intermediate counts as accepted here, because a line edit lets such text be typed;
        // Invalid is the state that blocks the input.
        QCOMPARE(edit->validator()->validate(text, position) != QValidator::Invalid, accepted);
    }

    // Edited through the widgets, a factory KM-D block changes in the edited bytes alone; the
    // PLCA number, which has no row, is written back as it was.
    void km_d_edits_reach_exactly_their_bytes()
    {
        const std::vector<std::uint8_t> factory = factory_block(31);
        sfp_page page(31, factory_tree(31));
        auto* local_id = static_cast<QLineEdit*>(page.setting("T1S Config", "Local ID")->widget);
        local_id->setText("5");
        // Switched on before "Multi ID 3", whose box is disabled for a user until this one is
        // checked.
        page.box("T1S Config", "Multi ID Enabled")->setChecked(true);
        page.box("T1S Config", "Multi ID 3")->setChecked(true);
        page.box("T1S Config", "CSMA Fallback")->setChecked(true);
        page.list("Link Mode")->setCurrentText("Master");
        // Starts as the factory block and changes five bytes for the five edits. The T1S part
        // begins at byte 6: the local ID is its byte 3, so byte 9 becomes 5, and the multi ID bits
        // start at its byte 9, so number 3 is 6 + 9 + 3 = 18.
        std::vector<std::uint8_t> expected = factory;
        expected[1] = 1;
        expected[6 + 3] = 5;
        expected[6 + 7] = 1;
        expected[6 + 8] = 1;
        expected[6 + 9 + 3] = 1;
        // The whole block is compared, so a stray change in any other byte fails the test too.
        QCOMPARE(encoded(31, page.tree()), expected);
        QCOMPARE(page.tree().at("t1s").at("plca_enabled"), u(1));
    }

    void screenshots_of_the_module_pages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("KM-A") << 28 << "sfp_km_a";
        QTest::newRow("KM-C") << 30 << "sfp_km_c";
        QTest::newRow("KM-D") << 31 << "sfp_km_d";
        QTest::newRow("KM-E") << 32 << "sfp_km_e";
    }

    void screenshots_of_the_module_pages()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        for (int theme : {zar::test_support::light_theme, zar::test_support::dark_theme}) {
            // The look is set before the page is built, so that its widgets are created under the
            // theme they are drawn in.
            zar::test_support::use_theme_look(theme);
            sfp_page page(code, factory_tree(code));
            const QString suffix = theme == zar::test_support::dark_theme ? "_dark" : "_light";
            // Indexed like the pages: Phy Config is first and T1S Config, where there is one,
            // second. A module with a third group would need a third name here.
            const QString groups[] = {"phy_config", "t1s_config"};
            for (std::size_t i = 0; i < page.pages.size(); ++i) {
                page.pages[i]->resize(640, 520);
                zar::test_support::save_screenshot(*page.pages[i], name + "_" + groups[i] + suffix);
            }
        }
        // The look is shared by the whole program, so it is dropped again for the tests that run
        // afterwards.
        zar::test_support::drop_theme_look();
    }
};

ZAR_QTEST(sfp_pages_test)
#include "sfp_pages_test.moc"
