/*
 * Shows the firmware of a device next to a chosen package and starts flashes of the device or its
 * accessories. A version change loads the package, redraws the chip table from the last known
 * answer and asks the device again off the GUI thread; device_read stores the new answer and
 * redraws. The table, the variant list and the flash itself take their firmware from flash_source,
 * so they agree on one source. Dialogs can outlast the page, so code that goes on after one first
 * checks that the page still exists.
 */
#include "app/pages/firmware/fw_page.hpp"

#include "app/application/application.hpp"
#include "app/devices/run_off_gui.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/firmware/firmware_import.hpp"
#include "app/pages/firmware/radio_images.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/device/components/accessory_flasher.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/components/software_variant_selector.hpp"
#include "core/firmware/fw_bin.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/firmware/fw_extract.hpp"
#include "core/paths/read_file.hpp"
#include "core/settings/settings_code.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace zar::zel {
namespace {

constexpr const char* accessory_group_title = "Accessory Firmware Flasher";
constexpr const char* accessory_version_text = "Current Device Accessory Firmware Version: ";
constexpr const char* firmware_filter = "Firmware files (*.bin);;All files (*)";
constexpr const char* no_firmware_text =
    "No compatible firmware present. Open the firmware manager to download or import compatible firmware.";
// The firmware tool's own chip, which the page never offers.
constexpr const char* linux_flash = "Linux Flash";

QLabel* fw_page_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(label_font(false));
    return label;
}

// The group boxes carry the title font, which Qt passes down to child widgets, so each control
// inside them needs a font of its own. Returns the widget to let creation and styling share one
// expression.
template <typename Widget>
Widget* with_default_font(Widget* widget)
{
    widget->setFont(default_font());
    return widget;
}

// An accessory that reports no version (a switch, or one that did not answer) says so.
QString accessory_version_shown(const std::string& version)
{
    return version.empty() ? QString("unknown") : QString::fromStdString(version);
}

QString version_text(const core::fw_version& version)
{
    return QString::fromStdString(version.to_string());
}

// A row widget of the accessory group: a label, then `widgets` side by side.
QWidget* fw_page_row(const QString& label, std::initializer_list<QWidget*> widgets)
{
    // Starts without a parent and gets one when the caller adds it to a grid. The widgets were
    // created as children of the group; adding them to this layout moves them into the row.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(fw_page_label(label, row));
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    return row;
}

void open_fw_manager_of_program()
{
    if (main_window* window = application::instance().main_window())
        window->open_fw_manager();
}

// A flash replaces the device's link under anything else that talks to it.
bool flash_running(const QWidget& page)
{
    // A page that is not inside a main window counts as not flashing.
    const auto* window = qobject_cast<const main_window*>(page.window());
    return window != nullptr && window->fw_loader()->flash_running();
}

// Why the accessory image at `file` cannot be flashed, or empty once `image` holds it.
QString read_accessory_image(const QString& file, std::vector<std::uint8_t>& image)
{
    if (file.isEmpty())
        return "Choose the accessory firmware file to flash.";
    const std::filesystem::path path(file.toStdString());
    const QString named = "The accessory firmware file " + file;
    std::error_code error;
    // Each step runs only while no system error has occurred. An error from the existence or file
    // type check falls through to the last line, which adds its message, so a path that cannot be
    // examined is not reported as missing. A failed read without a system error gives the same
    // sentence with no reason.
    try {
        if (!std::filesystem::exists(path, error) && !error)
            return named + " does not exist.";
        if (!error && !std::filesystem::is_regular_file(path, error) && !error)
            return named + " is not a regular file.";
        if (!error && core::read_file(path, image))
            return {};
    } catch (const std::filesystem::filesystem_error& e) {
        error = e.code();
    }
    return named + " could not be read" + (error ? ": " + QString::fromStdString(error.message()) : QString()) + ".";
}

} // namespace

// The variant selector may be absent, and its uses are guarded by a null check on it or on
// variant_combo_. locked_ is decided once here: a page built while a firmware bin is loaded stays
// in the reduced form, without import or manager buttons, for its whole life.
fw_page::fw_page(core::device* device, QWidget* parent)
    : margined_page("Firmware", parent), device_(device),
      updater_(static_cast<core::software_updater*>(device->component(core::component_type::software_updater))),
      variant_selector_(static_cast<core::software_variant_selector*>(
          device->component(core::component_type::software_variant_selector))),
      locked_(application::instance().has_fw_bin())
{
    build_firmware_group();
    build_accessory_group();
}

void fw_page::build_firmware_group()
{
    auto* group = new QGroupBox("Firmware");
    group->setFont(title_font());
    firmware_grid_ = new QGridLayout(group);
    version_combo_ = with_default_font(new combo_box(group));
    chip_table_ = new QTableWidget(group);
    chip_table_->setFont(label_font(false));
    chip_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chip_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    chip_table_->verticalHeader()->hide();
    flash_button_ = with_default_font(new QPushButton("Flash firmware", group));
    flash_button_->setEnabled(false);
    firmware_grid_->addWidget(fw_page_label("Currently selected: ", group), 0, 0);
    firmware_grid_->addWidget(version_combo_, 0, 1);
    if (variant_selector_ != nullptr) {
        variant_combo_ = with_default_font(new combo_box(group));
        // package_ is not loaded yet, so on a model whose variants depend on the firmware this
        // first fill can only draw on a locked bin. refresh_variant_combo fills the list again
        // after each version change.
        for (const auto& [name, value] : variant_selector_->variants()) {
            if (variant_available(value))
                variant_combo_->addItem(QString::fromStdString(name));
        }
        firmware_grid_->addWidget(fw_page_label("Firmware Variant: ", group), 0, 2);
        firmware_grid_->addWidget(variant_combo_, 0, 3);
    }
    firmware_grid_->addWidget(chip_table_, 1, 0, 3, 5);
    // Row 4 lies directly below the table, which spans rows 1 to 3. When locked there is no
    // manager button, so the flash button takes its column.
    firmware_grid_->addWidget(flash_button_, 4, locked_ ? 0 : 1);
    connect(version_combo_, &QComboBox::currentIndexChanged, this, &fw_page::version_changed);
    connect(flash_button_, &QPushButton::clicked, this, &fw_page::launch_fw_window);
    if (!locked_) {
        import_button_ = with_default_font(new QPushButton("Import Firmware", group));
        manager_button_ = with_default_font(new QPushButton("Manage firmware", group));
        firmware_grid_->addWidget(import_button_, 0, 4);
        firmware_grid_->addWidget(manager_button_, 4, 0);
        connect(manager_button_, &QPushButton::clicked, this, &open_fw_manager_of_program);
        connect(import_button_, &QPushButton::clicked, this, &fw_page::import_firmware);
    }
    // Connected after the list was filled, so building the page does not run variant_chosen and
    // select a variant on the device.
    if (variant_combo_ != nullptr)
        connect(variant_combo_, &QComboBox::currentTextChanged, this, &fw_page::variant_chosen);
    add_section()->set_form(group);
}

void fw_page::build_accessory_group()
{
    auto* flasher = static_cast<core::accessory_flasher*>(device_->component(core::component_type::accessory_flasher));
    // Without a flasher, accessories or permission for users to flash them, the group is not built
    // at all. refresh_fw_info tests accessory_combo_ for that case before it asks for a version.
    if (flasher == nullptr || !flasher->has_accessories() || !flasher->user_flashable())
        return;
    accessory_flasher_ = flasher;
    auto* group = new QGroupBox(accessory_group_title);
    group->setFont(title_font());
    auto* grid = new QGridLayout(group);
    accessory_version_ = fw_page_label(accessory_version_text, group);
    accessory_file_ = with_default_font(new QLineEdit(group));
    browse_button_ = with_default_font(new QPushButton("Browse", group));
    accessory_combo_ = with_default_font(new combo_box(group));
    accessory_flash_button_ = with_default_font(new QPushButton("Flash", group));
    // In the order of their ids, not of the map's hashing.
    const auto& accessories = flasher->accessories();
    for (const auto& [id, info] :
         std::map<std::uint32_t, core::accessory_flasher::accessory_info>(accessories.begin(), accessories.end()))
        accessory_combo_->addItem(QString::fromUtf8(info.name));
    grid->addWidget(accessory_version_, 0, 0, 1, 2);
    grid->addWidget(fw_page_row("File: ", {accessory_file_, browse_button_}), 1, 0, 1, 5);
    grid->addWidget(fw_page_row("Select Accessory: ", {accessory_combo_, accessory_flash_button_}), 2, 0, 1, 5);
    connect(accessory_flash_button_, &QPushButton::clicked, this, &fw_page::flash_accessory);
    connect(browse_button_, &QPushButton::clicked, this, &fw_page::browse_accessory_fw);
    // Filling the combo came first, so its initial choice asks nothing here; refresh_fw_info
    // requests that version.
    connect(accessory_combo_, &QComboBox::currentIndexChanged, this, &fw_page::refresh_accessory_version);
    add_section()->set_form(group);
}

void fw_page::load()
{
    // Lets the next answer from the device set the variant list to the running variant. Unlike
    // refresh_fw_info, this path does not carry over the version chosen so far.
    sync_wanted_ = true;
    fill_versions(version_entries(), QString());
}

void fw_page::refresh()
{
    refresh_fw_info();
    // Asked from the event loop, not from inside the navigation's choice of this page: a detach
    // inside the box deletes the view that chose it.
    if (version_combo_->count() == 0 && !locked_)
        QMetaObject::invokeMethod(this, &fw_page::offer_fw_manager, Qt::QueuedConnection);
}

void fw_page::offer_fw_manager()
{
    // An import may have filled the list since the question was due.
    if (version_combo_->count() != 0)
        return;
    // The box runs its own event loop, in which the page can be deleted; the pointer turns null
    // then and the manager is not opened.
    const QPointer<fw_page> alive(this);
    if (dialogs().offer(this, "No Firmware Available", no_firmware_text, "Open Firmware Manager") && alive)
        open_fw_manager_of_program();
}

QStringList fw_page::version_entries() const
{
    application& app = application::instance();
    // A lock leaves exactly one choice, the version of the loaded bin. Otherwise the local
    // versions are filtered by the device's firmware key, so the list is empty when no local
    // version covers this device.
    if (locked_)
        return {version_text(app.fw_bin()->version())};
    QStringList entries;
    for (const auto& [version, keys] : app.fw_dist_repo()->local_versions()) {
        if (keys.contains(device_->firmware_key()))
            entries.append(version_text(version));
    }
    return entries;
}

void fw_page::refresh_fw_info()
{
    // The variant list is set twice: at the end of this method from the last known answer, and
    // once more when the read started by fill_versions returns. The flag asks for that second time
    // and must be set before the read starts.
    sync_wanted_ = true;
    fill_versions(version_entries(), version_combo_->currentText());
    if (accessory_combo_ != nullptr)
        refresh_accessory_version();
    sync_variant_combo();
}

void fw_page::fill_versions(const QStringList& entries, const QString& wanted)
{
    {
        // One load of the chosen package instead of one per step of the fill.
        const QSignalBlocker blocker(version_combo_);
        version_combo_->clear();
        version_combo_->addItems(entries);
        const int kept = version_combo_->findText(wanted);
        // Keeps the wanted version if it is still listed, else takes the first entry, or -1 for an
        // empty list. With three entries and the second wanted the index is 1; once that entry is
        // gone it is 0.
        version_combo_->setCurrentIndex(kept >= 0 ? kept : (entries.isEmpty() ? -1 : 0));
    }
    // Called by hand because the blocked combo sent no signal. It runs even when the choice stayed
    // the same, so the package is loaded afresh.
    version_changed();
}

void fw_page::version_changed()
{
    // The table comes first because it loads package_, which decides the variants on offer in the
    // second step.
    refresh_fw_table();
    refresh_variant_combo();
}

void fw_page::refresh_fw_table()
{
    load_chosen_package();
    refresh_rows();
}

void fw_page::refresh_rows()
{
    // The old answer is drawn before the device is asked, so the table is not left waiting for the
    // read. The order matters for the button too: fill_rows may enable it, and read_device then
    // disables it while the read is out.
    fill_rows();
    read_device();
}

void fw_page::load_chosen_package()
{
    // With nothing chosen there is nothing to flash. Under a lock the method stops without
    // loading, since flash_source falls back to the locked bin when package_ is empty. Text that
    // does not parse as a version leaves the earlier package in place.
    if (version_combo_->currentIndex() < 0) {
        package_.reset();
        return;
    }
    if (locked_)
        return;
    const QString text = version_combo_->currentText();
    core::fw_version version;
    if (!version.parse(text.toStdString()))
        return;
    auto loaded = std::make_shared<core::fw_extract>(
        application::instance().fw_dist_repo()->get_extract(device_->firmware_key(), version));
    // The new package replaces the old one only once it proved valid. A flash that already
    // received the old one keeps it alive through its own shared pointer.
    if (loaded->valid()) {
        package_ = std::move(loaded);
        return;
    }
    // Told once the page's refresh has ended: the box must not run inside the combo's change, whose
    // page a detach inside the box deletes.
    QMetaObject::invokeMethod(
        this,
        [text] { application::instance().create_error_dialog("Failed to get firmware extract for version " + text); },
        Qt::QueuedConnection);
    // Puts the list back at once, while the error box waits for the event loop.
    show_kept_package();
}

void fw_page::show_kept_package()
{
    // Returns the combo to the version still loaded: with 1.2 loaded and a failed switch to 1.3,
    // it shows 1.2 again. If that version is no longer listed, the package is dropped and nothing
    // is selected, so the combo never names a version other than the loaded one.
    const int kept = package_ ? version_combo_->findText(version_text(package_->version())) : -1;
    if (kept < 0)
        package_.reset();
    // Without the blocker, setting the index would run version_changed and load the package again.
    const QSignalBlocker blocker(version_combo_);
    version_combo_->setCurrentIndex(kept);
}

void fw_page::read_device()
{
    // A closed device answers nothing, and a flashing one is read again once its pages are rebuilt:
    // the rows stay as they were.
    if (flash_running(*this) || !device_->is_open())
        return;
    // One read at a time. Requests made meanwhile only set a flag, and device_read starts a single
    // further read for all of them.
    if (reading_) {
        read_again_ = true;
        return;
    }
    reading_ = true;
    // The rows show the answer before this one: the device may have changed since.
    flash_button_->setEnabled(false);
    // The worker gets copies of the component pointers and fills a separate answer, so it touches
    // no member of the page. The members change only in device_read.
    run_off_gui(
        this,
        [updater = updater_, selector = variant_selector_] {
            device_firmware answer;
            answer.components = updater->component_versions();
            if (selector != nullptr)
                answer.running_variant = selector->current();
            return answer;
        },
        [this](const device_firmware& answer) { device_read(answer); });
}

void fw_page::device_read(const device_firmware& answer)
{
    // Cleared before fill_rows, which keeps the flash button disabled as long as a read is marked
    // as running.
    reading_ = false;
    known_ = answer;
    fill_rows();
    // Taking the flag and clearing it in one step limits the sync to one answer per request. Later
    // answers, such as the one after a user's own choice of variant, do not move the list.
    if (std::exchange(sync_wanted_, false))
        sync_variant_combo();
    if (std::exchange(read_again_, false))
        read_device();
}

void fw_page::fill_rows()
{
    // The pointers refer into known_.components, so known_ must not be replaced while this method
    // runs.
    std::vector<const core::component_info*> rows;
    for (const core::component_info& component : known_.components) {
        if (component.name != linux_flash)
            rows.push_back(&component);
    }
    // Clearing also removes the header texts, which is why they are set again on every fill.
    chip_table_->clear();
    chip_table_->setRowCount(static_cast<int>(rows.size()));
    chip_table_->setColumnCount(3);
    chip_table_->setHorizontalHeaderLabels({"Chip", "Current", "Selected"});
    bool flashable = false;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QString current = QString::fromStdString(core::component_info::version_string(*rows[row]));
        const QString selected = selected_version(*rows[row]);
        // One chip with a version in the chosen source is enough to allow a flash; chips without
        // one show an empty cell.
        flashable = flashable || !selected.isEmpty();
        const QString texts[] = {QString::fromStdString(rows[row]->name), current, selected};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Colours all three cells of a row whose versions differ, including a chip for which
            // the source holds nothing. The comparison is on the displayed text, so both sides
            // must be formatted alike.
            if (current != selected)
                item->setForeground(QBrush(Qt::red, Qt::SolidPattern));
            chip_table_->setItem(row, column, item);
        }
    }
    flash_button_->setEnabled(flashable && !reading_);
}

QString fw_page::selected_version(const core::component_info& component) const
{
    const std::shared_ptr<const core::fw_repo> source = flash_source();
    core::fw_version version;
    // An empty result means that there is no source or that the source has nothing for this chip;
    // fill_rows relies on that to decide whether a flash is possible.
    if (source == nullptr || !source->get_version(component.id, version))
        return QString();
    return QString::fromStdString(version.format(1));
}

std::shared_ptr<const core::fw_repo> fw_page::flash_source() const
{
    // A loaded package comes before the locked bin. The result is null when neither exists, and
    // callers must check for it. Holding the returned pointer keeps the firmware alive during use.
    if (package_ != nullptr)
        return package_;
    return locked_ ? application::instance().fw_bin_lock() : nullptr;
}

bool fw_page::variant_available(std::uint32_t value) const
{
    // Only this model ties its variants to the firmware. A variant counts there when radio_images
    // names an image for it and the current source contains that image; other models offer all
    // their variants.
    if (device_->model() != core::settings_codes::teskwbms)
        return true;
    // Under a lock the lock's radio images count.
    const std::shared_ptr<const core::fw_repo> source = flash_source();
    const auto image = radio_images().find(value);
    core::fw_version version;
    return source != nullptr && image != radio_images().end() && source->get_version(image->second, version);
}

void fw_page::refresh_variant_combo()
{
    if (variant_selector_ == nullptr || variant_combo_ == nullptr)
        return;
    variant_combo_->clear();
    for (const auto& [name, value] : variant_selector_->variants()) {
        if (variant_available(value))
            variant_combo_->addItem(QString::fromStdString(name));
    }
    // The last entry is a provisional choice, or -1 for an empty list. The sync below replaces it
    // with the running variant if the device has already reported one.
    variant_combo_->setCurrentIndex(variant_combo_->count() - 1);
    sync_variant_combo();
}

void fw_page::sync_variant_combo()
{
    // running_variant stays empty until a read has returned one, and the list is left alone until
    // then. Comparing the text first avoids setting a choice that is already shown.
    if (variant_combo_ == nullptr || !known_.running_variant)
        return;
    for (const auto& [name, value] : variant_selector_->variants()) {
        const QString text = QString::fromStdString(name);
        if (value == *known_.running_variant && variant_combo_->currentText() != text)
            variant_combo_->setCurrentText(text);
    }
}

void fw_page::variant_chosen(const QString& text)
{
    const auto& variants = variant_selector_->variants();
    // Text that names no variant, such as that of an emptied list, selects nothing but still
    // redraws the rows.
    if (const auto found = variants.find(text.toStdString()); found != variants.end()) {
        if (variant_available(found->second)) {
            variant_selector_->select(found->second);
        } else {
            // Availability changed since the list was made: the first variant still available.
            for (const auto& [name, value] : variants) {
                if (variant_available(value)) {
                    variant_selector_->select(value);
                    break;
                }
            }
        }
    }
    // Reads the device again after the selection so that the table does not keep showing the
    // answer from before it.
    refresh_rows();
}

void fw_page::launch_fw_window()
{
    std::shared_ptr<const core::fw_repo> source = flash_source();
    // Passes on shared ownership, so the firmware stays valid for the flash even if the page loads
    // another package or is deleted. Without a source the click does nothing.
    if (source != nullptr)
        application::instance().main_window()->flash_device(updater_, std::move(source));
}

void fw_page::import_firmware()
{
    // The device can go while a box is open, and its page with it.
    const QPointer<fw_page> alive(this);
    // Both the file dialog and the import can outlast the page, so the pointer is checked after
    // each before a member is used.
    const QStringList files = dialogs().open_file_names(this, "Import Firmware", QString(), firmware_filter);
    if (files.isEmpty() || !alive)
        return;
    const std::vector<imported_firmware> imported = import_firmware_files(this, files);
    if (imported.empty() || !alive)
        return;
    // The list must be filled before the new version can be chosen in it. The first imported file
    // that matches this device's key is selected; if none matches, the choice kept by the refresh
    // stands.
    refresh_fw_info();
    for (const imported_firmware& file : imported) {
        if (file.key == device_->firmware_key()) {
            version_combo_->setCurrentText(version_text(file.version));
            return;
        }
    }
}

// Finds an accessory by its displayed name; if two share a name, the first in the map's order
// wins. The pointer leads into the flasher's own map, so work that finishes later must copy the
// id, as refresh_accessory_version does. Null means no match.
const std::uint32_t* fw_page::accessory_id(const QString& name) const
{
    for (const auto& [id, info] : accessory_flasher_->accessories()) {
        if (QString::fromUtf8(info.name) == name)
            return &id;
    }
    return nullptr;
}

void fw_page::refresh_accessory_version()
{
    const std::uint32_t* id = accessory_id(accessory_combo_->currentText());
    if (id == nullptr || !device_->is_open())
        return;
    run_off_gui(
        this, [flasher = accessory_flasher_, id = *id] { return flasher->version(id); },
        [this, id = *id](const std::string& version) {
            // The answer for an accessory chosen before may come after the chosen one's.
            const std::uint32_t* chosen = accessory_id(accessory_combo_->currentText());
            // If the user switches from one accessory to another before the first answer arrives,
            // that answer carries the first id, no longer equals the chosen one and is dropped.
            if (chosen != nullptr && *chosen == id)
                accessory_version_->setText(accessory_version_text + accessory_version_shown(version));
        });
}

void fw_page::browse_accessory_fw()
{
    const QPointer<fw_page> alive(this);
    const QString chosen = dialogs().open_file_name(this, "Import Firmware", QString(), "All files (*)");
    // A cancelled dialog keeps the path entered before. The file is not opened until
    // flash_accessory reads the line, so a typed path works the same way.
    if (!chosen.isEmpty() && alive)
        accessory_file_->setText(chosen);
}

void fw_page::flash_accessory()
{
    const std::uint32_t* id = accessory_id(accessory_combo_->currentText());
    if (id == nullptr)
        return;
    std::vector<std::uint8_t> image;
    // The whole file is loaded before the flash starts, so a bad path ends in a warning with the
    // accessory untouched. The bytes are then moved to the main window, and the flash does not
    // depend on the file or the page keeping them.
    const QString problem = read_accessory_image(accessory_file_->text(), image);
    if (!problem.isEmpty()) {
        dialogs().warning(this, accessory_group_title, problem);
        return;
    }
    application::instance().main_window()->flash_accessory(accessory_flasher_, *id, std::move(image));
}

} // namespace zar::zel
