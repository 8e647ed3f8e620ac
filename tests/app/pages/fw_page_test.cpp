/*
 * Checks how the firmware page chooses a package, compares it with the chips of a fake device and
 * decides what may be flashed. A test fills a temporary firmware cache or writes a lock file, runs
 * the program with scripted dialogs, builds the page for a device and reads its widgets back. The
 * home folder and the dialogs are declared outside run_with and so outlive the program, while the
 * page is declared after its device and goes before it. Files and device components have to be in
 * place before loaded_page, since the page takes its first choice and its layout from them.
 * Questions to the user may be queued, so some checks turn the event loop first.
 */
#include "app/firmware/fw_manager.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/firmware/fw_extract.hpp"
#include "tests/app/pages/fw_page_fixtures.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/support/firmware/fw_bin_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <optional>

using zar::core::fw_version;
using zar::test_support::cache_package;
using zar::test_support::chip;
using zar::test_support::combo_texts;
using zar::test_support::fake_accessory_flasher;
using zar::test_support::fake_variant_selector;
using zar::test_support::firmware_device;
using zar::test_support::fw_rows;
using zar::test_support::loaded_page;
using zar::test_support::package_of;
using zar::test_support::run_with;
using zar::test_support::scripted_dialogs;
using zar::test_support::user_firmware_root;
using zar::test_support::user_folder;
using zar::zel::fw_page;
namespace type = zarorv::DeviceType;

namespace fw_page_cases {

// These name package versions in the cache. The image inside a package has its own version, passed
// separately to main_at and package_of.
const fw_version page_v1{1, 0, 0, 0};
const fw_version page_v2{2, 0, 0, 0};
const fw_version page_v3{3, 0, 0, 0};

// A package of `version` holding the image "main" at `main`.
zar::test_support::bytes main_at(const fw_version& version, const fw_version& main)
{
    return package_of(version, {{"main", main}});
}

QWidget* cell(const fw_page& page, int row, int column)
{
    // Gives null both for an empty cell and for one holding a layout item that is not a widget, so
    // comparing the result with an expected widget fails cleanly in either case.
    QLayoutItem* item = page.firmware_grid()->itemAtPosition(row, column);
    return item != nullptr ? item->widget() : nullptr;
}

int offers(const scripted_dialogs& dialogs)
{
    // Counts the offers shown so far, or gives -1 as soon as one has another title or text. Two
    // correct offers and a misworded third give -1 and not 3, so a test that compares the count
    // checks the wording too.
    int count = 0;
    for (const auto& shown : dialogs.seen) {
        // Messages and file choices are recorded in the same list, so they are passed over here.
        if (shown.kind == "offer") {
            ++count;
            if (shown.title != "No Firmware Available" ||
                shown.text != "No compatible firmware present. Open the firmware manager to download or import "
                              "compatible firmware.")
                return -1;
        }
    }
    return count;
}

} // namespace fw_page_cases

using namespace fw_page_cases;

class fw_page_test : public QObject {
    Q_OBJECT

private slots:
    void the_page_lists_the_cached_versions_of_the_device_newest_first()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            cache_package("toven2", page_v3, main_at(page_v3, {3, 0, 0, 0}));
            cache_package("toven3", page_v2, main_at(page_v2, {2, 0, 0, 0}));
            cache_package("toven2", page_v1, main_at(page_v1, {1, 0, 0, 0}));
            firmware_device device(type::OrvixTOVEN2, {chip("Main", "main", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);
            QCOMPARE(combo_texts(*page->version_combo()), QStringList({"3.0.0.0", "1.0.0.0"}));
            // With no earlier choice to keep, the page loads the newest version by itself.
            QCOMPARE(page->package()->version(), page_v3);

            // From here the choice is no longer the newest, which is what lets the next refresh
            // show whether it is kept or replaced by 3.0.0.0.
            page->version_combo()->setCurrentText("1.0.0.0");
            QCOMPARE(page->package()->version(), page_v1);
            page->refresh_fw_info();
            QCOMPARE(page->version_combo()->currentText(), QString("1.0.0.0"));
            QCOMPARE(page->package()->version(), page_v1);

            // Removes the folder of the chosen version. The choice can't be kept any more, so the
            // refresh has to drop it from the list and fall back to the newest one left, 3.0.0.0.
            std::filesystem::remove_all(user_firmware_root() / page_v1.to_string());
            page->refresh_fw_info();
            QCOMPARE(combo_texts(*page->version_combo()), QStringList({"3.0.0.0"}));
            QCOMPARE(page->package()->version(), page_v3);
            // A version was available at every point, so the page had no reason to send the user
            // to the manager.
            QCOMPARE(offers(dialogs), 0);
        });
    }

    void the_rows_compare_each_chip_with_the_chosen_package()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            // The linux image is there on purpose: the matching chip must stay out of the rows
            // even when the package could serve it.
            cache_package(
                "toven2", page_v1,
                package_of(page_v1, {{"main", {1, 2, 7, 7}}, {"radio", {2, 0, 0, 0}}, {"linux", {9, 9, 0, 0}}}));
            firmware_device device(type::OrvixTOVEN2,
                                   {chip("Main", "main", {1, 2, 0, 3}), chip("Linux Flash", "linux", {1, 0, 0, 0}),
                                    chip("Radio", "radio", {2, 0, 0, 0}), chip("Sensor", "sensor", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);

            QCOMPARE(fw_rows(*page), QStringList({"Main|1.2.3|1.2!", "Radio|2.0|2.0", "Sensor|1.0|!"}));
            // Neither a differing chip nor one without an image blocks flashing; having a package
            // chosen is enough here.
            QVERIFY(page->flash_button()->isEnabled());
            const QTableWidget* table = page->chip_table();
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Chip"));
            QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Selected"));
        });
    }

    void without_a_selected_version_flash_is_disabled_and_every_showing_asks()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            // The cache is not empty, but its package is for toven3, so the toven2 page still has
            // nothing to offer.
            cache_package("toven3", page_v1, main_at(page_v1, {1, 0, 0, 0}));
            firmware_device device(type::OrvixTOVEN2, {chip("Main", "main", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);
            QCOMPARE(page->version_combo()->count(), 0);
            QCOMPARE(fw_rows(*page), QStringList({"Main|1.0|!"}));
            QVERIFY(!page->flash_button()->isEnabled());

            // Each showing asks once the event loop turns.
            page->refresh();
            page->refresh();
            // No offer has been made yet although the page was refreshed twice, because refresh()
            // queues the question and doesn't ask it itself. After the loop turns there are
            // exactly two, so loading the page added none.
            QCOMPARE(offers(dialogs), 0);
            QCoreApplication::processEvents();
            QCOMPARE(offers(dialogs), 2);
            // No answer was scripted for these two offers, and the manager stayed closed, so it
            // opens only on a yes.
            QVERIFY(window.firmware_manager() == nullptr);

            // The scripted yes opens the manager, which disables the main window for as long as it
            // is open. Closing it must give the window back, or the user would be locked out.
            dialogs.answers = {true};
            page->refresh();
            QCoreApplication::processEvents();
            QVERIFY(window.firmware_manager() != nullptr);
            QVERIFY(!window.isEnabled());
            window.firmware_manager()->close();
            QVERIFY(window.isEnabled());
        });
    }

    void a_corrupt_package_keeps_the_previous_choice_shown()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            auto broken = main_at(page_v3, {3, 0, 0, 0});
            broken.back() ^= 0xFF;
            cache_package("toven2", page_v3, broken);
            cache_package("toven2", page_v1, main_at(page_v1, {1, 0, 0, 0}));
            firmware_device device(type::OrvixTOVEN2, {chip("Main", "main", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);
            // The newest is broken: nothing is chosen, and nothing can be flashed.
            QCOMPARE(dialogs.seen.size(), 1);
            QCOMPARE(dialogs.seen[0].text, QString("Failed to get firmware extract for version 3.0.0.0"));
            QCOMPARE(page->version_combo()->currentIndex(), -1);
            QVERIFY(page->package() == nullptr);
            QVERIFY(!page->flash_button()->isEnabled());

            // A working choice is made first, so that the second failure has something to return
            // to, unlike the one at load.
            page->version_combo()->setCurrentText("1.0.0.0");
            QCOMPARE(fw_rows(*page), QStringList({"Main|1.0|1.0"}));
            page->version_combo()->setCurrentText("3.0.0.0");
            // Gives anything the choice has queued its turn before the messages are counted and
            // the list is read.
            QCoreApplication::processEvents();
            QCOMPARE(dialogs.seen.size(), 2);
            QCOMPARE(page->version_combo()->currentText(), QString("1.0.0.0"));
            QCOMPARE(page->package()->version(), page_v1);
            QCOMPARE(fw_rows(*page), QStringList({"Main|1.0|1.0"}));
        });
    }

    void importing_several_files_chooses_the_first_of_this_family()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const zar::test_support::temp_folder picked;
        run_with([&](zar::zel::main_window&) {
            firmware_device device(type::OrvixTOVEN2, {chip("Main", "main", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);
            // One file choice that returns three files. Two of them are called toven2.bin, so they
            // lie in folders of their own.
            dialogs.file_lists = {
                {zar::test_support::file_in(picked.path() / "a", "toven3.bin", main_at(page_v3, {3, 0, 0, 0})),
                 zar::test_support::file_in(picked.path(), "toven2.bin", main_at(page_v1, {1, 0, 0, 0})),
                 zar::test_support::file_in(picked.path() / "b", "toven2.bin", main_at(page_v3, {3, 0, 0, 0}))}};

            page->import_firmware();

            // The first dialog seen is the file choice itself, recorded with its title and its
            // filter in place of a text.
            QCOMPARE(dialogs.seen[0].title, QString("Import Firmware"));
            QCOMPARE(dialogs.seen[0].text, QString("Firmware files (*.bin);;All files (*)"));
            QCOMPARE(combo_texts(*page->version_combo()), QStringList({"3.0.0.0", "1.0.0.0"}));
            QCOMPARE(page->version_combo()->currentText(), QString("1.0.0.0"));
            QCOMPARE(page->package()->version(), page_v1);
        });
    }

    void under_a_lock_the_page_offers_only_the_lock()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const auto ief = zar::test_support::build_ief({.major = 3, .minor = 9, .trailing = {0}});
        const auto lock = zar::test_support::write_bytes(
            home.folder.path() / "FW.bin",
            zar::test_support::build_fw_bin(
                {.version_text = "1.2.3.4",
                 .entries = {zar::test_support::fw_bin_entry0(), zar::test_support::fw_bin_image("main_ief", ief)}}));
        run_with(
            [&](zar::zel::main_window&) {
                cache_package("toven2", page_v1, main_at(page_v1, {1, 0, 0, 0}));
                firmware_device device(type::OrvixTOVEN2, {chip("Main", "main_ief", {3, 9, 0, 0})});
                auto page = loaded_page(*device.device);

                QCOMPARE(combo_texts(*page->version_combo()), QStringList({"1.2.3.4"}));
                // These buttons are not made at all under a lock, so code using them has to allow
                // for null. The flash button moves into column 0 of row 4, where the manager
                // button is otherwise.
                QVERIFY(page->import_button() == nullptr);
                QVERIFY(page->manager_button() == nullptr);
                QCOMPARE(cell(*page, 4, 0), static_cast<QWidget*>(page->flash_button()));
                QCOMPARE(fw_rows(*page), QStringList({"Main|3.9|3.9"}));
                QVERIFY(page->flash_button()->isEnabled());
                // package() is null here although flashing is enabled, so a null package alone
                // doesn't mean that there is nothing to flash.
                QVERIFY(page->package() == nullptr);
                page->refresh();
                QCOMPARE(offers(dialogs), 0);
            },
            {"zar-zel", "--fwbin", QString::fromStdString(lock.string())});
    }

    void a_closed_device_is_asked_nothing_and_keeps_its_rows()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            cache_package("toven2", page_v1, main_at(page_v1, {1, 0, 0, 0}));
            firmware_device device(type::OrvixTOVEN2, {chip("Main", "main", {1, 0, 0, 0})});
            auto page = loaded_page(*device.device);
            // The count of reads is taken once loading is over. With other chips set as well, a
            // read of the closed device would show twice: in the count and as a row for "Other".
            const int reads = device.updater->reads();
            device.script->open = false;
            device.updater->set_chips({chip("Other", "other", {2, 0, 0, 0})});

            page->refresh_fw_info();

            // Checked with no waiting in between, so the refresh must have started no background
            // work.
            QVERIFY(!page->busy());
            QCOMPARE(device.updater->reads(), reads);
            QCOMPARE(fw_rows(*page), QStringList({"Main|1.0|1.0"}));
        });
    }

    void the_grid_places_each_control_in_its_cell()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            firmware_device device(type::TeskMorvane2);
            // The variant label and list in columns 2 and 3 belong to a device with a variant
            // selector, so it is added before the page is built.
            device.device->add_component(
                std::make_unique<fake_variant_selector>(std::map<std::string, std::uint32_t>{{"A", 1}, {"B", 2}}, 1));
            auto page = loaded_page(*device.device);
            // The label texts end in a space, which is part of what is compared. A cell without a
            // label would make the cast give null, so this also relies on the right kind of widget
            // being there.
            QCOMPARE(qobject_cast<QLabel*>(cell(*page, 0, 0))->text(), QString("Currently selected: "));
            QCOMPARE(cell(*page, 0, 1), static_cast<QWidget*>(page->version_combo()));
            QCOMPARE(qobject_cast<QLabel*>(cell(*page, 0, 2))->text(), QString("Firmware Variant: "));
            QCOMPARE(cell(*page, 0, 3), static_cast<QWidget*>(page->variant_combo()));
            QCOMPARE(cell(*page, 0, 4), static_cast<QWidget*>(page->import_button()));
            // The table begins in row 1 and the buttons are in row 4, so a row added between them
            // moves neither check.
            QCOMPARE(cell(*page, 1, 0), static_cast<QWidget*>(page->chip_table()));
            QCOMPARE(cell(*page, 4, 0), static_cast<QWidget*>(page->manager_button()));
            QCOMPARE(cell(*page, 4, 1), static_cast<QWidget*>(page->flash_button()));
        });
    }

    void the_variants_offered_follow_the_model_and_the_package()
    {
        struct variant_case {
            const char* what;
            std::uint32_t device_type;
            std::vector<std::pair<std::string, fw_version>> images;
            QStringList listed;
            // The running variant when listed, else the last one listed.
            std::optional<std::uint32_t> chosen;
        };
        const std::map<std::string, std::uint32_t> wil{
            {"WIL 2.0.0.88", 0x02000058}, {"WIL 3.3.0.27", 0x0303001B}, {"Unknown", 0x09000000}};
        const variant_case cases[] = {
            {"gateway with one radio image",
             type::TeskwBMS,
             {{"tesk_bms_mchip_WIL_3_3_0_27_ief", {3, 3, 0, 0}}},
             {"WIL 3.3.0.27"},
             0x0303001B},
            {"gateway without radio images", type::TeskwBMS, {{"main", {1, 0, 0, 0}}}, {}, std::nullopt},
            {"Morvane 2",
             type::TeskMorvane2,
             {{"main", {1, 0, 0, 0}}},
             {"Unknown", "WIL 2.0.0.88", "WIL 3.3.0.27"},
             0x02000058},
        };
        for (const variant_case& c : cases) {
            const user_folder home;
            scripted_dialogs dialogs;
            run_with([&](zar::zel::main_window&) {
                // The cache key is looked up from the device type, so the package and the device
                // of a case can't drift apart. at() throws for a type missing from the table.
                const std::string key = zar::core::device_type_infos.at(c.device_type).key;
                cache_package(key, page_v1, package_of(page_v1, c.images));
                firmware_device device(c.device_type);
                auto selector = std::make_unique<fake_variant_selector>(wil, 0x02000058);
                // The device takes over the selector in the next step. The plain pointer stays
                // usable for as long as the device lives, which is until the end of this run.
                fake_variant_selector* choices = selector.get();
                device.device->add_component(std::move(selector));
                auto page = loaded_page(*device.device);

                QCOMPARE(combo_texts(*page->variant_combo()), c.listed);
                // The fake keeps a history of selections, so the last one is what the device ended
                // up with. An empty history is turned into an empty optional, which also keeps
                // back() from being called on nothing.
                const std::vector<std::uint32_t> selected = choices->selected();
                QCOMPARE(selected.empty() ? std::optional<std::uint32_t>() : selected.back(), c.chosen);
            });
        }
    }

    void the_accessory_group_flashes_the_chosen_file()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const zar::test_support::temp_folder picked;
        run_with([&](zar::zel::main_window& window) {
            firmware_device device(type::TeskNorrel);
            auto flasher = std::make_unique<fake_accessory_flasher>(
                std::unordered_map<std::uint32_t, zar::core::accessory_flasher::accessory_info>{
                    {3, {.max_size = 0xFFFFFFFF, .name = "SFP 1"}}});
            // Taken before the move below, after which the device owns the flasher and this is the
            // way to see what was flashed.
            fake_accessory_flasher* accessory = flasher.get();
            device.device->add_component(std::move(flasher));
            auto page = loaded_page(*device.device);
            page->refresh_fw_info();
            // The accessory's version is read in the background, so the label is polled until it
            // has arrived.
            QVERIFY(zar::test_support::eventually_gui([&] {
                return page->accessory_version_label()->text() ==
                       "Current Device Accessory Firmware Version: SFP 1 1.0";
            }));

            // Without a readable file nothing is flashed, and the box says why.
            const std::string missing = (picked.path() / "missing.bin").string();
            // Three ways for the file to be unusable: no path given, a path with nothing there,
            // and a path that is a folder. Each has its own message.
            const struct {
                std::string file;
                QString told;
            } unreadable[] = {
                {"", "Choose the accessory firmware file to flash."},
                {missing, QString::fromStdString("The accessory firmware file " + missing + " does not exist.")},
                {picked.path().string(), QString::fromStdString("The accessory firmware file " +
                                                                picked.path().string() + " is not a regular file.")},
            };
            for (const auto& c : unreadable) {
                // Starting from an empty list makes the count below belong to this click alone.
                dialogs.seen.clear();
                page->accessory_file()->setText(QString::fromStdString(c.file));
                page->accessory_flash_button()->click();
                // The main window staying enabled shows that no flashing was started.
                QVERIFY(window.isEnabled());
                QCOMPARE(dialogs.seen.size(), qsizetype(1));
                QCOMPARE(dialogs.seen[0].title, QString("Accessory Firmware Flasher"));
                QCOMPARE(dialogs.seen[0].text, c.told);
            }
            QVERIFY(accessory->flashed.empty());

            // Scripts the answer to the file choice that the browse button opens. The path then
            // reaches the file field by the page's own route, not set by hand as above.
            dialogs.file_names = {zar::test_support::file_in(picked.path(), "sfp.img", {5, 6, 7})};
            page->browse_button()->click();
            page->accessory_flash_button()->click();
            // Flashing runs on after the click returns, so the result may be read once the window
            // has settled.
            QVERIFY(zar::test_support::settled(window));
            QCOMPARE(accessory->flashed.size(), std::size_t(1));
            // The number 3 is the accessory's key in the map above, so this checks that the chosen
            // accessory was the one flashed, with the bytes of the file unchanged.
            QCOMPARE(accessory->flashed[0].first, 3u);
            QCOMPARE(accessory->flashed[0].second, (std::vector<std::uint8_t>{5, 6, 7}));
        });
    }

    void the_accessory_group_needs_user_flashable_accessories()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            firmware_device device(type::TeskNorrel);
            // The final false makes the accessories not flashable by the user. One is still
            // listed, so the group is missing for that reason and not because the device has none.
            device.device->add_component(std::make_unique<fake_accessory_flasher>(
                std::unordered_map<std::uint32_t, zar::core::accessory_flasher::accessory_info>{
                    {3, {.max_size = 1, .name = "SFP 1"}}},
                false));
            auto page = loaded_page(*device.device);
            // The group is left out when the page is built, not hidden, so its widgets are null
            // and just one section remains.
            QVERIFY(page->accessory_combo() == nullptr);
            QCOMPARE(page->sections().size(), std::size_t(1));
        });
    }
};

ZAR_QTEST(fw_page_test)
#include "fw_page_test.moc"
