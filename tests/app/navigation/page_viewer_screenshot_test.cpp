// Pictures of a page viewer with a few forms for people checking the look; nothing is compared.

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/forms/form_container_settings.hpp"
#include "app/navigation/nav_list_view.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/margined_page.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/forms/form_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <list>

using zar::core::cm_net;
using zar::test_support::enable_word;
using zar::test_support::test_group;
using zar::test_support::test_network;
using zar::zel::check_box_setting;
using zar::zel::list_setting;

namespace {

// A ready-made page with one plain card, as the info page has.
class sample_info_page : public zar::zel::margined_page {
public:
    sample_info_page() : margined_page("Info", nullptr)
    {
        // The section is the slot the page lays out; the group box is parented to it and then
        // handed over with set_form, so Qt deletes the box along with the section.
        section* slot = add_section();
        auto* box = new QGroupBox("Device", slot);
        // Giving the box to the layout's constructor installs the layout on it, so no setLayout
        // call is needed.
        auto* column = new QVBoxLayout(box);
        column->addWidget(new QLabel("Orvix TOVEN 2 X60001", box));
        slot->set_form(box);
    }
    // Nothing to load or refresh: the card's text is fixed and is complete once the constructor
    // returns.
    void load() override {}
    void refresh() override {}
};

// The keys are the ones add_can_form looks up, so a key renamed here must be renamed there too.
zar::core::value can_values()
{
    using zar::core::value;
    using zar::test_support::u;
    return zar::test_support::object(
        {{"baud_rate", value("500000")},
         {"mode", value("Normal")},
         {"sample_point", u(75)},
         {"auto_baud", value(false)},
         {"timing", zar::test_support::object({{"prop_seg", u(5)}, {"phase_seg_1", u(8)}, {"brp", u(3)}})}});
}

// Expects a network whose tree came from can_values, since each row is bound to its value by key.
void add_can_form(test_network& can)
{
    // The stored text has to be one of the choices for the list to show it: "500000" is the second
    // here, "Normal" the first of the modes below.
    can.add<list_setting>("Baud Rate", std::vector<std::string>{"250000", "500000", "1000000"}, can.value("baud_rate"));
    can.add<list_setting>("Mode", std::vector<std::string>{"Normal", "Listen Only", "Loopback"}, can.value("mode"));
    auto* sample = can.add<zar::zel::numeric_setting<unsigned char>>("Sample Point", can.value("sample_point"));
    sample->tooltip = "Percent of the bit time";
    auto* auto_baud = can.add<check_box_setting>("Auto Baud", can.value("auto_baud"));
    auto_baud->description = "Finds the bus rate from the first frames it sees.";
    // The rows inside this container take their values from the "timing" object through
    // timing->value, not from the network's own tree.
    auto* timing = can.add<zar::zel::form_container_settings>("Bit Timing", can.value("timing"));
    timing->add<zar::zel::spin_box_setting<unsigned char>>("Prop Seg", timing->value("prop_seg"));
    timing->add<zar::zel::spin_box_setting<unsigned char>>("Phase Seg 1", timing->value("phase_seg_1"));
    timing->add<zar::zel::spin_box_setting<unsigned short>>("BRP-1", timing->value("brp"));
}

// Members are destroyed in reverse order, so the viewer goes first, then the settings it points
// to, then the trees and the enable word those settings point to. Keep the declarations in this
// order.
struct device_pages {
    device_pages()
    {
        // The two DW CAN and the two K-Line names each form a group in the navigation, while LIN
        // 01 stands alone, so the pictures show both kinds of row.
        for (const auto& [id, net] :
             {std::pair{"DW CAN 01", cm_net::dwcan_01}, std::pair{"DW CAN 02", cm_net::dwcan_02},
              std::pair{"LIN 01", cm_net::lin_01}, std::pair{"ISO9141/KeyWord 2000/K-Line 01", cm_net::iso9141_01},
              std::pair{"ISO9141/KeyWord 2000/K-Line 02", cm_net::iso9141_02}}) {
            // Each network gets its own tree. A std::list never moves its elements, so the address
            // passed here stays good while later trees are added; a vector could move them when it
            // grows.
            auto* network = root.add<test_network>(id, &trees.emplace_back(can_values()));
            add_can_form(*network);
            // This goes before set_net_enable, which takes the network's enable setting and files
            // it under the same name as the page.
            network->add_network_enable(&enables.enables, net);
            viewer.set_net_enable(id, network->network_enable);
        }
        zar::core::value& logger_values = trees.emplace_back(zar::test_support::object(
            {{"enable_logger", zar::core::value(true)}, {"sleep_mode", zar::core::value("Instant Wakeup")}}));
        auto* logger = root.add<zar::zel::form_settings>("Logger Settings", &logger_values, false);
        auto* enable = logger->add<check_box_setting>("Enable Default Logger", logger->value("enable_logger"));
        enable->description = "Records every network to the disk from power-up.";
        logger->add<list_setting>("Sleep Mode", std::vector<std::string>{"Disabled", "Instant Wakeup"},
                                  logger->value("sleep_mode"));
        // The navigation is built last, once the root, the indicators and the ready page are all
        // known to the viewer.
        viewer.set_root_setting(&root);
        viewer.add_page(new sample_info_page);
        viewer.build_nav();
    }

    // Only the lowest bit is set. That is the bit of DW CAN 01, so its indicator is on and the
    // other four are off.
    enable_word enables{0b1};
    std::list<zar::core::value> trees;
    test_group root{"X60001"};
    zar::zel::page_viewer viewer;
};

} // namespace

class page_viewer_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, so the look of one theme does not carry over into
    // the next.
    void cleanup() { zar::test_support::drop_theme_look(); }

    // Qt Test pairs this with network_form_page by the _data suffix and runs the test once per
    // row. The rows must supply the theme and suffix columns that QFETCH reads.
    void network_form_page_data() { themes(); }

    void network_form_page()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        // Applied before the viewer exists, so its widgets are built under the look being
        // pictured.
        zar::test_support::use_theme_look(theme);
        device_pages pages;
        pages.viewer.resize(1100, 720);
        pages.viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.viewer));
        // Groups start folded, so without this DW CAN 01 would be shown while its row stayed
        // hidden.
        pages.viewer.nav()->expand_all();
        pages.viewer.select("DW CAN 01");
        zar::test_support::save_screenshot(pages.viewer, "page_viewer_network_form" + suffix);
    }

    void settings_form_page_data() { themes(); }

    // The groups are left folded here, so this picture also shows the navigation in its opening
    // state.
    void settings_form_page()
    {
        QFETCH(int, theme);
        QFETCH(QString, suffix);
        zar::test_support::use_theme_look(theme);
        device_pages pages;
        pages.viewer.resize(1100, 720);
        pages.viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages.viewer));
        pages.viewer.select("Logger Settings");
        zar::test_support::save_screenshot(pages.viewer, "page_viewer_settings_form" + suffix);
    }

private:
    static void themes() { zar::test_support::add_theme_rows(); }
};

ZAR_QTEST(page_viewer_screenshot_test)
#include "page_viewer_screenshot_test.moc"
