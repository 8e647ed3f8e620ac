/*
 * Builds the storage disk page and runs its reads, configuration writes and formats. Each action
 * hands copies of what it needs to run_off_gui and gets the answer in a callback tied to context_,
 * which clears busy_ and updates the widgets. details_ is the state they share: show_details fills
 * it from a good read, collect writes the user's choices into it, and the workers get copies.
 * busy_ turns a new action away while a call is under way. After a verified update, or the read
 * that follows a format, sync_settings copies the choices into the settings value.
 */
#include "app/storage/disk_formatter.hpp"

#include "app/application/application.hpp"
#include "app/application/log_event.hpp"
#include "app/devices/run_off_gui.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/pages/settings_page.hpp"
#include "app/progress/progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "app/storage/disk_lines.hpp"
#include "app/storage/format_worker.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/fonts.hpp"
#include "core/device/components/disk_formatter.hpp"
#include "core/device/device.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <algorithm>
#include <thread>
#include <utility>

namespace zar::zel {
namespace {

const QString config_warning =
    "You are about to change the disk configuration of your device without formatting. Incorrectly forcing the disk "
    "configuration may cause existing disk data to become inaccessible.\n\nAre you sure you want to proceed?";
const QString format_warning = "You are about to format the disk. Formatting will erase all data stored on the disk. "
                               "\n\nAre you sure you want to proceed?";

// When ok is false, details may hold no more than the values the read started from.
struct details_reading {
    bool ok = false;
    core::disk_details details;
};

// When the update was not sent, no read back is tried and check keeps its failed default.
struct config_result {
    bool sent = false;
    details_reading check;
};

QFont details_font(const QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// The component fills in a copy of start, so a field it leaves alone keeps its earlier value. No
// page state is used, which lets this run on a worker thread.
details_reading read_details(core::disk_formatter* component, core::disk_details start)
{
    details_reading reading{false, std::move(start)};
    reading.ok = component->details(reading.details);
    return reading;
}

// The dialog has the same title for errors and warnings; the level goes to the log only.
void report(QWidget* parent, const QString& text, core::event_level level)
{
    log_event(text, level);
    dialogs().critical(parent, "Error", text);
}

} // namespace

// context_ is a bare QObject that dies with this formatter. It is the receiver for the workers'
// answers, and confirmed() and formatted() watch it to notice that the formatter is gone.
disk_formatter::disk_formatter(core::disk_formatter* component, core::value* disk_value, disk_timing times)
    : group_settings("Storage Disk", value_type::none, nullptr), component_(component), disk_value_(disk_value),
      times_(std::move(times)), context_(std::make_unique<QObject>())
{}

disk_formatter::~disk_formatter()
{
    // A running format stops at its next report; its worker keeps what it uses alive.
    if (job_)
        job_->keep_going = false;
    // The window deletes itself on close, and the QPointer is null from then on, so a window the
    // user has closed is not touched again.
    if (window_)
        window_->close();
}

// The grid comes first because the connections and the first read use its widgets. The page is
// returned while that read may still be running, so it starts with its controls disabled.
QWidget* disk_formatter::init_ui(QWidget* parent)
{
    auto* page = new settings_page(this, parent);
    margined_page::section* slot = page->add_section();
    box_ = new QGroupBox("Storage Disk", slot);
    box_->setFont(title_font());
    build_grid(component_->disk_count());
    slot->set_form(box_);
    QObject::connect(refresh_button_, &QPushButton::clicked, refresh_button_, [this] { refresh_details(); });
    QObject::connect(format_button_, &QPushButton::clicked, format_button_, [this] { format_disk(); });
    QObject::connect(update_button_, &QPushButton::clicked, update_button_, [this] { update_config(); });
    refresh_details();
    return page;
}

void disk_formatter::build_grid(std::size_t disks)
{
    const int n = static_cast<int>(disks);
    auto* grid = new QGridLayout(box_);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(2);
    auto* heading = new QLabel("Disk Details", box_);
    heading->setMaximumHeight(16);
    heading->setFont(details_font(heading));
    grid->addWidget(heading, 0, 0, 1, 2);
    details_view_ = new QListView(box_);
    details_view_->setFont(details_font(details_view_));
    details_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_model_ = new QStringListModel(details_view_);
    details_view_->setModel(details_model_);
    // With two disks the layout is in row 1, the disks in rows 2 and 3, Full Format in row 4 and
    // the buttons in rows 5 to 7. The list starts in row 1 and spans n + 6 = 8 rows, one more than
    // the controls take.
    grid->addWidget(details_view_, 1, 0, n + 6, 2);
    layout_combo_ = new combo_box(box_);
    layout_combo_->addItems({"Spanned", "RAID0"});
    grid->addWidget(layout_combo_, 1, 2);
    for (int i = 0; i < n; ++i) {
        auto* disk_box = new QCheckBox("Disk " + QString::number(i + 1), box_);
        disk_boxes_.push_back(disk_box);
        grid->addWidget(disk_box, i + 2, 2);
    }
    full_format_box_ = new QCheckBox("Full Format", box_);
    grid->addWidget(full_format_box_, n + 2, 2);
    refresh_button_ = new QPushButton("Refresh Details", box_);
    grid->addWidget(refresh_button_, n + 3, 2);
    update_button_ = new QPushButton("Update Config", box_);
    grid->addWidget(update_button_, n + 4, 2);
    format_button_ = new QPushButton("Format Disk", box_);
    grid->addWidget(format_button_, n + 5, 2);
    for (QWidget* w : box_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != heading)
            w->setFont(default_font());
    }
    // The loop above has also given the list the default font, so its own font is set once more.
    details_view_->setFont(details_font(details_view_));
}

void disk_formatter::refresh_details()
{
    read_then({});
}

// A call made while busy is dropped, not queued, and its `then` is never run. Otherwise `then`
// runs after a failed read as well, so it must cope with details_ still holding the last good
// values.
void disk_formatter::read_then(std::function<void()> then)
{
    if (busy_)
        return;
    set_busy(true);
    // The worker gets the component pointer and a copy of details_, so it does not read the page's
    // members from its own thread.
    run_off_gui(
        context_.get(), [component = component_, start = details_] { return read_details(component, start); },
        [this, then = std::move(then)](const details_reading& reading) {
            set_busy(false);
            show_details(reading.ok, reading.details);
            if (then)
                then();
        });
}

// A failed read leaves details_ alone, puts an error line in the list and turns the controls off;
// if they are off already, the list stays as it is. A good read turns them on when at least one
// disk is present.
void disk_formatter::show_details(bool ok, const core::disk_details& read)
{
    if (!ok) {
        if (controls_enabled_) {
            details_model_->setStringList({"Error: Failed to retrieve disk details."});
            set_controls_enabled(false);
        }
        return;
    }
    details_ = read;
    details_model_->setStringList(disk_lines(details_));
    for (std::size_t i = 0; i < disk_boxes_.size(); ++i) {
        // The boxes were counted when the page was built, while the disks come from this read, so
        // the check also guards the index. The box of an absent disk keeps its mark.
        if (disk_usable(i))
            disk_boxes_[i]->setChecked(details_.disks[i].enabled);
    }
    layout_combo_->setCurrentIndex(details_.layout == 0 ? 0 : 1);
    const bool any_present =
        std::any_of(details_.disks.begin(), details_.disks.end(), [](const auto& disk) { return disk.present; });
    set_controls_enabled(any_present);
}

// Moves the user's choices into details_, where they stay until the next good read, even if the
// action that follows fails. The shorter of the two lists sets the bound, as boxes and disks are
// counted separately.
void disk_formatter::collect()
{
    details_.layout = layout_combo_->currentIndex() == 0 ? 0 : 1;
    details_.full_format = full_format_box_->isChecked() ? 1 : 0;
    for (std::size_t i = 0; i < std::min(disk_boxes_.size(), details_.disks.size()); ++i)
        details_.disks[i].enabled = disk_boxes_[i]->isChecked();
}

// Events run while the dialog waits, so this formatter may be destroyed before the answer comes.
// The guard is a local and is tested after the dialog returns; on false, callers must return
// without touching a member.
bool disk_formatter::confirmed(const QString& warning)
{
    const QPointer<QObject> alive(context_.get());
    return confirm_continue(box_->window(), warning) && alive;
}

void disk_formatter::update_config()
{
    if (busy_ || !confirmed(config_warning))
        return;
    collect();
    set_busy(true);
    run_off_gui(
        context_.get(),
        [component = component_, sent_details = details_, pause = times_.verify_pause] {
            config_result result;
            result.sent = component->update_config(sent_details);
            if (!result.sent)
                return result;
            // Sleeping here holds up the worker thread, not the GUI.
            std::this_thread::sleep_for(pause);
            result.check = read_details(component, sent_details);
            return result;
        },
        [this](const config_result& result) {
            set_busy(false);
            config_updated(result.sent, result.check.ok, result.check.details);
        });
}

// Only a configuration that was read back is shown and copied to the settings. A failed send or a
// failed check just reports and leaves the settings value as it was.
void disk_formatter::config_updated(bool sent, bool verified, const core::disk_details& read)
{
    if (!sent) {
        report(box_->window(), "Error: Failed to update disk config", core::event_level::error);
        return;
    }
    if (!verified) {
        report(box_->window(), "Warning: Config update sent, but failed to verify. Try Refresh Details.",
               core::event_level::warning);
        return;
    }
    show_details(true, read);
    sync_settings();
}

// Replaces the whole disk value with a new object of three fields. Bit i of disk_enables stands
// for disk i + 1, so disks 1 and 3 give binary 101, which is 5. A checked disk counts only if it
// is present and the controls were enabled by the last read. Without a value to write, a device or
// its settings component, nothing changes.
void disk_formatter::sync_settings()
{
    if (disk_value_ == nullptr || component_->device == nullptr ||
        component_->device->component(core::component_type::settings) == nullptr)
        return;
    std::uint64_t enables = 0;
    for (std::size_t i = 0; i < disk_boxes_.size(); ++i) {
        if (disk_boxes_[i]->isChecked() && controls_enabled_ && disk_usable(i))
            enables |= std::uint64_t{1} << i;
    }
    core::value::object_type disk;
    disk.emplace("disk_layout", core::value(std::uint64_t{details_.layout}));
    disk.emplace("disk_format", core::value(std::uint64_t{1}));
    disk.emplace("disk_enables", core::value(enables));
    *disk_value_ = core::value(std::move(disk));
}

// Judges details_, not the check boxes, so collect must run first. The loop ends at the first disk
// at fault, and disks that are not enabled are passed over.
QString disk_formatter::precheck() const
{
    for (std::size_t i = 0; i < details_.disks.size(); ++i) {
        const auto& disk = details_.disks[i];
        if (!disk.enabled)
            continue;
        const QString number = QString::number(i + 1);
        if (!disk.present)
            return QString("Error: Cannot format - Disk %1 is not present").arg(number);
        if (disk.sectors == 0)
            return QString("Error: Cannot format - Disk %1 has zero sectors (corrupt or uninitialized). Please check "
                           "the disk.")
                .arg(number);
    }
    return QString();
}

void disk_formatter::format_disk()
{
    if (busy_ || !confirmed(format_warning))
        return;
    collect();
    if (const QString error = precheck(); !error.isEmpty()) {
        report(box_->window(), error, core::event_level::error);
        return;
    }
    // The job is shared by this page, the window's handlers and the worker, so it lasts until the
    // last of them lets go.
    job_ = std::make_shared<format_job>();
    job_->component = component_;
    job_->details = details_;
    job_->now = times_.now;
    job_->settle_pause = times_.settle_pause;
    // The worker may be the last to release the job. deleteLater then leaves the deletion of the
    // relay to the thread the relay lives in.
    job_->relay = std::shared_ptr<format_relay>(new format_relay, [](format_relay* r) { r->deleteLater(); });
    // The window is connected to the relay before the worker starts, so the first status already
    // has a receiver.
    open_window(job_);
    set_busy(true);
    run_off_gui(
        context_.get(), [job = job_] { return run_format(*job); },
        [this](const format_outcome& outcome) { formatted(outcome.error, outcome.refresh); });
}

// The cancel button and closing the window both clear keep_going, which the worker looks at during
// its next report. Their handlers hold the job and not this page, so they stay valid when the page
// goes first.
void disk_formatter::open_window(const std::shared_ptr<format_job>& job)
{
    window_ = new progress_window("Formatting disks");
    window_->setWindowTitle("Disk Formatter");
    window_->setWindowFlags(window_->windowFlags() | Qt::WindowStaysOnTopHint);
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    if (const main_window* owner = application::instance().main_window())
        window_->setWindowIcon(owner->windowIcon());
    window_->add_cancel_button([job] { job->keep_going = false; });
    QObject::connect(window_, &progress_window::about_to_close, window_, [job] { job->keep_going = false; });
    QObject::connect(job->relay.get(), &format_relay::status, window_, &progress_window::update_status);
    window_->show();
}

// Closing the window clears keep_going once more, which has no effect now that the format has
// ended. When refresh is false no read follows, and the settings value stays as it was.
void disk_formatter::formatted(const QString& error, bool refresh)
{
    job_.reset();
    if (window_)
        window_->close();
    set_busy(false);
    // This formatter may be destroyed while the error dialog is open, so the guard is tested
    // before its members are used again.
    const QPointer<QObject> alive(context_.get());
    if (!error.isEmpty())
        dialogs().critical(box_->window(), "Error", error);
    if (refresh && alive)
        read_then([this] { sync_settings(); });
}

void disk_formatter::set_controls_enabled(bool on)
{
    controls_enabled_ = on;
    apply_enabled();
}

// busy_ is kept apart from controls_enabled_, so the end of a call brings back the state that the
// last read decided on.
void disk_formatter::set_busy(bool on)
{
    busy_ = on;
    apply_enabled();
}

// The order matters: the first loop sets every direct child alike, and the lines after it override
// that. Boxes of absent disks stay off, and Refresh depends on busy_ alone, so the user can try
// again after a failed read has disabled the rest.
void disk_formatter::apply_enabled()
{
    const bool controls = controls_enabled_ && !busy_;
    for (QWidget* w : box_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(controls);
    for (std::size_t i = 0; i < disk_boxes_.size(); ++i)
        disk_boxes_[i]->setEnabled(controls && disk_usable(i));
    refresh_button_->setEnabled(!busy_);
}

// An index past the disks read counts as unusable.
bool disk_formatter::disk_usable(std::size_t i) const
{
    return i < details_.disks.size() && details_.disks[i].present;
}

} // namespace zar::zel
