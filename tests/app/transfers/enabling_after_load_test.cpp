// After a read, a default-settings transfer or an import, every form of the TOVEN 2 page is as
// usable as on a freshly built page: an edit of a network's enable box that the load takes back
// leaves no row enabled or disabled for the old value.

#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "app/shell/main_window.hpp"
#include "app/transfers/settings_files.hpp"
#include "app/transfers/settings_transfers.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/support/eventually.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using zar::test_support::shown_settings;
using zar::zel::generic_setting;
using zar::zel::net_enable_setting;

namespace {

// "path: on" or "path: off" for every node of the subtree that has a widget.
void collect_states(const generic_setting& s, const QString& path, QStringList& states)
{
    const QString here = path.isEmpty() ? QString::fromStdString(s.id) : path + "/" + QString::fromStdString(s.id);
    if (s.widget != nullptr)
        states << here + (s.is_enabled() ? ": on" : ": off");
    for (const auto& child : s.children)
        collect_states(*child, here, states);
}

QStringList states_of(const generic_setting& section)
{
    QStringList states;
    collect_states(section, QString(), states);
    return states;
}

void collect_boxes(generic_setting& s, std::vector<net_enable_setting*>& boxes)
{
    if (auto* network = dynamic_cast<zar::zel::network_settings*>(&s); network && network->network_enable)
        boxes.push_back(network->network_enable);
    for (const auto& child : s.children)
        collect_boxes(*child, boxes);
}

// The pages of the TOVEN 2 that hold at least one network enable box, with their boxes.
struct load_bench {
    load_bench() : shown(zar::test_support::block_device(0, zar::devsim::toven2_default_settings()))
    {
        window.set_transfer_buttons_enabled(true);
        transfers = std::make_unique<zar::zel::settings_transfers>(shown.device.get(), shown.root->settings,
                                                                   shown.root.get(), &window);
    }

    bool transfer(zar::zel::settings_transfers::kind k)
    {
        return transfers->start(k) && zar::test_support::eventually([this] {
                   QCoreApplication::processEvents();
                   return !transfers->running();
               });
    }

    QTemporaryDir folder;
    zar::test_support::scripted_dialogs dialogs;
    zar::zel::main_window window{nullptr, zar::test_support::without_devices()};
    shown_settings shown;
    std::unique_ptr<zar::zel::settings_transfers> transfers;
};

} // namespace

class enabling_after_load_test : public QObject {
    Q_OBJECT

private slots:
    void every_load_leaves_the_forms_as_a_fresh_page_shows_them_data()
    {
        QTest::addColumn<QString>("load");
        QTest::newRow("read") << "read";
        QTest::newRow("defaults") << "defaults";
        QTest::newRow("import") << "import";
    }

    void every_load_leaves_the_forms_as_a_fresh_page_shows_them()
    {
        QFETCH(QString, load);
        load_bench bench;
        int boxes_tried = 0;
        for (const auto& child : bench.shown.root->children) {
            std::vector<net_enable_setting*> boxes;
            collect_boxes(*child, boxes);
            if (boxes.empty() || !bench.shown.viewer.pages().contains(QString::fromStdString(child->id)))
                continue;
            bench.shown.show(child->id.c_str());
            const QStringList fresh = states_of(*child);
            for (net_enable_setting* box : boxes) {
                const QString path = bench.folder.filePath("before.yml");
                if (load == "import") {
                    bench.dialogs.file_names.push_back(path);
                    zar::zel::export_settings(&bench.window, bench.window, *bench.shown.device, bench.shown.tree());
                }
                // Exported before the edit, so the import takes the edit back.
                auto* check = static_cast<QCheckBox*>(box->widget);
                check->click();
                if (load == "read")
                    QVERIFY(bench.transfer(zar::zel::settings_transfers::kind::read));
                else if (load == "defaults")
                    QVERIFY(bench.transfer(zar::zel::settings_transfers::kind::defaults));
                else {
                    bench.dialogs.file_names.push_back(path);
                    zar::zel::import_settings(&bench.window, bench.window, *bench.shown.device,
                                              *bench.shown.root->settings, bench.shown.tree(), *bench.shown.root);
                }
                QCOMPARE(check->isChecked(), box->get());
                QCOMPARE(states_of(*child), fresh);
                ++boxes_tried;
            }
        }
        // Six CAN, four LIN, four K-line and one Ethernet form, and six on the switch page.
        QCOMPARE(boxes_tried, 21);
    }
};

ZAR_QTEST(enabling_after_load_test)
#include "enabling_after_load_test.moc"
