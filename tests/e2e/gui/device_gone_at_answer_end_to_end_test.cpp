// Every model's pages through the real main window while the device goes at the very moment a page's
// device work ends: the simulated device keeps back its answer to the work's request, the device
// drops out of the list (the refresh that finds it gone waits for the work), and the answer is let
// go. The answer, and whatever work it starts, runs against a device that still exists.

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "devsim/wire/host_command.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

using zar::test_support::eventually_gui;
using zar::test_support::settled;
using zar::zel::main_window;

namespace answer_gone_e2e {

struct listed_model {
    const char* model;
    const char* serial;
    const char* product;
};

// Every model the simulator plays.
const std::vector<listed_model> models{
    {"toven2", "X60001", "Orvix TOVEN 2"},
    {"toven3", "X70001", "Orvix TOVEN 3"},
    {"salk2", "J70001", "Orvix SALK 2"},
    {"tramel", "W90001", "Orvix Tramel"},
    {"toven3-flexray", "X90001", "Orvix TOVEN3 FlexRay"},
    {"toven3-t1s-lin", "X50001", "Orvix TOVEN3 T1S/LIN"},
    {"kelder2", "K50301", "Tesk-Kelder 2"},
    {"kelder3", "K60001", "Tesk-Kelder 3"},
    {"a2b", "J90001", "Tesk-A2B"},
    {"sennet", "Q50001", "Tesk-Sennet"},
    {"sennet2", "Q70001", "Tesk-Sennet 2"},
    {"morvane", "Q90001", "Tesk-Morvane"},
    {"morvane2", "Z50001", "Tesk-Morvane 2"},
    {"norrel", "K80001", "Tesk-Norrel"},
    {"norrel-xl", "K90001", "Tesk-NorrelXL"},
    {"hadrel", "Z90001", "Tesk-Hadrel"},
    {"lusk2", "U50001", "Tesk-Lusk 2"},
    {"lusk3", "U70001", "Tesk-Lusk 3"},
    {"lusk-t1s", "K70001", "Tesk-Lusk T1S"},
    {"ulver2", "J50001", "Tesk-Ulver 2"},
    {"brelo4-1", "Y50001", "Brelo 4-1"},
    {"brelo4-2", "Y80001", "Brelo 4-2"},
    {"brelo4-4", "Z80001", "Brelo 4-4"},
    {"brelo4-2el", "Y70001", "Brelo 4-2EL"},
    {"brelo4-industrial", "H90001", "Brelo 4 Industrial"},
    {"marlo", "N60001", "Marlo"},
    {"wbms", "J80001", "Tesk-wBMS"},
};

// A request of the host: one of these commands, or an extended command by its id.
struct request {
    std::vector<std::uint8_t> commands;
    std::optional<std::uint16_t> extended{};

    bool operator()(const zar::devsim::host_command& sent) const
    {
        const auto inner = zar::devsim::extended_of(sent);
        return (extended && inner && inner->id == *extended) ||
               std::find(commands.begin(), commands.end(), sent.command) != commands.end();
    }
};

const request hardware_info{{0xB7}};
const request set_clock{{0x50}};
const request component_versions{{}, 0x1A};
const request versions{{0xA3}};
const request disk_details{{}, 0x10};
const request wil_call{{}, 0x2F};

// A page's work: the page, the button that starts it (none: showing the page does), the request
// whose answer the device keeps back, and what the boxes answer.
struct page_work {
    const char* page;
    const char* button;
    request held;
    std::deque<bool> answers{};
};

// The pages of `model` whose work runs off the GUI thread, as the program shows them.
std::vector<page_work> works_of(const QStringList& pages, bool component_list)
{
    std::vector<page_work> works{{"Info", "Refresh details", hardware_info}, {"Info", "Sync RTC", set_clock}};
    // A model without a component list gives its versions.
    if (pages.contains("Firmware"))
        works.push_back({"Firmware", nullptr, component_list ? component_versions : versions});
    if (pages.contains("Storage Disk"))
        works.push_back({"Storage Disk", "Update Config", disk_details, {true}});
    if (pages.contains("Linux Settings"))
        works.push_back({"Linux Settings", "Refresh details", component_versions});
    if (pages.contains("Manager Configuration"))
        works.push_back({"Manager Configuration", "Refresh Manager Info", wil_call});
    if (pages.contains("wBMS ACL"))
        works.push_back({"wBMS ACL", "Update ACL", wil_call});
    return works;
}

QPushButton* shown_button(zar::zel::device_view* view, const char* text)
{
    for (auto* button : view->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace answer_gone_e2e

using namespace answer_gone_e2e;

class device_gone_at_answer_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void every_page_answer_runs_before_its_device_goes()
    {
        zar::test_support::user_folder user;
        std::vector<zar::test_support::served_models::model> played;
        for (const auto& [model, serial, product] : models)
            played.push_back({model, serial});
        zar::test_support::served_models served(played);
        zar::test_support::scripted_dialogs dialogs;
        // Unplugged devices: still linked, but no longer found.
        std::set<std::string> unplugged;
        const auto discovery = [&unplugged] {
            zar::zel::device_list found = zar::zel::find_attached_devices();
            std::erase_if(found, [&](const auto& d) {
                const bool gone = std::any_of(unplugged.begin(), unplugged.end(), [&](const std::string& serial) {
                    return d->description().ends_with(serial);
                });
                d->close_on_destroy = d->close_on_destroy && !gone;
                return gone;
            });
            return found;
        };

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(eventually_gui([&] { return window.selector()->count() == int(models.size()); }));
                for (const auto& [model, serial, product] : models) {
                    const QString description = QString(product) + " " + serial;
                    zar::devsim::reply_hold& hold = served.hold(serial);
                    zar::zel::device_view* view = zar::test_support::connect_listed(window, description);
                    QVERIFY2(view != nullptr, qPrintable(description));
                    // Every page's work waits for the device's answer at once.
                    for (const page_work& work : works_of(view->viewer()->pages().keys(),
                                                          !served.device(serial).profile().components.empty())) {
                        const QString step = description + ": " + work.page + " " + (work.button ? work.button : "");
                        const std::size_t held = hold.held();
                        if (work.button != nullptr) {
                            view->select_page(work.page);
                            QPushButton* button = shown_button(view, work.button);
                            QVERIFY2(eventually_gui([&] { return button != nullptr && button->isEnabled(); }),
                                     qPrintable(step));
                            dialogs.answers = work.answers;
                            hold.arm(work.held);
                            button->click();
                        } else {
                            hold.arm(work.held);
                            view->select_page(work.page);
                        }
                        QVERIFY2(eventually_gui([&] { return hold.held() == held + 1; }), qPrintable(step));
                    }

                    // Unplugged while the pages wait: the refresh that finds it gone waits for their
                    // work, whose answers then come.
                    unplugged.insert(serial);
                    window.refresh_devices();
                    hold.release();
                    QVERIFY2(eventually_gui([&] { return window.selector()->findText(description) < 0; }),
                             qPrintable(description));
                    QVERIFY2(settled(window), qPrintable(description));
                    QVERIFY(!dialogs.seen.isEmpty());
                    QCOMPARE(dialogs.seen.back().text, description + " can no longer be found");
                }
            },
            {"zar-zel"}, discovery);
        QCOMPARE(code, 0);
    }
};

ZAR_QTEST(device_gone_at_answer_end_to_end_test)
#include "device_gone_at_answer_end_to_end_test.moc"
