// Every model's pages through the real main window while the device goes at the very moment a page's
// device work ends: the simulated device keeps back its answer to the work's request, the device
// drops out of the list (the refresh that finds it gone waits for the work), and the answer is let
// go. The answer, and whatever work it starts, runs against a device that still exists.

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/host_requests.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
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

using namespace zar::test_support::requests;

// A page's work: the page, the button that starts it (none: showing the page does), the request
// whose answer the device keeps back, and what the boxes answer.
struct page_work {
    const char* page;
    const char* button;
    zar::test_support::host_request held;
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

// The page and the button of a work, as "Info Sync RTC".
std::string key_of(const page_work& work)
{
    return work.button != nullptr ? std::string(work.page) + " " + work.button : std::string(work.page);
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

        // How often each kind of work has met its device's going. Each model meets it at the end of
        // every kind of work no model met before, else of the kind met least often.
        std::map<std::string, int> met;
        const auto rounds_of = [&met](const std::vector<page_work>& works) {
            std::vector<page_work> rounds;
            std::copy_if(works.begin(), works.end(), std::back_inserter(rounds),
                         [&](const page_work& work) { return !met.contains(key_of(work)); });
            if (rounds.empty())
                rounds.push_back(*std::min_element(works.begin(), works.end(), [&](const auto& a, const auto& b) {
                    return met[key_of(a)] < met[key_of(b)];
                }));
            return rounds;
        };
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(eventually_gui([&] { return window.selector()->count() == int(models.size()); }));
                for (const auto& [model, serial, product] : models) {
                    const QString description = QString(product) + " " + serial;
                    zar::devsim::reply_hold& hold = served.hold(serial);
                    const bool component_list = !served.device(serial).profile().components.empty();
                    std::vector<page_work> rounds;
                    // A round: connected, the work runs, the device goes as it ends, and it is
                    // plugged in again for the next round.
                    for (std::size_t round = 0; round == 0 || round < rounds.size(); ++round) {
                        if (round > 0) {
                            unplugged.erase(serial);
                            window.refresh_devices();
                            QVERIFY2(eventually_gui([&] { return window.selector()->findText(description) >= 0; }),
                                     qPrintable(description));
                        }
                        zar::zel::device_view* view = zar::test_support::connect_listed(window, description);
                        QVERIFY2(view != nullptr, qPrintable(description));
                        if (round == 0)
                            rounds = rounds_of(works_of(view->viewer()->pages().keys(), component_list));
                        const page_work& work = rounds[round];
                        const QString step = description + ": " + QString::fromStdString(key_of(work));
                        ++met[key_of(work)];
                        const std::size_t held = hold.held();
                        const qsizetype boxes_before = dialogs.seen.size();
                        QPushButton* button = nullptr;
                        if (work.button != nullptr) {
                            view->select_page(work.page);
                            button = zar::test_support::shown_button(view, work.button);
                            QVERIFY2(eventually_gui([&] { return button != nullptr && button->isEnabled(); }),
                                     qPrintable(step));
                            dialogs.answers = work.answers;
                        }
                        // Unplugged while the work runs, in the same turn of the event loop, so the
                        // refresh that finds it gone waits for the work's end however slowly the
                        // machine runs.
                        hold.arm(work.held);
                        if (button != nullptr)
                            button->click();
                        else
                            view->select_page(work.page);
                        QVERIFY2(zar::zel::device_work::instance().running(), qPrintable(step));
                        unplugged.insert(serial);
                        window.refresh_devices();
                        QVERIFY2(eventually_gui([&] { return hold.held() == held + 1; }), qPrintable(step));
                        hold.release();
                        QVERIFY2(eventually_gui([&] { return window.selector()->findText(description) < 0; }),
                                 qPrintable(step));
                        QVERIFY2(settled(window), qPrintable(step));
                        // A page may still put up a box it had queued before the detach.
                        QVERIFY2(std::any_of(dialogs.seen.begin() + boxes_before, dialogs.seen.end(),
                                             [&](const auto& box) {
                                                 return box.text == description + " can no longer be found";
                                             }),
                                 qPrintable(step));
                    }
                }
                for (const char* kind : {"Info Refresh details", "Info Sync RTC", "Firmware",
                                         "Storage Disk Update Config", "Linux Settings Refresh details",
                                         "Manager Configuration Refresh Manager Info", "wBMS ACL Update ACL"})
                    QVERIFY2(met.contains(kind), kind);
            },
            {"zar-zel"}, discovery);
        QCOMPARE(code, 0);
    }
};

ZAR_QTEST(device_gone_at_answer_end_to_end_test)
#include "device_gone_at_answer_end_to_end_test.moc"
