/*
 * Drives the export and import of device settings files end to end, through scripted file dialogs,
 * the real serializer and a simulated block, and checks the tree, the widgets, the dialogs, the
 * toasts and the event log. A test builds a bench, writes a small YAML file into its temporary
 * folder, imports it and compares the page's tree with a snapshot taken before. The number of
 * dialogs seen tells the outcome: a file dialog alone means the file was taken, a second one is
 * the error box. Imports change only the page's tree; the device's block changes when a test
 * applies the settings. Most cases are data rows that pair a file's text with the exact refusal
 * expected for it.
 */
#include "app/shell/main_window.hpp"
#include "app/toasts/popup_message.hpp"
#include "app/transfers/settings_files.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/yaml_text.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sstream>
#include <string>
#include <yaml-cpp/yaml.h>

using zar::core::event_level;
using zar::core::value;
using zar::test_support::event_log;
using zar::test_support::scripted_dialogs;
using zar::test_support::shown_settings;
using zar::test_support::toast_texts;

namespace {

// A TOVEN 2 page over the simulator's block, read and written by the real serializer.
struct file_bench {
    // With `page` shown first; none when null.
    explicit file_bench(const char* page = "DW CAN 01")
        : shown(zar::test_support::block_device(0, zar::devsim::toven2_default_settings()))
    {
        if (page != nullptr)
            shown.show(page);
    }

    // The path must be queued before the call, because the export asks the scripted dialogs for
    // its target. Each call adds one entry to `dialogs.seen`, or more if an error box follows, and
    // the tests count on that.
    void export_to(const QString& path)
    {
        dialogs.file_names.push_back(path);
        zar::zel::export_settings(&window, window, *shown.device, shown.tree());
    }
    // Merges the file into the page's tree without applying it to the device, so `block()` still
    // gives what the device held before. A refused file adds a second dialog, the error box.
    void import_from(const QString& path)
    {
        dialogs.file_names.push_back(path);
        zar::zel::import_settings(&window, window, *shown.device, *shown.root->settings, shown.tree(), *shown.root);
    }
    // Returns a reference to the live block. A test that wants to compare before and after has to
    // copy it first.
    const std::vector<std::uint8_t>& block() { return zar::test_support::block_settings_of(*shown.device).block; }
    // Gives the path of the new file in the bench's folder, or a null string when the file cannot
    // be opened or is written short. The QFile is a local, so it is closed and flushed before the
    // caller gets to use the path.
    QString write(const char* name, const QByteArray& text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }
    // Looks the combo box up afresh at each call. It belongs to the page that the constructor
    // shows by default, so the tests that use it build the bench without a null page.
    zar::zel::combo_box* rate() const
    {
        return zar::test_support::find_widget<zar::zel::combo_box>(shown.root.get(), {"DW CAN 01", "Baud Rate"});
    }

    // Members are destroyed in reverse order: the shown settings go first, then the window and the
    // dialogs, and last the folder, whose destructor deletes the files written into it.
    QTemporaryDir folder;
    scripted_dialogs dialogs;
    zar::zel::main_window window{nullptr, zar::test_support::without_devices()};
    shown_settings shown;
};

// The tree as the export writes it: a signed 0 read back from the file is an unsigned 0, which the
// layouts take alike.
std::string as_yaml(const value& tree)
{
    // Comparing the text instead of the values hides a difference in kind that does not survive
    // the file, such as signed 0 against unsigned 0, while any difference in the written numbers
    // or keys still shows.
    std::ostringstream text;
    text << tree.to_yaml();
    return text.str();
}

// A TOVEN 3's settings file: its tree as decoded from its simulator's block, with `tq` as its first
// CAN channel's bit timing when given. Unless `whole`, without the flag that the TOVEN 2 holds as a
// number, so that the file reaches the fields a row is about.
QByteArray toven3_file(std::optional<value> tq = std::nullopt, bool whole = false)
{
    // Declared before the serializer, which is given its address, so that it is destroyed after
    // it.
    zar::core::event_manager events;
    auto serializer = zar::core::create_settings_serializer(zar::core::settings_codes::toven3, &events);
    const std::vector<std::uint8_t> block = zar::devsim::toven3_default_settings();
    value tree = serializer->get(block.data(), static_cast<std::uint32_t>(block.size()));
    // Replaces the whole timing object, so members that `tq` does not name are absent from the
    // file.
    if (tq)
        tree.at("dwcan_1").at("tq_timing") = *tq;
    // With the flag left in, the import would stop at it and never report the later field that a
    // row wants to see refused.
    if (!whole)
        tree.get_object().erase("enable_performance_blast_test");
    return QByteArray::fromStdString(zar::core::to_yaml_text(tree) + "\n");
}

// The TOVEN 2's exported file cut in the middle of its last key.
QByteArray cut_toven2_file()
{
    zar::test_support::block_settings settings(0, zar::devsim::toven2_default_settings());
    const QByteArray whole = QByteArray::fromStdString(zar::core::to_yaml_text(settings.cache) + "\n");
    // The text ends in a newline, so the search starts one character before it and finds the end
    // of the line before the last. Adding 1 gives the start of the last line.
    const qsizetype last_line = whole.lastIndexOf('\n', whole.size() - 2) + 1;
    const qsizetype colon = whole.indexOf(':', last_line);
    // Drops the last two characters of the key along with its colon and value. A last line "
    // abcd: 1" would end as "  ab", a key that the device does not know.
    return whole.left(colon - 2);
}

// A file holding one field, "dwcan_1.tdc" as "dwcan_1: {tdc: ...}".
QByteArray one_field_file(const QString& field, const QString& scalar)
{
    // Wraps the scalar from the innermost key outwards and leaves the first key outside the
    // braces. For "dwcan_1.flags.disable_retransmission" and 2 the text grows from "2" to
    // "{disable_retransmission: 2}", then "{flags: {disable_retransmission: 2}}", and ends as
    // "dwcan_1: {flags: {disable_retransmission: 2}}". A field without a dot skips the loop. The
    // scalar goes in as given, so the caller decides whether it is quoted.
    const QStringList keys = field.split('.');
    QString text = scalar;
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        text = "{" + keys[i] + ": " + text + "}";
    return (keys[0] + ": " + text + "\n").toUtf8();
}

// A file giving the first K-line channel's 16 init steps, each as `row`.
QByteArray init_table_file(const QString& row)
{
    // The table is accepted only with exactly 16 elements. A shorter list would be refused for its
    // length before its rows were looked at.
    QStringList rows;
    for (int i = 0; i < 16; ++i)
        rows << row;
    return ("kline_1: {init_table: [" + rows.join(", ") + "]}\n").toUtf8();
}

// Follows the dotted path one key at a time and returns a reference into `tree`, which must
// outlive it. Each key has to exist on the way.
const value& field_of(const value& tree, const QString& field)
{
    const value* node = &tree;
    for (const QString& key : field.split('.'))
        node = &node->at(key.toStdString());
    return *node;
}

// A scalar with its kind, such as "signed -5".
QString kind_and_value(const value& v)
{
    // The kind is part of the text so that a comparison can tell signed 3 from unsigned 3.
    // Strings, objects and lists all give "other", which matches no expected value in the table.
    if (v.is_integer())
        return "signed " + QString::number(v.get_integer());
    if (v.is_unsigned())
        return "unsigned " + QString::number(v.get_unsigned());
    if (v.is_bool())
        return QString("bool ") + (v.get_bool() ? "true" : "false");
    if (v.is_f64())
        return "real " + QString::number(v.get_f64());
    return "other";
}

// The text field of a page's row, as "page/row", with the page shown.
QLineEdit* row_edit(shown_settings& shown, const QString& row)
{
    // The page is shown before the lookup because the row's widget is what is wanted, and a row
    // without one gives null. "ISO15765-2/IFS Shift Register (μs)" splits into the page
    // "ISO15765-2" and the row "IFS Shift Register (μs)", so `row` needs exactly one slash.
    const QStringList ids = row.split('/');
    shown.show(qPrintable(ids[0]));
    zar::zel::generic_setting* page = zar::test_support::find_setting(shown.root.get(), {ids[0].toStdString()});
    zar::zel::generic_setting* found = zar::test_support::find_setting(page, {ids[1].toStdString()});
    if (found == nullptr || found->widget == nullptr)
        return nullptr;
    return zar::test_support::line_edit_of(found->widget);
}

// An import after a read, a page edit or another import, over a signed, an unsigned and a bool field.
struct number_case {
    const char* name;
    // The field, as its dotted path.
    const char* field;
    // What comes first: "read" (the device's block again), "edit" (`earlier` typed into the field's
    // row) or "import" (a file with `earlier` as the field).
    const char* step;
    // An empty text with "edit" leaves the row's field cleared. With "read" it is not used.
    const char* earlier;
    // The page and the row that edit the field, as "page/row"; empty when no edit comes first.
    const char* row;
    // The field in the file imported next.
    const char* later;
    // Empty when the file is taken.
    const char* refusal;
    // The field once the file is taken, with its kind; a refused file changes nothing.
    const char* kept;
};

const char* const offset_field = "iso15765_offset";
const char* const offset_row = "ISO15765-2/IFS Shift Register (μs)";
const char* const tdc_field = "dwcan_1.tdc";
const char* const tdc_row = "DW CAN 01/TDC";
const char* const boot_field = "enable_network_on_boot";
// Shared by the three rows that give -1 after a read, an edit and an import, since the message
// must not depend on what came first.
const char* const tdc_refusal = "dwcan_1.tdc: expected an unsigned number, found -1";

// The same number is tried after different first steps to show that the field decides its kind,
// not the number it last held. So -5 ends as "signed -5" after a read, after -7 was typed and
// after 3 was imported, and -1 for the unsigned field is refused in each case. Each row fills
// either `refusal` or `kept` and leaves the other empty.
const number_case number_cases[] = {
    {"signed, negative after a read", offset_field, "read", "", offset_row, "-5", "", "signed -5"},
    {"signed, non-negative after a read", offset_field, "read", "", offset_row, "3", "", "signed 3"},
    {"signed, a fraction after a read", offset_field, "read", "", offset_row, "-2.5",
     "iso15765_offset: expected a whole number, found -2.5", ""},
    {"signed, a whole real after a read", offset_field, "read", "", offset_row, "-2.0", "", "signed -2"},
    {"signed, negative after a page edit", offset_field, "edit", "-7", offset_row, "-5", "", "signed -5"},
    {"signed, negative after a non-negative import", offset_field, "import", "3", offset_row, "-5", "", "signed -5"},
    {"signed, beyond the form after a non-negative import", offset_field, "import", "3", offset_row, "-1564",
     "iso15765_offset: -1564 is outside -1563 to 1563", ""},
    {"unsigned, negative after a read", tdc_field, "read", "", tdc_row, "-1", tdc_refusal, ""},
    {"unsigned, negative after a page edit", tdc_field, "edit", "", tdc_row, "-1", tdc_refusal, ""},
    {"unsigned, non-negative after a page edit", tdc_field, "edit", "", tdc_row, "9", "", "unsigned 9"},
    {"unsigned, negative after an import", tdc_field, "import", "4", tdc_row, "-1", tdc_refusal, ""},
    {"unsigned, a fraction after an import", tdc_field, "import", "4", tdc_row, "6.5",
     "dwcan_1.tdc: expected a whole number, found 6.5", ""},
    {"unsigned, a whole real after an import", tdc_field, "import", "4", tdc_row, "6e0", "", "unsigned 6"},
    {"unsigned, a flag after an import", tdc_field, "import", "4", tdc_row, "true",
     "dwcan_1.tdc: expected an unsigned number, found true", ""},
    {"signed, a flag after a read", offset_field, "read", "", offset_row, "false",
     "iso15765_offset: expected a signed number, found false", ""},
    {"bool, a number after a read", boot_field, "read", "", "", "1", "", "bool true"},
    {"bool, a text after an import of a number", boot_field, "import", "1", "", "maybe",
     "enable_network_on_boot: expected a bool, found 'maybe'", ""},
    {"bool, a negative number after an import of a number", boot_field, "import", "1", "", "-1",
     "enable_network_on_boot: expected a bool, found -1", ""},
    {"bool, 2 after a read", boot_field, "read", "", "", "2", "enable_network_on_boot: expected a bool, found 2", ""},
    {"bool, 0 after an import of true", boot_field, "import", "true", "", "0", "", "bool false"},
    {"bool, a flag word after a read", boot_field, "read", "", "", "Yes", "", "bool true"},
};

// Both headings end in a newline, so the reason stands on the error box's second line and a test
// can append it directly.
const QString value_heading = "Failed to import settings, invalid value\n";
const QString yaml_heading = "Failed to import settings, invalid yaml\n";

// The paths of the tree's options that name a rate ("dwcan_1.baud_rate").
void collect_rate_fields(const value& tree, const QString& path, QStringList& fields)
{
    // Lists are not objects and end the descent here, so options inside list rows are not
    // collected.
    if (!tree.is_object())
        return;
    for (const auto& [key, member] : tree.get_object()) {
        const QString field = path.isEmpty() ? QString::fromStdString(key) : path + "." + QString::fromStdString(key);
        // The test is on the whole dotted path and on string members only. A numeric field such as
        // "dwcan_1.auto_baud" contains the word too but is no option with labels, so it stays out.
        if (member.is_string() && field.contains("baud"))
            fields << field;
        collect_rate_fields(member, field, fields);
    }
}

void clear_toasts()
{
    // The pointers are taken into a local list first, so deleting a toast cannot disturb the list
    // being walked.
    const QList<QWidget*> toasts = zar::zel::popup_message::shown();
    qDeleteAll(toasts);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in `_data` supplies the
// rows for the slot of the same name without that ending. The two must be renamed together, or the
// test runs without its rows.
class settings_files_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row. Without it, toasts left
    // by an earlier row would appear in `toast_texts()`, which the tests compare in full.
    void init() { clear_toasts(); }

    // The expected name ends in the serial that the device was given, joined to the product by an
    // underscore.
    void the_file_name_is_product_and_serial()
    {
        auto device = zar::test_support::settings_device(17, zar::test_support::toven2_default_tree(), "123456");
        QCOMPARE(zar::zel::proposed_settings_file_name(*device), QString("Brelo_4-4_123456"));
    }

    void export_then_import_leaves_the_tree_equal()
    {
        file_bench bench;
        const QString path = bench.folder.filePath("Orvix_TOVEN_2_X60001");
        // A snapshot is needed because the import writes into the same tree that `shown.tree()`
        // returns.
        const value before = bench.shown.tree();
        bench.export_to(path);
        QCOMPARE(bench.dialogs.seen[0].title, QString("Export Settings"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The label is written with a string tag, so it reads back as the text "500000" although
        // it looks like a number.
        QVERIFY(file.readAll().contains("baud_rate: !<!str> 500000"));

        // Changes the page after the export, so that the import has something to restore. Without
        // this step, an import that did nothing would pass.
        bench.rate()->setCurrentText("125000");
        bench.import_from(path);

        QCOMPARE(bench.dialogs.seen[1].title, QString("Import Settings"));
        QCOMPARE(as_yaml(bench.shown.tree()), as_yaml(before));
        QCOMPARE(bench.rate()->currentText(), QString("500000"));
        QCOMPARE(toast_texts(), QStringList({"Exported device settings for Orvix TOVEN 2 to Orvix_TOVEN_2_X60001",
                                             "Imported device settings for Orvix TOVEN 2"}));
    }

    void another_models_file_merges_only_the_shared_fitting_keys()
    {
        event_log log;
        file_bench bench;
        // One key is shared and fits; the other two are unknown to this device. Unknown keys are
        // skipped with a warning as long as at least one shared key remains, whereas a file of
        // unknown keys alone is refused.
        const QString path = bench.write("other.yml", "dwcan_1:\n  baud_rate: !str 250000\n"
                                                      "lanes: [1, 2]\nsfp_profile: {speed: fast}\n");
        bench.import_from(path);
        QCOMPARE(bench.shown.tree().at("dwcan_1").at("baud_rate"), value("250000"));
        QVERIFY(!bench.shown.tree().contains("lanes"));
        QCOMPARE(bench.rate()->currentText(), QString("250000"));
        QCOMPARE(log.at(event_level::warning),
                 QStringList{"Imported other.yml without the settings this device does not have: lanes, sfp_profile."});
        QCOMPARE(toast_texts(), QStringList({"Imported device settings for Orvix TOVEN 2"}));
    }

    void an_import_is_checked_against_the_device_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Empty when the file is taken.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("left_out");
        QTest::newRow("an unknown label")
            << QByteArray("dwcan_1:\n  baud_rate: banana\n") << "dwcan_1.baud_rate: Invalid option: banana"
            << "";
        QTest::newRow("a number no label names")
            << QByteArray("dwcan_1:\n  baud_rate: !str 123\n") << "dwcan_1.baud_rate: Invalid option: 123"
            << "";
        // The limit is 65535, so 70000 fails. The refusal names the full path down to the nested
        // member.
        QTest::newRow("a prescaler beyond the form's limit")
            << QByteArray("dwcan_8:\n  fd_tq_timing:\n    brp_1: 70000\n")
            << "dwcan_8.fd_tq_timing.brp_1: 70000 is outside 0 to 65535"
            << "";
        QTest::newRow("a segment beyond the limit of a switch page's form")
            << QByteArray("dwcan_6:\n  tq_timing:\n    segment_2: 256\n")
            << "dwcan_6.tq_timing.segment_2: 256 is outside 0 to 255"
            << "";
        QTest::newRow("an offset beyond the form's limit")
            << QByteArray("iso15765_offset: -1564\n") << "iso15765_offset: -1564 is outside -1563 to 1563"
            << "";
        // The prescaler 70871 exceeds 65535 and is the member reported, although `segment_1` is
        // given first here.
        QTest::newRow("a TOVEN 3 file with timings the TOVEN 2 cannot hold")
            << toven3_file(zar::test_support::object(
                   {{"segment_1", zar::test_support::u(483)}, {"brp_1", zar::test_support::u(70871)}}))
            << "dwcan_1.tq_timing.brp_1: 70871 is outside 0 to 65535"
            << "";
        // Passing true keeps the flag in the file. The network enables are too wide in this file
        // as well, but only the first misfit found is reported, and that is the flag.
        QTest::newRow("a TOVEN 3 file with a flag the TOVEN 2 holds as a number")
            << toven3_file(std::nullopt, true)
            << "enable_performance_blast_test: expected an unsigned number, found false"
            << "";
        // The same file without the flag gets as far as `net_enables_1`, where 536870949 is over
        // the limit of 65535.
        QTest::newRow("a TOVEN 3 file with network enables wider than the TOVEN 2's")
            << toven3_file() << "net_enables_1: 536870949 is outside 0 to 65535"
            << "";
        // A truncated key is treated like any unknown key: the rest of the file is taken and the
        // fragment is named in the warning.
        QTest::newRow("a file cut in its last key")
            << cut_toven2_file() << ""
            << "Imported bad.yml without the settings this device does not have: time_sync.slave_netwo.";
        QTest::newRow("a fitting file") << QByteArray("dwcan_1:\n  baud_rate: !str 250000\n") << ""
                                        << "";
    }

    void an_import_is_checked_against_the_device()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        QFETCH(QString, left_out);
        // Created before the bench so that it also outlives it and is in place for the import's
        // warnings.
        event_log log;
        file_bench bench;
        const value before = bench.shown.tree();
        // A copy, since `block()` returns a reference and comparing that with itself would prove
        // nothing.
        const std::vector<std::uint8_t> block = bench.block();
        bench.import_from(bench.write("bad.yml", text));
        // Holds for accepted files too: an import fills the page, and the device is written only
        // when the settings are applied.
        QCOMPARE(bench.block(), block);
        const QString shown = bench.dialogs.seen.back().text;
        // One dialog is the file dialog alone, two include the error box. The last dialog's text
        // is printed on failure, so an unexpected refusal shows its reason.
        QVERIFY2(bench.dialogs.seen.size() == (refusal.isEmpty() ? 1 : 2), qPrintable(shown));
        // The warning list has to be empty for refused files as well, so a refusal must not also
        // log that settings were left out.
        QCOMPARE(log.at(event_level::warning), left_out.isEmpty() ? QStringList() : QStringList{left_out});
        if (refusal.isEmpty()) {
            QCOMPARE(toast_texts(), QStringList({"Imported device settings for Orvix TOVEN 2"}));
            return;
        }
        QCOMPARE(bench.dialogs.seen.size(), 2);
        QCOMPARE(bench.dialogs.seen[1].text, value_heading + refusal);
        QVERIFY(bench.shown.tree() == before);
        QVERIFY(toast_texts().isEmpty());
    }

    // Three kinds of failure are told apart by their headings: text that is no YAML mapping,
    // values that do not fit their fields, and a sound mapping that has nothing for this device.
    void a_file_that_does_not_fit_changes_nothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The error box's first line.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("reason");
        const QString yaml = yaml_heading;
        const QString unfit = value_heading;
        QTest::newRow("top-level list") << QByteArray("- dwcan_1\n- lin_1\n") << yaml
                                        << "top level: expected a mapping";
        QTest::newRow("scalar") << QByteArray("dwcan_1\n") << yaml << "top level: expected a mapping";
        QTest::newRow("empty") << QByteArray() << yaml << "top level: expected a mapping";
        QTest::newRow("bad indentation") << QByteArray("dwcan_1:\n  baud_rate: x\n mode: y\n") << yaml
                                         << "line 3, column 2: end of map not found";
        QTest::newRow("object for a scalar")
            << QByteArray("dwcan_1: {tdc: {a: 1}}\n") << unfit << "dwcan_1.tdc: expected a scalar, found a mapping";
        QTest::newRow("scalar for an object") << QByteArray("dwcan_1: 5\n") << unfit << "dwcan_1: expected a mapping";
        QTest::newRow("short list") << QByteArray("kline_1: {init_table: [{time_ms: 1}]}\n") << unfit
                                    << "kline_1.init_table: expected a list of 16 elements, found 1";
        QTest::newRow("-1 for unsigned") << QByteArray("dwcan_1: {tdc: -1}\n") << unfit
                                         << "dwcan_1.tdc: expected an unsigned number, found -1";
        QTest::newRow("a number no label names")
            << QByteArray("dwcan_1: {baud_rate: 500001}\n") << unfit << "dwcan_1.baud_rate: Invalid option: 500001";
        // Unlike the empty file above, "{}" is a valid mapping, so it passes the YAML check and
        // fails only because no setting is left to import.
        QTest::newRow("an empty mapping") << QByteArray("{}\n") << "Failed to import settings\n"
                                          << "the file holds no settings of this device";
        QTest::newRow("no shared key") << QByteArray("sfp_profile: {speed: fast}\nlanes: 4\n")
                                       << "Failed to import settings\n"
                                       << "the file holds no settings of this device";
    }

    void a_file_that_does_not_fit_changes_nothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, heading);
        QFETCH(QString, reason);
        file_bench bench;
        const value before = bench.shown.tree();
        bench.import_from(bench.write("bad.yml", text));
        QCOMPARE(bench.dialogs.seen.size(), 2);
        QCOMPARE(bench.dialogs.seen[1].kind, QString("critical"));
        QCOMPARE(bench.dialogs.seen[1].title, QString("Error"));
        // The heading is checked by itself first, so that a wrong one fails with the full text
        // printed. The rest after the heading must then equal the reason exactly.
        QVERIFY2(bench.dialogs.seen[1].text.startsWith(heading), qPrintable(bench.dialogs.seen[1].text));
        QCOMPARE(bench.dialogs.seen[1].text.mid(heading.size()), reason);
        QVERIFY(bench.shown.tree() == before);
        QVERIFY(toast_texts().isEmpty());
    }

    void a_number_is_judged_by_its_field_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("kept");
        for (const number_case& c : number_cases) {
            QTest::newRow(c.name) << QString(c.field) << QString(c.step) << QString(c.earlier) << QString(c.row)
                                  << QString(c.later) << QString(c.refusal) << QString(c.kept);
        }
    }

    void a_number_is_judged_by_its_field()
    {
        QFETCH(QString, field);
        QFETCH(QString, step);
        QFETCH(QString, earlier);
        QFETCH(QString, row);
        QFETCH(QString, later);
        QFETCH(QString, refusal);
        QFETCH(QString, kept);
        file_bench bench;
        if (step == "read") {
            // Reads the device's block again, so the tree holds the kinds that the serializer
            // gives it.
            QVERIFY(bench.shown.root->settings->refresh());
        } else if (step == "edit") {
            QLineEdit* edit = row_edit(bench.shown, row);
            QVERIFY(edit != nullptr);
            edit->clear();
            edit->setText(earlier);
        } else {
            bench.import_from(bench.write("earlier.yml", one_field_file(field, earlier)));
            // Makes sure that the earlier file was really taken; otherwise the second import would
            // run from the wrong starting state.
            QCOMPARE(bench.dialogs.seen.size(), 1);
        }
        // The first step opens no dialog for "read" and "edit" and one for "import", so the later
        // checks count from here. With 4 imported first and then 6e0, the count goes from 1 to 2
        // and the field ends as "unsigned 6".
        const int dialogs_before = static_cast<int>(bench.dialogs.seen.size());
        // Taken after the first step, so a refusal must keep the edited or imported number and not
        // fall back to the device's.
        const value before = bench.shown.tree();
        bench.import_from(bench.write("later.yml", one_field_file(field, later)));
        if (refusal.isEmpty()) {
            QCOMPARE(static_cast<int>(bench.dialogs.seen.size()), dialogs_before + 1);
            QCOMPARE(kind_and_value(field_of(bench.shown.tree(), field)), kept);
            return;
        }
        // Two more dialogs: the file dialog of the second import and its error box.
        QCOMPARE(static_cast<int>(bench.dialogs.seen.size()), dialogs_before + 2);
        QCOMPARE(bench.dialogs.seen.back().text, value_heading + refusal);
        QVERIFY(bench.shown.tree() == before);
    }

    void an_exported_file_is_taken_back_whatever_came_between()
    {
        file_bench bench;
        // The read tree with the imported offset, every kind as the read gave it.
        value exported = bench.shown.tree();
        // The explicit type stores the number as the signed kind, which is what the offset's field
        // holds.
        exported.at("iso15765_offset") = std::int64_t{-5};
        bench.import_from(bench.write("negative.yml", "iso15765_offset: -5\n"));
        QVERIFY(bench.shown.tree() == exported);
        const QString path = bench.folder.filePath("exported.yml");
        bench.export_to(path);
        // Changes one signed, one unsigned and one bool field at once, so that taking the exported
        // file back has to restore each kind.
        bench.import_from(
            bench.write("other.yml", "iso15765_offset: 3\ndwcan_1: {tdc: 4}\nenable_network_on_boot: 1\n"));
        bench.import_from(path);
        // Three imports and one export, each with its file dialog only. A refusal at any step
        // would add a fifth entry.
        QCOMPARE(bench.dialogs.seen.size(), 4);
        QVERIFY(bench.shown.tree() == exported);
    }

    // The message quotes a number as it was written, such as -1e30 or 0x100, and not as it was
    // parsed. Text that is not read as a number appears in quotes instead.
    void a_number_its_field_cannot_hold_is_refused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char* name, const QString& field, const char* number, const char* refusal) {
            QTest::newRow(name) << one_field_file(field, number) << QString(refusal);
        };
        row("a byte a form limits", "dwcan_1.tdc", "300", "dwcan_1.tdc: 300 is outside 0 to 255");
        row("a byte no form shows", "dwcan_1.auto_baud", "300", "dwcan_1.auto_baud: 300 is outside 0 to 255");
        row("a byte of the top level", "enable_performance_blast_test", "300",
            "enable_performance_blast_test: 300 is outside 0 to 255");
        // 4294967296 is 2^32, one more than a 32-bit field can hold; cut to 32 bits it would
        // become 0 and seem to fit.
        row("past 32 bits", "pwr_man_timeout", "4294967296", "pwr_man_timeout: 4294967296 is outside 0 to 4294967295");
        row("past the limit of a converted field", "ain_threshold", "99999",
            "ain_threshold: 99999 is outside 0 to 100");
        row("a spacing the list lacks", "kline_1.rx_message_spacing", "0",
            "kline_1.rx_message_spacing: 0 is outside 1 to 255");
        // Converted to a signed 64-bit number this would become -1, which lies within -1563 to
        // 1563. The range check therefore has to look at the unsigned number before any
        // conversion.
        row("2^64 - 1 into a signed field", "iso15765_offset", "18446744073709551615",
            "iso15765_offset: 18446744073709551615 is outside -1563 to 1563");
        row("2^63 into a signed field", "iso15765_offset", "9223372036854775808",
            "iso15765_offset: 9223372036854775808 is outside -1563 to 1563");
        // Far below the smallest 64-bit integer, so it must be compared as a real; converting it
        // to an integer first would be undefined.
        row("-1e30 into a signed field", "iso15765_offset", "-1e30", "iso15765_offset: -1e30 is outside -1563 to 1563");
        row("infinity into a signed field", "iso15765_offset", ".inf",
            "iso15765_offset: .inf is outside -1563 to 1563");
        row("infinity into an unsigned field", "dwcan_1.tdc", ".inf", "dwcan_1.tdc: .inf is outside 0 to 255");
        // Values the page's fields would not take either.
        row("an IP address group past 255", "ethernet_2.ip", "300.1.1.1",
            "ethernet_2.ip: '300.1.1.1' is not an IPv4 address of four numbers from 0 to 255");
        row("an IP address of three groups", "ethernet_2.gateway", "1.2.3",
            "ethernet_2.gateway: '1.2.3' is not an IPv4 address of four numbers from 0 to 255");
        // The first group does not fit into 32 bits, so it must be refused without relying on an
        // overflowing conversion.
        row("an IP address group of many digits", "ethernet_2.net_mask", "99999999999.0.0.1",
            "ethernet_2.net_mask: '99999999999.0.0.1' is not an IPv4 address of four numbers from 0 to 255");
        row("a fraction into a 32-bit field", "pwr_man_timeout", "1.5",
            "pwr_man_timeout: expected a whole number, found 1.5");
        // The number is both a fraction and past 255. The fraction is what gets reported, so
        // wholeness is judged before the range.
        row("a fraction past a byte", "dwcan_1.tdc", "256.5", "dwcan_1.tdc: expected a whole number, found 256.5");
        row("a number other than 0 and 1 into a flag", "dwcan_1.flags.disable_retransmission", "2",
            "dwcan_1.flags.disable_retransmission: expected a bool, found 2");
        row("a real into a flag", "dwcan_1.flags.disable_retransmission", "1e30",
            "dwcan_1.flags.disable_retransmission: expected a bool, found 1e30");
        row("NaN into a flag", "dwcan_1.flags.disable_retransmission", ".nan",
            "dwcan_1.flags.disable_retransmission: expected a bool, found .nan");
        // These three spellings are not read as numbers, so they are refused as text of the wrong
        // kind. A hexadecimal number is read as one: 0x100 is 256 and fails on the range instead.
        row("binary digits", "dwcan_1.tdc", "0b101", "dwcan_1.tdc: expected an unsigned number, found '0b101'");
        row("octal digits", "dwcan_1.tdc", "0o17", "dwcan_1.tdc: expected an unsigned number, found '0o17'");
        row("grouped digits", "dwcan_1.tdc", "1_000", "dwcan_1.tdc: expected an unsigned number, found '1_000'");
        // The inner quotes are part of the YAML, so the field gets a text with two leading spaces,
        // which is not trimmed into the number 5.
        row("a quoted number with spaces", "iso15765_offset", "'  5'",
            "iso15765_offset: expected a signed number, found '  5'");
        row("one below the smallest 64-bit number", "iso15765_offset", "-9223372036854775809",
            "iso15765_offset: -9223372036854775809 is outside -1563 to 1563");
        row("a hexadecimal number past a byte", "dwcan_1.tdc", "0x100", "dwcan_1.tdc: 0x100 is outside 0 to 255");
        // All 16 rows carry the same number, and the first one, at index 0, is the one named. The
        // largest accepted time is 65534.
        QTest::newRow("a step time the table cannot show")
            << init_table_file("{time_ms: 65535}") << "kline_1.init_table[0].time_ms: 65535 is outside 0 to 65534";
    }

    // No page is shown before the import: the check knows every form's limits without its widgets.
    void a_number_its_field_cannot_hold_is_refused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        file_bench bench(nullptr);
        const value before = bench.shown.tree();
        bench.import_from(bench.write("past.yml", text));
        QCOMPARE(bench.dialogs.seen.size(), 2);
        QCOMPARE(bench.dialogs.seen[1].text, value_heading + refusal);
        QVERIFY(bench.shown.tree() == before);
    }

    void a_number_the_device_holds_blocks_no_import()
    {
        file_bench bench(nullptr);
        // The device holds an offset beyond the form's limits.
        bench.shown.tree().at("iso15765_offset") = std::int64_t{-32640};
        // Applying writes the changed tree to the device and the refresh reads it back, so from
        // here on the number is one that the device itself holds.
        QVERIFY(bench.shown.root->settings->apply(false));
        QVERIFY(bench.shown.root->settings->refresh());
        // Only `tdc` changes. The offset that is already out of range is not in the file and must
        // not get the import refused.
        bench.import_from(bench.write("tdc.yml", "dwcan_1: {tdc: 4}\n"));
        const QString path = bench.folder.filePath("exported.yml");
        bench.export_to(path);
        bench.import_from(path);
        // One export and two imports without an error box, although the exported file contains the
        // offset of -32640.
        QCOMPARE(bench.dialogs.seen.size(), 3);
        QCOMPARE(bench.shown.tree().at("dwcan_1").at("tdc"), value(std::uint64_t{4}));
        QCOMPARE(bench.shown.tree().at("iso15765_offset"), value(std::int64_t{-32640}));
        // A change of that field is judged.
        bench.import_from(bench.write("offset.yml", "iso15765_offset: -32641\n"));
        QCOMPARE(bench.dialogs.seen.back().text, value_heading + "iso15765_offset: -32641 is outside -1563 to 1563");
    }

    // The page's tree may hold another number by then: the check asks what the device holds.
    void the_devices_own_export_is_taken_after_a_change()
    {
        file_bench bench(nullptr);
        // Beyond the form's limit of 100.
        bench.shown.tree().at("ain_threshold") = std::uint64_t{300};
        QVERIFY(bench.shown.root->settings->apply(false));
        QVERIFY(bench.shown.root->settings->refresh());
        const QString path = bench.folder.filePath("exported.yml");
        bench.export_to(path);
        // Puts 50 into the tree but does not apply it, so the device still holds 300 when its own
        // export is imported next.
        bench.import_from(bench.write("changed.yml", "ain_threshold: 50\n"));
        QCOMPARE(bench.shown.tree().at("ain_threshold"), value(std::uint64_t{50}));
        bench.import_from(path);
        // 300 is over the limit of 100 and differs from the tree's 50, yet it is taken because it
        // equals what the device holds.
        QVERIFY2(bench.dialogs.seen.size() == 3, qPrintable(bench.dialogs.seen.back().text));
        QCOMPARE(bench.shown.tree().at("ain_threshold"), value(std::uint64_t{300}));
        // Another number beyond the limit is still refused.
        bench.import_from(bench.write("beyond.yml", "ain_threshold: 301\n"));
        QCOMPARE(bench.dialogs.seen.back().text, value_heading + "ain_threshold: 301 is outside 0 to 100");
    }

    // As the device's own export writes it, as a bare number or as a quoted one.
    void a_rate_takes_its_label_as_a_number()
    {
        file_bench bench(nullptr);
        QStringList fields;
        collect_rate_fields(bench.shown.tree(), QString(), fields);
        // Guards the collector: if a network's rates were no longer found, the loop below would
        // skip them and still pass. The filter matches substrings, so "dwcan_8.fd" stands for the
        // rate fields whose path contains it.
        for (const char* network : {"dwcan_1.", "dwcan_8.fd", "swcan_1.", "lsftcan_1.", "lin_1.", "kline_1."})
            QVERIFY2(!fields.filter(network).isEmpty(), network);
        for (const QString& field : fields) {
            // Copied out before the imports, which write to the same field in the tree.
            const std::string label = field_of(bench.shown.tree(), field).get_string();
            // A label of 500000 is tried as the bare number 500000 and as the text '500000', and
            // both must end as the string label.
            for (const QString& written : {QString::fromStdString(label), "'" + QString::fromStdString(label) + "'"}) {
                // The bench is shared by all the fields, so its dialogs pile up and each import is
                // counted from its own start.
                const qsizetype seen = bench.dialogs.seen.size();
                bench.import_from(bench.write("label.yml", one_field_file(field, written)));
                QVERIFY2(bench.dialogs.seen.size() == seen + 1, qPrintable(bench.dialogs.seen.back().text));
                QCOMPARE(field_of(bench.shown.tree(), field), value(std::string(label)));
            }
            // No list of rates here has a label 123, so it is refused under the field's own path.
            // The refusal changes nothing, and the next field starts from a clean tree.
            bench.import_from(bench.write("other.yml", one_field_file(field, "123")));
            QCOMPARE(bench.dialogs.seen.back().text, value_heading + field + ": Invalid option: 123");
        }
    }

    void a_number_for_a_label_reaches_the_page()
    {
        file_bench bench;
        // The rate is written without the string tag that an export gives it, and must still be
        // stored as the label "250000" and not as a number.
        bench.import_from(bench.write("rate.yml", "dwcan_1: {baud_rate: 250000}\n"));
        QCOMPARE(bench.dialogs.seen.size(), 1);
        QCOMPARE(bench.shown.tree().at("dwcan_1").at("baud_rate"), value("250000"));
        QCOMPARE(bench.rate()->currentText(), QString("250000"));
    }

    // "N/A" leaves the stored number: the page shows the label the device holds.
    void an_option_left_as_stored_shows_the_devices_label()
    {
        file_bench bench;
        // The page is moved away from the device's 500000 first, to show that the import brings
        // back the device's label and not the edited one.
        bench.rate()->setCurrentText("125000");
        bench.import_from(bench.write("na.yml", "dwcan_1: {baud_rate: 'N/A'}\n"));
        QCOMPARE(bench.dialogs.seen.size(), 1);
        QCOMPARE(bench.shown.tree().at("dwcan_1").at("baud_rate"), value("500000"));
        QCOMPARE(bench.rate()->currentText(), QString("500000"));
        // Applying after the import must write back the same bytes, which shows that the stored
        // rate was left as it was.
        const std::vector<std::uint8_t> block = bench.block();
        QVERIFY(bench.shown.root->settings->apply(false));
        QCOMPARE(bench.block(), block);
    }

    void rows_given_in_part_keep_their_other_members_data()
    {
        QTest::addColumn<QByteArray>("text");
        // True when the file sets `k` in each row, so the expected table needs the same change.
        // Empty rows must leave the table as it was.
        QTest::addColumn<bool>("k_given");
        QTest::newRow("one member of each row") << init_table_file("{k: 1}") << true;
        QTest::newRow("empty rows") << init_table_file("{}") << false;
    }

    void rows_given_in_part_keep_their_other_members()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, k_given);
        file_bench bench(nullptr);
        value expected = bench.shown.tree().at("kline_1").at("init_table");
        // Remembers where the first row lives, so that the test can tell a merge in place from a
        // table that was replaced by a new one.
        const value* first_row = &bench.shown.tree().at("kline_1").at("init_table").get_array()[0];
        for (value& row : expected.get_array()) {
            // Each row must have more members than the file gives, or the test would not show that
            // the others are kept.
            QCOMPARE(row.get_object().size(), std::size_t{3});
            if (k_given)
                row.at("k") = std::uint64_t{1};
        }
        bench.import_from(bench.write("rows.yml", text));
        QCOMPARE(bench.dialogs.seen.size(), 1);
        const value& rows = bench.shown.tree().at("kline_1").at("init_table");
        QCOMPARE(as_yaml(rows), as_yaml(expected));
        // The page's pointers into the rows stay valid.
        QCOMPARE(&rows.get_array()[0], first_row);
    }

    void cancelled_dialogs_do_nothing()
    {
        file_bench bench;
        const value before = bench.shown.tree();
        // Calls the functions directly, because the bench's helpers would queue a path. With no
        // file name queued, the scripted dialog answers as if it had been cancelled.
        zar::zel::export_settings(&bench.window, bench.window, *bench.shown.device, bench.shown.tree());
        zar::zel::import_settings(&bench.window, bench.window, *bench.shown.device, *bench.shown.root->settings,
                                  bench.shown.tree(), *bench.shown.root);
        // One file dialog for each call and no error box: cancelling is not treated as a failure.
        QCOMPARE(bench.dialogs.seen.size(), 2);
        QVERIFY(bench.shown.tree() == before);
        QVERIFY(toast_texts().isEmpty());
    }

    void a_failed_export_keeps_the_target_and_says_why()
    {
        struct failing_target {
            QString name;
            QString reason;
        };
        // The first target lies in a folder that does not exist. The second is the name of an
        // existing directory, which a file must not replace.
        const failing_target targets[] = {
            {"missing/settings.yml", "No such file or directory"},
            {"taken", "Filename refers to a directory"},
        };
        for (const failing_target& t : targets) {
            // Each target gets a new log and a new temporary folder, so the second pass does not
            // see the first one's error or files.
            event_log log;
            file_bench bench;
            // Creating a folder inside "taken" makes it a directory that is not empty, so the
            // check below can show that its contents survived.
            QVERIFY(QDir().mkpath(bench.folder.filePath("taken/inside")));
            const QString target = bench.folder.filePath(t.name);
            bench.export_to(target);
            QVERIFY(QDir(bench.folder.filePath("taken/inside")).exists());
            // The export must not create the absent parent folder on its way to failing.
            QVERIFY(!QDir(bench.folder.filePath("missing")).exists());
            QCOMPARE(log.at(event_level::error),
                     QStringList{"Failed to export settings to " + target + ": " + t.reason + "."});
            QVERIFY(toast_texts().isEmpty());
        }
    }
};

// The class is declared with Q_OBJECT in a source file, so its generated meta-object code has to
// be included at the end, after the class is complete. Without it the program does not link.
ZAR_QTEST(settings_files_test)
#include "settings_files_test.moc"
