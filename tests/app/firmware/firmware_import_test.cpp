/*
 * Imports picked firmware files into the user's cache while scripted answers stand in for the
 * message boxes. The overwrite tests put copy 1 of a package in the cache, pick copy 2 of the same
 * key and version, and read back which copy the cache holds afterwards. The last test instead
 * makes three imports fail for different reasons and checks that they share one warning.
 */
#include "app/firmware/firmware_import.hpp"
#include "app/shell/main_window.hpp"
#include "core/firmware/fw_extract.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"

#include <QTest>
#include <filesystem>

using zar::core::fw_version;
using zar::test_support::cache_package;
using zar::test_support::file_in;
using zar::test_support::package_of;
using zar::test_support::run_with;
using zar::test_support::scripted_dialogs;
using zar::test_support::temp_folder;
using zar::test_support::user_firmware_root;
using zar::test_support::user_folder;
using zar::zel::import_firmware_files;
using zar::zel::imported_firmware;
using Button = QMessageBox::StandardButton;

namespace {

const fw_version import_v1{1, 0, 0, 0};
const fw_version import_v2{2, 0, 0, 0};

// A valid package of `version` whose one image "main" tells which copy it is.
zar::test_support::bytes copy_of(const fw_version& version, std::uint8_t copy)
{
    return package_of(version, {{"main", fw_version{copy, 0, 0, 0}}});
}

// The major number of the cached package's "main" image: which copy the cache holds.
int cached_copy(const std::string& key, const fw_version& version)
{
    zar::core::fw_extract extract;
    fw_version image;
    const auto path = user_firmware_root() / version.to_string() / (key + ".bin");
    // A file that does not load and a package without "main" both give -1, which no copy number
    // can be, as those are unsigned.
    return extract.load(path) && extract.get_version("main", image) ? image.major : -1;
}

// Keeps the order of the import's result, so one comparison checks which files came in and in what
// order.
QStringList keys_of(const std::vector<imported_firmware>& imported)
{
    QStringList keys;
    for (const imported_firmware& file : imported)
        keys << QString::fromStdString(file.key + " " + file.version.to_string());
    return keys;
}

// Counts the boxes of one kind, so questions and warnings can be checked apart.
int boxes_of(const scripted_dialogs& dialogs, const QString& kind)
{
    int count = 0;
    for (const auto& shown : dialogs.seen)
        count += shown.kind == kind ? 1 : 0;
    return count;
}

} // namespace

class firmware_import_test : public QObject {
    Q_OBJECT

private slots:
    void one_cached_file_is_asked_about_with_yes_and_no_only()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const temp_folder picked;
        // A failed check returns from this lambda and not from the test function, so run_with
        // still gets control back.
        run_with([&](zar::zel::main_window& window) {
            cache_package("toven2", import_v1, copy_of(import_v1, 1));
            dialogs.pressed = {Button::No};

            const auto imported =
                import_firmware_files(&window, {file_in(picked.path(), "toven2.bin", copy_of(import_v1, 2))});

            QVERIFY(imported.empty());
            // One box in all: a file the user declines is not reported as a failure afterwards.
            QCOMPARE(dialogs.seen.size(), 1);
            QCOMPARE(dialogs.seen[0].title, QString("Firmware Already Present"));
            QCOMPARE(dialogs.seen[0].text,
                     QString("Firmware 1.0.0.0 for 'toven2' is already present in the local cache. Overwrite it?"));
            // With a single file there are no later ones for an answer to cover, so the two "to
            // all" buttons are left out.
            QCOMPARE(dialogs.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(dialogs.seen[0].default_button, Button::Yes);
            QCOMPARE(cached_copy("toven2", import_v1), 1);
        });
    }

    void no_to_all_skips_the_later_cached_files_and_imports_the_others()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const temp_folder picked;
        run_with([&](zar::zel::main_window& window) {
            cache_package("toven2", import_v1, copy_of(import_v1, 1));
            cache_package("toven3", import_v1, copy_of(import_v1, 1));
            // One answer for two cached files. The files are taken in order: brlo4 is new and
            // needs no question, toven2 draws the answer, toven3 is skipped by it, and tesknorrel,
            // new again, shows that the answer does not end the import.
            dialogs.pressed = {Button::NoToAll};
            const QStringList files{file_in(picked.path(), "brlo4.bin", copy_of(import_v1, 2)),
                                    file_in(picked.path(), "toven2.bin", copy_of(import_v1, 2)),
                                    file_in(picked.path(), "toven3.bin", copy_of(import_v1, 2)),
                                    file_in(picked.path(), "tesknorrel.bin", copy_of(import_v2, 2))};

            const auto imported = import_firmware_files(&window, files);

            QCOMPARE(keys_of(imported), QStringList({"brlo4 1.0.0.0", "tesknorrel 2.0.0.0"}));
            QCOMPARE(boxes_of(dialogs, "ask"), 1);
            QCOMPARE(dialogs.seen[0].buttons,
                     QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll);
            // Still copy 1 in both places: toven2 by the answer itself, toven3 by its carrying
            // over.
            QCOMPARE(cached_copy("toven2", import_v1), 1);
            QCOMPARE(cached_copy("toven3", import_v1), 1);
            QCOMPARE(boxes_of(dialogs, "warning"), 0);
        });
    }

    void yes_to_all_overwrites_the_later_cached_files_without_asking()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const temp_folder picked;
        run_with([&](zar::zel::main_window& window) {
            cache_package("toven2", import_v1, copy_of(import_v1, 1));
            cache_package("toven3", import_v1, copy_of(import_v1, 1));
            // Given for toven2, the answer has to cover toven3 as well, which is cached too.
            dialogs.pressed = {Button::YesToAll};

            const auto imported =
                import_firmware_files(&window, {file_in(picked.path(), "toven2.bin", copy_of(import_v1, 2)),
                                                file_in(picked.path(), "toven3.bin", copy_of(import_v1, 2))});

            QCOMPARE(keys_of(imported), QStringList({"toven2 1.0.0.0", "toven3 1.0.0.0"}));
            QCOMPARE(boxes_of(dialogs, "ask"), 1);
            // Copy 2 in the cache proves that the file was really replaced, beyond being listed as
            // imported.
            QCOMPARE(cached_copy("toven2", import_v1), 2);
            QCOMPARE(cached_copy("toven3", import_v1), 2);
        });
    }

    void every_failing_file_is_one_line_of_one_warning()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        const temp_folder picked;
        run_with([&](zar::zel::main_window& window) {
            // A file where the version's folder belongs makes the copy fail.
            std::filesystem::create_directories(user_firmware_root());
            zar::test_support::write_bytes(user_firmware_root() / import_v2.to_string(), {0});
            // Each file gets one step further than the one before: abc is a valid package with an
            // unknown name, toven2 has a known name but no package inside, and toven3 passes both
            // checks and fails at the copy.
            const QStringList files{file_in(picked.path(), "abc.bin", copy_of(import_v1, 1)),
                                    file_in(picked.path(), "toven2.bin", {'n', 'o', 't', ' ', 'F', 'W'}),
                                    file_in(picked.path(), "toven3.bin", copy_of(import_v2, 1))};

            const auto imported = import_firmware_files(&window, files);

            QVERIFY(imported.empty());
            QCOMPARE(dialogs.seen.size(), 1);
            QCOMPARE(dialogs.seen[0].kind, QString("warning"));
            QCOMPARE(dialogs.seen[0].title, QString("Import Failed"));
            // A heading, an empty line and then one line per file in the order picked: 2 + 3 = 5
            // lines.
            const QStringList lines = dialogs.seen[0].text.split("\n");
            QCOMPARE(lines.mid(0, 4), QStringList({"Some files could not be imported:", "",
                                                   "abc.bin: does not match any known device firmware ID",
                                                   "toven2.bin: not a valid firmware package"}));
            QCOMPARE(lines.size(), 5);
            // The reason in the brackets is not pinned down; the length check asks that there is
            // one, as the line must be longer than it would be with empty brackets.
            QVERIFY2(lines[4].startsWith("toven3.bin: failed to copy into the local cache (") &&
                         lines[4].endsWith(")") &&
                         lines[4].size() > QString("toven3.bin: failed to copy into the local cache ()").size(),
                     qPrintable(lines[4]));
        });
    }
};

ZAR_QTEST(firmware_import_test)
#include "firmware_import_test.moc"
