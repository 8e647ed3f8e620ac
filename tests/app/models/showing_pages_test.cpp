// Every model page the factory builds, shown section by section over its simulator's block and over
// blocks of all zeros and all ones, then read again: the settings come out byte for byte as they
// went in, and nothing is logged that the block itself does not cause. Over its simulator's block,
// every list of a stored setting shows one of its entries, and nothing a user can open shows blank.
// Over blocks of odd bytes, every number field shows the number the device holds, marked where it
// lies outside the field's range.
// A new model page joins with one line in `model_blocks` (tests/app/support).

#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/navigation/nav_list_model.hpp"
#include "app/navigation/nav_list_view.hpp"
#include "app/network_switches/selectable_network_switch.hpp"
#include "app/networks/kline_message_spacing.hpp"
#include "app/pages/page.hpp"
#include "app/shell/main_window.hpp"
#include "app/transfers/settings_transfers.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/number_range.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/model_blocks.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/support/eventually.hpp"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using zar::core::event_level;
using zar::test_support::event_log;
using zar::test_support::shown_settings;

namespace {

using bytes = std::vector<std::uint8_t>;
using zar::test_support::model_block;
using zar::test_support::model_blocks;

// One row per model, by its settings code.
void add_model_rows()
{
    QTest::addColumn<int>("code");
    for (const model_block& model : model_blocks())
        QTest::newRow(model.name) << model.code;
}

QStringList serious(const event_log& log)
{
    return log.at(event_level::warning) + log.at(event_level::error);
}

// The page rows of the navigation list, top to bottom.
QStringList pages_in_order(const zar::zel::page_viewer& viewer)
{
    const zar::zel::nav_list_model* model = viewer.nav()->list_model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (!model->data(index, zar::zel::nav_list_model::header_role).toBool())
            names << model->data(index, Qt::DisplayRole).toString();
    }
    return names;
}

// The block after the serializer alone has decoded and encoded it: what a page that changes
// nothing leaves. Some bytes have more than one reading (a flag byte 0xFF reads as true and is
// written as 1), so this is the block itself only where every byte is canonical.
bytes round_trip(zar::core::settings_code code, const bytes& block)
{
    zar::test_support::block_settings alone(code, block);
    bytes written = block;
    alone.serializer->set(alone.cache, written.data(), alone.size());
    return written;
}

struct walk_result {
    // The tree encoded into a copy of the block that was read, after the pages were shown and
    // after the settings were read again.
    bytes shown;
    bytes read_again;
    // Warnings and errors that decoding the block alone does not give.
    QStringList unexplained;
};

// The pages' own device reads (an SFP port's, after each refresh) run on the pool here. A window runs
// them as tasks that no transfer overlaps, so they end before the transfer reads the same component,
// and before the log is looked at.
void settle_pool_reads()
{
    do {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    } while (QThreadPool::globalInstance()->activeThreadCount() > 0);
}

// The model's pages over a device holding `block`, with a disk to show on the pages that have one.
std::unique_ptr<shown_settings> settings_over(zar::core::settings_code code, const bytes& block)
{
    auto device = zar::test_support::block_device(code, block);
    device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
        zar::core::disk_details{0, 0, {zar::test_support::ready_disk(zar::test_support::one_tb_sectors)}}));
    return std::make_unique<shown_settings>(std::move(device));
}

// Shows every page as a user clicking down the list would, and refreshes each.
void show_every_page(shown_settings& shown)
{
    for (const QString& name : pages_in_order(shown.viewer)) {
        shown.viewer.select(name);
        if (auto* shown_page = qobject_cast<zar::zel::page*>(shown.viewer.stack()->currentWidget()))
            shown_page->refresh();
    }
    settle_pool_reads();
}

// Shows every page over `block`, reads the settings again through the transfers, and encodes the
// tree. `tamper` may change the page first.
walk_result walk_every_page(zar::core::settings_code code, const bytes& block,
                            const std::function<void(shown_settings&)>& tamper = {})
{
    QStringList caused;
    {
        const event_log decoding;
        const zar::test_support::block_settings alone(code, block);
        caused = serious(decoding);
    }
    const event_log walking;
    const std::unique_ptr<shown_settings> made = settings_over(code, block);
    shown_settings& shown = *made;
    if (tamper)
        tamper(shown);
    show_every_page(shown);
    auto& settings = zar::test_support::block_settings_of(*shown.device);
    walk_result result{block, block, {}};
    const auto encode = [&](bytes& into) {
        if (!settings.serializer->set(shown.tree(), into.data(), settings.size()))
            result.unexplained << "the tree no longer encodes";
    };
    encode(result.shown);
    zar::zel::main_window window(nullptr, zar::test_support::without_devices());
    zar::zel::settings_transfers transfers(shown.device.get(), shown.root->settings, shown.root.get(), &window);
    transfers.start(zar::zel::settings_transfers::kind::read);
    const bool read = zar::test_support::eventually([&transfers] {
        QCoreApplication::processEvents();
        return !transfers.running();
    });
    if (!read || settings.reads != 1)
        result.unexplained << "the settings were not read again";
    settle_pool_reads();
    encode(result.read_again);
    for (const QString& line : serious(walking)) {
        if (!caused.contains(line))
            result.unexplained << line;
    }
    return result;
}

// Every value of the tree, by address.
void gather_values(const zar::core::value& node, std::set<const zar::core::value*>& into)
{
    into.insert(&node);
    if (node.is_object()) {
        for (const auto& member : node.get_object())
            gather_values(member.second, into);
    } else if (node.is_array()) {
        for (const zar::core::value& element : node.get_array())
            gather_values(element, into);
    }
}

// The lists at `node` and below that show a setting of the device's tree but no entry of theirs, each
// named by the ids down to it.
void gather_unchosen_lists(const zar::zel::generic_setting& node, const std::set<const zar::core::value*>& stored,
                           const QString& path, QStringList& into)
{
    const auto* list = qobject_cast<const QComboBox*>(node.widget);
    if (list != nullptr && stored.contains(node.value.get()) && list->currentIndex() < 0)
        into << path;
    for (const auto& child : node.children)
        gather_unchosen_lists(*child, stored, path + " / " + QString::fromStdString(child->id), into);
}

// The widgets of the settings nodes at `node` and below, each named by the ids down to it.
void gather_names(const zar::zel::generic_setting& node, const QString& path, QHash<const QWidget*, QString>& into)
{
    if (node.widget != nullptr)
        into.insert(node.widget, path);
    for (const auto& child : node.children)
        gather_names(*child, path + " / " + QString::fromStdString(child->id), into);
}

// The name of the nearest settings node that holds `widget`, or the page's.
QString name_of(const QWidget* widget, const QHash<const QWidget*, QString>& names, const QString& page)
{
    for (const QWidget* holder = widget; holder != nullptr; holder = holder->parentWidget()) {
        if (const auto found = names.find(holder); found != names.end())
            return found.value();
    }
    return page;
}

bool in_table(const QWidget* widget)
{
    for (const QWidget* holder = widget->parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        if (qobject_cast<const QTableWidget*>(holder) != nullptr)
            return true;
    }
    return false;
}

// A list with entries but none chosen and no prompt in its place.
bool blank_list(const QComboBox& list)
{
    return list.count() > 0 && list.currentIndex() < 0 && list.placeholderText().isEmpty();
}

// A cell that shows nothing: no text, no check mark and no widget, or a blank list.
bool blank_cell(const QTableWidget& table, int row, int column)
{
    if (const QWidget* cell = table.cellWidget(row, column)) {
        const auto* list = qobject_cast<const QComboBox*>(cell);
        return list != nullptr && blank_list(*list);
    }
    const QTableWidgetItem* item = table.item(row, column);
    return item == nullptr || (item->text().isEmpty() && !item->data(Qt::CheckStateRole).isValid());
}

// What a user finds blank on the page as it is shown now: blank lists and table cells that show
// nothing.
void gather_blanks(const QWidget& page, const QHash<const QWidget*, QString>& names, const QString& page_name,
                   QStringList& into)
{
    for (const QComboBox* list : page.findChildren<QComboBox*>()) {
        if (list->isVisibleTo(&page) && !in_table(list) && blank_list(*list))
            into << name_of(list, names, page_name);
    }
    for (const QTableWidget* table : page.findChildren<QTableWidget*>()) {
        if (!table->isVisibleTo(&page))
            continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (!blank_cell(*table, row, column))
                    continue;
                const QTableWidgetItem* first = table->item(row, 0);
                const QTableWidgetItem* header = table->horizontalHeaderItem(column);
                into << QString("%1 / %2 / %3")
                            .arg(name_of(table, names, page_name), first != nullptr ? first->text() : QString(),
                                 header != nullptr ? header->text() : QString::number(column));
            }
        }
    }
}

// Goes down the list as a user looking at everything would: shows each page, opens every block
// it folds, and turns to every tab, gathering the blanks of each view.
QStringList blanks_on_every_page(shown_settings& shown, const QString& model)
{
    QHash<const QWidget*, QString> names;
    QStringList blanks;
    for (const QString& name : pages_in_order(shown.viewer)) {
        shown.viewer.select(name);
        QWidget* page = shown.viewer.stack()->currentWidget();
        for (zar::zel::collapsible_section* block : page->findChildren<zar::zel::collapsible_section*>()) {
            if (!block->is_expanded())
                block->toggle_button()->click();
        }
        settle_pool_reads();
        names.clear();
        gather_names(*shown.root, model, names);
        gather_blanks(*page, names, model + " / " + name, blanks);
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                gather_blanks(*page, names, model + " / " + name, blanks);
            }
        }
    }
    blanks.removeDuplicates();
    return blanks;
}

// The number fields at `node` and below (a field whose form limits its own number) that do not show
// the number they hold, or are marked outside their range where they are not or the reverse.
void gather_misshown_numbers(const zar::zel::generic_setting& node, const QString& path, QStringList& into)
{
    const zar::core::value* stored = node.value.get();
    for (const zar::zel::field_limit& limit : node.limits()) {
        if (limit.field != stored || !limit.member.empty() || node.widget == nullptr ||
            !(stored->is_integer() || stored->is_unsigned()))
            continue;
        const QLineEdit* edit = zar::test_support::line_edit_of(node.widget);
        if (edit == nullptr)
            continue;
        const QWidget* spin = qobject_cast<const QAbstractSpinBox*>(edit->parentWidget());
        const QWidget* field = spin != nullptr ? spin : edit;
        const QString held = QString::fromStdString(*zar::core::number_text(*stored));
        const auto outside = zar::core::outside_range(*stored, limit.range);
        const bool marked = field->property("outside_range").toBool();
        if (edit->text() != held || marked != outside.has_value() ||
            (outside && field->toolTip() != QString::fromStdString(*outside))) {
            into << QString("%1: holds %2, shows %3%4").arg(path, held, edit->text(), marked ? ", marked" : "");
        }
    }
    for (const auto& child : node.children)
        gather_misshown_numbers(*child, path + " / " + QString::fromStdString(child->id), into);
}

QString first_difference(const bytes& expected, const bytes& actual)
{
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] != actual[i])
            return QString("byte %1: %2 became %3").arg(i).arg(expected[i]).arg(actual[i]);
    }
    return expected.size() == actual.size() ? QString() : QString("the size changed");
}

} // namespace

Q_DECLARE_METATYPE(bytes)

class showing_pages_test : public QObject {
    Q_OBJECT

private slots:
    void showing_every_page_changes_no_setting_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bytes>("block");
        for (const model_block& model : model_blocks()) {
            const bytes factory = model.factory_block();
            QTest::addRow("%s factory block", model.name) << model.code << factory;
            QTest::addRow("%s all zeros", model.name) << model.code << bytes(factory.size(), 0x00);
            QTest::addRow("%s all ones", model.name) << model.code << bytes(factory.size(), 0xFF);
        }
    }

    void showing_every_page_changes_no_setting()
    {
        QFETCH(int, code);
        QFETCH(bytes, block);
        const bytes unchanged = round_trip(code, block);
        const walk_result walked = walk_every_page(code, block);
        QVERIFY2(walked.unexplained.isEmpty(), qPrintable(walked.unexplained.join('\n')));
        QVERIFY2(walked.shown == unchanged, qPrintable(first_difference(unchanged, walked.shown)));
        QVERIFY2(walked.read_again == unchanged, qPrintable(first_difference(unchanged, walked.read_again)));
    }

    // A user's first look at a fresh device finds an entry chosen in every list of a stored setting.
    void every_stored_list_shows_an_entry_on_a_fresh_device_data() { add_model_rows(); }

    void every_stored_list_shows_an_entry_on_a_fresh_device()
    {
        QFETCH(int, code);
        const std::unique_ptr<shown_settings> shown =
            settings_over(code, zar::test_support::model_block_of(code).factory_block());
        show_every_page(*shown);
        std::set<const zar::core::value*> stored;
        gather_values(shown->tree(), stored);
        QStringList unchosen;
        gather_unchosen_lists(*shown->root, stored, zar::test_support::model_block_of(code).name, unchosen);
        QVERIFY2(unchosen.isEmpty(), qPrintable(unchosen.join('\n')));
    }

    // Also what the pages build only when asked (a folded block, a tab not in front) and what is not
    // a setting of its own (a table's cells, a list over a value the page keeps itself).
    void nothing_shows_blank_on_a_fresh_device_data() { add_model_rows(); }

    void nothing_shows_blank_on_a_fresh_device()
    {
        QFETCH(int, code);
        const std::unique_ptr<shown_settings> shown =
            settings_over(code, zar::test_support::model_block_of(code).factory_block());
        const QStringList blanks = blanks_on_every_page(*shown, zar::test_support::model_block_of(code).name);
        QVERIFY2(blanks.isEmpty(), qPrintable(blanks.join('\n')));
    }

    void every_number_field_shows_what_the_device_holds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bytes>("block");
        for (const model_block& model : model_blocks()) {
            const std::size_t size = model.factory_block().size();
            QTest::addRow("%s all ones", model.name) << model.code << bytes(size, 0xFF);
            QTest::addRow("%s all 0x80", model.name) << model.code << bytes(size, 0x80);
        }
    }

    void every_number_field_shows_what_the_device_holds()
    {
        QFETCH(int, code);
        QFETCH(bytes, block);
        const std::unique_ptr<shown_settings> shown = settings_over(code, block);
        show_every_page(*shown);
        QStringList misshown;
        gather_misshown_numbers(*shown->root, zar::test_support::model_block_of(code).name, misshown);
        QVERIFY2(misshown.isEmpty(), qPrintable(misshown.join('\n')));
    }

    void a_spacing_the_list_lacks_shows_marked_and_is_written_as_held_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint64>("held");
        QTest::addColumn<QString>("shown_text");
        QTest::newRow("rx 0") << "rx_message_spacing"
                              << "Rx Inter Message Spacing (P2 min)" << quint64{0} << "0";
        QTest::newRow("byte 300") << "tx_byte_spacing"
                                  << "Tx Inter Byte Spacing (P4)" << quint64{300} << "150";
    }

    // On a K-line model's page, over its simulator's block with one spacing changed.
    void a_spacing_the_list_lacks_shows_marked_and_is_written_as_held()
    {
        QFETCH(QString, field);
        QFETCH(QString, id);
        QFETCH(quint64, held);
        QFETCH(QString, shown_text);
        const zar::core::settings_code code = zar::core::settings_codes::toven2;
        bytes block = zar::devsim::toven2_default_settings();
        {
            zar::test_support::block_settings alone(code, block);
            alone.cache.at("kline_1").at(field.toStdString()) = zar::core::value(std::uint64_t{held});
            QVERIFY(alone.serializer->set(alone.cache, block.data(), alone.size()));
        }
        const std::unique_ptr<shown_settings> shown = settings_over(code, block);
        show_every_page(*shown);
        auto* spacing = static_cast<zar::zel::kline_message_spacing*>(
            zar::test_support::find_setting(shown->root.get(), {"ISO9141/KeyWord 2000/K-Line 01", id.toStdString()}));
        QVERIFY(spacing != nullptr && spacing->list != nullptr);
        QCOMPARE(spacing->list->currentText(), shown_text);
        QVERIFY(spacing->list->property("outside_range").toBool());
        QVERIFY(spacing->list->toolTip().startsWith(shown_text + " is outside "));
        auto& settings = zar::test_support::block_settings_of(*shown->device);
        bytes encoded = block;
        QVERIFY(settings.serializer->set(shown->tree(), encoded.data(), settings.size()));
        QVERIFY2(encoded == block, qPrintable(first_difference(block, encoded)));

        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        window.set_transfer_buttons_enabled(true);
        zar::zel::settings_transfers transfers(shown->device.get(), shown->root->settings, shown->root.get(), &window);
        QVERIFY(transfers.start(zar::zel::settings_transfers::kind::write));
        QVERIFY(zar::test_support::eventually([&transfers] {
            QCoreApplication::processEvents();
            return !transfers.running();
        }));
        QVERIFY2(settings.block == block, qPrintable(first_difference(block, settings.block)));
        QCOMPARE(spacing->list->currentText(), shown_text);
    }

    // The walk catches a page that writes when it is shown, such as a switch page that made the
    // enable bits follow the stored switch.
    void the_factory_blocks_are_canonical_data() { add_model_rows(); }

    // So the walk over them is compared with the very bytes the simulator holds.
    void the_factory_blocks_are_canonical()
    {
        QFETCH(int, code);
        const bytes block = zar::test_support::model_block_of(code).factory_block();
        QVERIFY2(round_trip(code, block) == block, qPrintable(first_difference(block, round_trip(code, block))));
    }

    void a_page_that_writes_when_shown_is_caught()
    {
        const bytes block = zar::devsim::toven2_default_settings();
        const walk_result walked = walk_every_page(zar::core::settings_codes::toven2, block, [](shown_settings& shown) {
            auto* page = static_cast<zar::zel::selectable_network_switch*>(shown.root->find("Selectable Network"));
            zar::zel::net_enable_setting* dwcan_6 = page->containers[0]->network_enable;
            page->switch_list->add_listener([dwcan_6](const zar::core::value&) { dwcan_6->set(true); });
        });
        QVERIFY(walked.unexplained.isEmpty());
        QCOMPARE(first_difference(block, walked.shown), QString("byte 786: 0 became 1"));
    }
};

ZAR_QTEST(showing_pages_test)
#include "showing_pages_test.moc"
