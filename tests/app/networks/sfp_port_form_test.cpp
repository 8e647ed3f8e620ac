/*
 * Runs an SFP port form against an in-memory device and checks how the reported module shapes the
 * offered speeds, the status lines and the T1S rows. The form edits settings.cache, while its
 * reads are answered from settings.device_tree, so a test changes the first to set up stored
 * values and the second to imitate a module swap. Reads finish asynchronously: show() or refresh()
 * starts them, and reads_done() must return before the result is checked. The settings component
 * can hold answers back, make them fail and count them, which the later tests use for reads that
 * overlap, fail or outlive the form.
 */
#include "app/devices/device_work.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "app/networks/sfp_port_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QLabel>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::zel::sfp_port_settings;

namespace {

// A factory-fresh Tesk-Morvane 2 tree, decoded by the real serializer.
value morvane2_tree()
{
    return zar::test_support::decoded_tree(zar::core::settings_codes::teskmorvane2,
                                           zar::devsim::morvane2_default_settings());
}

// Returns a reference into the tree, so assigning to the result changes the tree itself.
value& port_flag(value& tree, const char* name)
{
    return tree.at("ethernet_1").at("flags").at(name);
}

void set_module(value& tree, const char* label)
{
    // The module label sits in extended_flags, apart from the flags that port_flag reaches.
    tree.at("ethernet_1").at("extended_flags").at("sfp_port_id") = std::string(label);
}

// One entry of the speed box is spread over three members: "1Gbps, Full Duplex" is link_speed
// "1Gbps" with full_duplex true and auto_negotiate false.
void set_speed(value& tree, const char* speed, bool full, bool negotiate)
{
    tree.at("ethernet_1").at("link_speed") = std::string(speed);
    port_flag(tree, "full_duplex") = full;
    port_flag(tree, "auto_negotiate") = negotiate;
}

// Lets the reads of the form run out, with their answers and what they asked again.
bool reads_done()
{
    // Waits until device_work has nothing running, which also covers a read that was asked for
    // while another was out. Callers pass the result to QVERIFY, so a wait that runs out fails the
    // test.
    return zar::test_support::eventually_gui([] { return !zar::zel::device_work::instance().running(); });
}

// "SFP Ethernet 01" of a Tesk-Morvane 2 on a page of its own, with its 10BASE-T1S section, over a
// settings component whose device holds `tree`.
struct sfp_port_page {
    explicit sfp_port_page(value tree, int t1s_options = 31)
        : settings(std::move(tree)), form("SFP Ethernet 01", &settings, "ethernet_1", zar::zel::sfp_port_link_speeds(),
                                          &settings.cache.at("ethernet_1"))
    {
        // The section is attached only if the tree has an sfp_t1s_1 record, and before show()
        // calls init(). Without it, t1s_row may stay null, which row_shown allows for.
        if (value* t1s = settings.cache.find("sfp_t1s_1"))
            form.set_t1s(t1s, t1s_options);
    }

    // Draws and refreshes the page as the page viewer does; the answers are not waited for.
    void show()
    {
        // init() gets no parent widget, so the unique_ptr is the page's sole owner.
        page.reset(static_cast<zar::zel::settings_page*>(form.init(nullptr)));
        page->refresh();
    }

    void show_settled()
    {
        show();
        QVERIFY(reads_done());
    }

    void refresh_settled()
    {
        // Refreshes the form directly, not through the page, and so works on a page that show()
        // has already built.
        form.refresh();
        QVERIFY(reads_done());
    }

    // The cached record that the form edits, not the device's copy in settings.device_tree.
    value& port() { return settings.cache.at("ethernet_1"); }
    // Usable only after show(), because the widget belongs to the built form.
    zar::zel::combo_box* speeds() { return static_cast<zar::zel::combo_box*>(form.link_speed->widget); }
    QStringList offered()
    {
        QStringList found;
        for (int i = 0; i < speeds()->count(); ++i)
            found << speeds()->itemText(i);
        return found;
    }
    // The text of a status line, or "" while it is hidden.
    QString line(int index) const
    {
        // Asks isHidden() and not isVisible(), because the page is never put on the screen here
        // and isVisible() would be false for each of its children.
        const QLabel* label = form.status_labels.at(index);
        return label->isHidden() ? QString() : label->text();
    }
    // A row that was never created counts as not shown, so tests can ask about optional rows
    // without checking for null.
    bool row_shown(QWidget* row) const { return row != nullptr && !row->isHidden(); }

    // The order of these three members matters. The form holds pointers to settings and into its
    // cache, so settings must be built first. Destruction runs the other way: page, then form,
    // then settings.
    zar::test_support::memory_settings settings;
    sfp_port_settings form;
    std::unique_ptr<zar::zel::settings_page> page;
};

// What the form shows, for telling that nothing changed.
struct sfp_port_look {
    QStringList offered;
    QString first_line;
    QString second_line;
    bool t1s_shown;
    // The defaulted comparison covers every member, so a field added here takes part in it without
    // further work.
    bool operator==(const sfp_port_look&) const = default;
};

sfp_port_look look_of(sfp_port_page& p)
{
    return {p.offered(), p.line(0), p.line(1), p.row_shown(p.form.t1s_row)};
}

// Listed in the order of the box, since the tests compare whole lists.
const QStringList km_c_speeds = {"2.5Gbps, Full Duplex", "5Gbps, Full Duplex", "10Gbps, Full Duplex"};

} // namespace

class sfp_port_form_test : public QObject {
    Q_OBJECT

private slots:
    void each_module_offers_its_speeds_and_t1s_rows_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("t1s");
        const QStringList port = zar::zel::sfp_port_link_speeds();
        const QStringList km_a = {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"};
        QTest::newRow("KM-A") << "KM-A" << km_a << false;
        QTest::newRow("KM-B") << "KM-B" << km_a << false;
        QTest::newRow("KM-C") << "KM-C" << km_c_speeds << false;
        // The only module in the table that brings up the T1S rows, and the only one with a single
        // speed.
        QTest::newRow("KM-D") << "KM-D" << QStringList{"10Mbps, Half Duplex"} << true;
        QTest::newRow("KM-E") << "KM-E"
                              << QStringList{"1Gbps, Full Duplex", "2.5Gbps, Full Duplex", "5Gbps, Full Duplex",
                                             "10Gbps, Full Duplex"}
                              << false;
        // From here on the labels are outside KM-A to KM-E. Whether they name another module, no
        // known number or nothing at all, the form falls back to the port's own list and shows no
        // T1S rows.
        QTest::newRow("unknown") << "Unknown" << port << false;
        QTest::newRow("other maker 1") << "FINISAR_FCLF8522P2BTL" << port << false;
        QTest::newRow("other maker 2") << "FS_GB_GE_T" << port << false;
        QTest::newRow("unnamed number") << "N/A" << port << false;
        QTest::newRow("no label at all") << "KM-Z" << port << false;
    }

    void each_module_offers_its_speeds_and_t1s_rows()
    {
        QFETCH(QString, module);
        QFETCH(QStringList, offered);
        QFETCH(bool, t1s);
        value tree = morvane2_tree();
        set_module(tree, module.toStdString().c_str());
        // Asks for the optional frame priority row too, so the test can check that it appears and
        // disappears together with the T1S row.
        const int with_priority = sfp_port_settings::t1s_frame_priority | sfp_port_settings::t1s_disable_decoder | 31;
        sfp_port_page p(tree, with_priority);
        p.show_settled();
        QCOMPARE(p.offered(), offered);
        // The form's own list has to match the box, not only the texts on display.
        QCOMPARE(p.form.link_speeds, offered);
        QCOMPARE(p.row_shown(p.form.t1s_row), t1s);
        QCOMPARE(p.row_shown(p.form.frame_priority_row), t1s);
        // The first line is about availability and not about the kind of module, so it stays empty
        // even for an unknown label.
        QCOMPARE(p.line(0), QString());
    }

    void the_module_type_is_the_reported_number_of_the_makers_modules_only_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("type");
        // The number belongs to the label: KM-A gives 3 and KM-E gives 7. Labels of other modules
        // and "N/A" both give 0.
        QTest::newRow("KM-A") << "KM-A" << 3;
        QTest::newRow("KM-E") << "KM-E" << 7;
        QTest::newRow("other maker") << "FS_GB_GE_T" << 0;
        QTest::newRow("unnamed") << "N/A" << 0;
    }

    void the_module_type_is_the_reported_number_of_the_makers_modules_only()
    {
        QFETCH(QString, module);
        QFETCH(int, type);
        value tree = morvane2_tree();
        set_module(tree, module.toStdString().c_str());
        sfp_port_page p(tree);
        p.show_settled();
        QCOMPARE(int(p.form.module_type), type);
    }

    // A KM-C with a stored speed it cannot run, for every pair of the port's configuration flags.
    void availability_follows_the_configuration_flags_data()
    {
        QTest::addColumn<bool>("disable_config");
        QTest::addColumn<bool>("comm_in_use");
        QTest::addColumn<QString>("first_line");
        QTest::addColumn<bool>("speed_enabled");
        QTest::addColumn<QString>("second_line");
        const QString invalid = sfp_port_settings::invalid_speed_text;
        // The box is enabled only in this case, with both flags false. The stored speed is still
        // checked against the module in each case but "no module".
        QTest::newRow("configurable") << false << false << "" << true << invalid;
        // Without an available module the second line stays empty, although the stored speed is
        // just as wrong for a KM-C as in the other rows.
        QTest::newRow("no module") << true << false << sfp_port_settings::unavailable_text << false << "";
        QTest::newRow("in use") << false << true << "" << false << invalid;
        // comm_in_use outweighs disable_config: the module counts as available and the first line
        // is empty, yet the box stays disabled because the port is in use.
        QTest::newRow("in use, config off") << true << true << "" << false << invalid;
    }

    void availability_follows_the_configuration_flags()
    {
        QFETCH(bool, disable_config);
        QFETCH(bool, comm_in_use);
        QFETCH(QString, first_line);
        QFETCH(bool, speed_enabled);
        QFETCH(QString, second_line);
        value tree = morvane2_tree();
        set_module(tree, "KM-C");
        // 1Gbps at full duplex is missing from the KM-C list, which starts at 2.5Gbps, so the
        // second line has something to warn about.
        set_speed(tree, "1Gbps", true, false);
        port_flag(tree, "disable_config") = disable_config;
        port_flag(tree, "comm_in_use") = comm_in_use;
        sfp_port_page p(tree);
        p.show_settled();
        // For true/false this gives false or false, so unavailable. For true/true it gives false
        // or true, so available.
        QCOMPARE(p.form.module_available, !disable_config || comm_in_use);
        QCOMPARE(p.line(0), first_line);
        QCOMPARE(p.form.link_speed->is_enabled(), speed_enabled);
        QCOMPARE(p.line(1), second_line);
    }

    void a_picked_speed_is_stored_and_checked_against_module_and_port_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("negotiate");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("full");
        const QString port_only = sfp_port_settings::port_only_text;
        // The speed is in the module's list but not in the port's, which earns a different warning
        // from a speed that the module lacks.
        QTest::newRow("KM-C beyond the port") << "KM-C"
                                              << "5Gbps, Full Duplex" << port_only << false << "5Gbps" << true;
        // Choosing negotiation turns on auto_negotiate. The expected 1Gbps and false are the start
        // values from the test body, so the stored speed and duplex have to survive the choice.
        QTest::newRow("KM-A negotiating") << "KM-A"
                                          << "Auto Negotiation"
                                          << "" << true << "1Gbps" << false;
        QTest::newRow("KM-A in both lists") << "KM-A"
                                            << "100Mbps, Full Duplex"
                                            << "" << false << "100Mbps" << true;
        // Covers the half duplex entry: full_duplex has to be false here, whereas the other fixed
        // speeds in this table expect true.
        QTest::newRow("KM-D half duplex") << "KM-D"
                                          << "10Mbps, Half Duplex" << port_only << false << "10Mbps" << false;
    }

    void a_picked_speed_is_stored_and_checked_against_module_and_port()
    {
        QFETCH(QString, module);
        QFETCH(QString, picked);
        QFETCH(QString, warning);
        QFETCH(bool, negotiate);
        QFETCH(QString, speed);
        QFETCH(bool, full);
        value tree = morvane2_tree();
        set_module(tree, module.toStdString().c_str());
        // A speed that no module offers, so every pick changes the choice and the line.
        set_speed(tree, "1Gbps", false, false);
        sfp_port_page p(tree);
        p.show_settled();
        QCOMPARE(p.line(1), QString(sfp_port_settings::invalid_speed_text));
        p.speeds()->setCurrentText(picked);
        // A warning does not reject the pick: it stays selected, and the checks below expect it in
        // the record as well.
        QCOMPARE(p.speeds()->currentText(), picked);
        QCOMPARE(p.line(1), warning);
        QCOMPARE(p.port().at("flags").at("auto_negotiate"), value(negotiate));
        QCOMPARE(p.port().at("link_speed"), value(speed.toStdString()));
        QCOMPARE(p.port().at("flags").at("full_duplex"), value(full));
    }

    void a_module_swap_flags_a_stored_speed_the_new_module_cannot_run()
    {
        value tree = morvane2_tree();
        set_module(tree, "KM-A");
        set_speed(tree, "1Gbps", true, false);
        sfp_port_page p(tree);
        p.show_settled();
        QCOMPARE(p.speeds()->currentText(), QString("1Gbps, Full Duplex"));
        QCOMPARE(p.line(1), QString());
        // Changes the device's tree only. The form still works from its last answer until the
        // refresh below reads the new label.
        set_module(p.settings.device_tree, "KM-C");
        p.refresh_settled();
        QCOMPARE(p.offered(), km_c_speeds);
        // The old speed is not in the new list, so the box must show no selection and not settle
        // on the first entry.
        QCOMPARE(p.speeds()->currentIndex(), -1);
        QCOMPARE(p.line(1), QString(sfp_port_settings::invalid_speed_text));
        // The warning only informs: the speed stays.
        QCOMPARE(p.port().at("link_speed"), value("1Gbps"));
        // A second swap on the same form checks that the T1S row can appear after the form was
        // built, without another init().
        set_module(p.settings.device_tree, "KM-D");
        p.refresh_settled();
        QVERIFY(p.row_shown(p.form.t1s_row));
        QCOMPARE(p.offered(), QStringList{"10Mbps, Half Duplex"});
    }

    void a_read_without_a_usable_answer_leaves_the_form_as_it_was_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("failed read") << "failed";
        QTest::newRow("no object") << "no object";
        QTest::newRow("no port member") << "no port";
        QTest::newRow("port no object") << "port no object";
    }

    void a_read_without_a_usable_answer_leaves_the_form_as_it_was()
    {
        QFETCH(QString, answer);
        value tree = morvane2_tree();
        // KM-D with disable_config set gives a look with both the T1S row and the unavailable
        // text. The device later changes to a configurable KM-C, so an answer used by mistake
        // would alter the speeds, the row and the first line.
        set_module(tree, "KM-D");
        port_flag(tree, "disable_config") = true;
        sfp_port_page p(tree);
        p.show_settled();
        const sfp_port_look before = look_of(p);
        QCOMPARE(before.first_line, QString(sfp_port_settings::unavailable_text));
        QVERIFY(before.t1s_shown);
        value& device = p.settings.device_tree;
        set_module(device, "KM-C");
        port_flag(device, "disable_config") = false;
        // Spoils the answer only after the module and flag have changed, because some of these
        // cases remove or replace the ethernet_1 record those helpers write to.
        if (answer == "failed")
            p.settings.succeed = false;
        else if (answer == "no object")
            device = value(false);
        else if (answer == "no port")
            device = object({{"ethernet_2", device.at("ethernet_2")}});
        else
            device.at("ethernet_1") = value(true);
        // Counted just before the refresh, so the check for one more proves that a read was made
        // and that the form did not stay the same for lack of one.
        const int reads = p.settings.fresh_reads;
        p.refresh_settled();
        QCOMPARE(p.settings.fresh_reads, reads + 1);
        QVERIFY(look_of(p) == before);
        // 6 is the number of the KM-D from the first answer, so the type is kept along with the
        // look.
        QCOMPARE(int(p.form.module_type), 6);
    }

    void a_port_without_flags_acts_as_an_unknown_module_on_a_configurable_port()
    {
        value tree = morvane2_tree();
        // The record keeps nothing but its speed: both flags and extended_flags are gone. The form
        // has to treat the missing module as type 0 and the missing disable_config as not set.
        tree.at("ethernet_1") = object({{"link_speed", value("1Gbps")}});
        sfp_port_page p(tree);
        p.show_settled();
        QCOMPARE(p.offered(), zar::zel::sfp_port_link_speeds());
        QVERIFY(p.form.module_available);
        QCOMPARE(int(p.form.module_type), 0);
        QCOMPARE(p.line(0), QString());
        QVERIFY(!p.row_shown(p.form.t1s_row));
    }

    void the_form_is_built_with_the_port_list_until_the_first_answer()
    {
        value tree = morvane2_tree();
        set_module(tree, "KM-C");
        sfp_port_page p(tree);
        // Must be set before show(), since init() already sends the first read.
        p.settings.held = true;
        p.show();
        QCOMPARE(p.offered(), zar::zel::sfp_port_link_speeds());
        // Releases the held answer. Only then may the KM-C list replace the port's list.
        p.settings.held = false;
        QVERIFY(reads_done());
        QCOMPARE(p.offered(), km_c_speeds);
    }

    void refreshes_while_a_read_is_out_ask_again_once()
    {
        value tree = morvane2_tree();
        sfp_port_page p(tree);
        p.settings.held = true;
        p.show();
        // Three refreshes arrive while the read from init() is held. They must merge into one
        // further read, not queue up as three.
        for (int i = 0; i < 3; ++i)
            p.form.refresh();
        // Changed while the first read is still out. The follow-up read starts after this, so the
        // form has to end up showing the KM-D.
        set_module(p.settings.device_tree, "KM-D");
        p.settings.held = false;
        QVERIFY(reads_done());
        // The read out at init and one more for every refresh that came meanwhile.
        QCOMPARE(p.settings.fresh_reads, 2);
        QVERIFY(p.row_shown(p.form.t1s_row));
    }

    void a_form_gone_before_the_answer_runs_nothing_data()
    {
        QTest::addColumn<bool>("page_first");
        // Both orders of destruction are tried, because the form and its page are separate objects
        // and either can be the first to go while the read is out.
        QTest::newRow("page gone first") << true;
        QTest::newRow("form gone first") << false;
    }

    void a_form_gone_before_the_answer_runs_nothing()
    {
        QFETCH(bool, page_first);
        // The component outlives the form, as a device outlives its pages.
        zar::test_support::memory_settings settings(morvane2_tree());
        settings.held = true;
        auto form =
            std::make_unique<sfp_port_settings>("SFP Ethernet 01", &settings, "ethernet_1",
                                                zar::zel::sfp_port_link_speeds(), &settings.cache.at("ethernet_1"));
        std::unique_ptr<QWidget> page(form->init(nullptr));
        if (page_first)
            page.reset();
        // With "page gone first" the page is already null, so the reset after this one does
        // nothing. In the other case the form goes here while its page still exists.
        form.reset();
        page.reset();
        // The answer is let through only now, when neither the form nor the page is left to
        // receive it.
        settings.held = false;
        QVERIFY(reads_done());
        // Just the read from init() is counted: the late answer must not lead to another.
        QCOMPARE(settings.fresh_reads, 1);
    }

    void screenshots_of_the_port_form_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("disable_config");
        QTest::addColumn<QString>("name");
        QTest::newRow("KM-C") << "KM-C" << false << "sfp_port_km_c";
        QTest::newRow("KM-D") << "KM-D" << false << "sfp_port_km_d";
        // Combines an unknown label with disable_config, so the picture includes the unavailable
        // text.
        QTest::newRow("no module") << "Unknown" << true << "sfp_port_no_module";
    }

    void screenshots_of_the_port_form()
    {
        QFETCH(QString, module);
        QFETCH(bool, disable_config);
        QFETCH(QString, name);
        for (int theme : {zar::test_support::light_theme, zar::test_support::dark_theme}) {
            // The look is set before the form is built, so the widgets are created under it. Each
            // theme gets a fresh tree and page.
            zar::test_support::use_theme_look(theme);
            value tree = morvane2_tree();
            set_module(tree, module.toStdString().c_str());
            port_flag(tree, "disable_config") = disable_config;
            sfp_port_page p(tree);
            p.show_settled();
            // 5Gbps is in the KM-C list but not in the port's, so this pick brings the port
            // warning into the picture.
            if (module == "KM-C")
                p.speeds()->setCurrentText("5Gbps, Full Duplex");
            // A fixed size keeps the pictures of all modules and themes alike in their dimensions.
            p.page->resize(720, 720);
            zar::test_support::save_screenshot(*p.page,
                                               name + (theme == zar::test_support::dark_theme ? "_dark" : "_light"));
        }
        // Ends the look chosen in the loop, the dark one last, so it does not carry over to
        // whatever runs next.
        zar::test_support::drop_theme_look();
    }
};

// As the class is defined in this .cpp file, its moc output has to be included after it for the
// slots to be found and run.
ZAR_QTEST(sfp_port_form_test)
#include "sfp_port_form_test.moc"
