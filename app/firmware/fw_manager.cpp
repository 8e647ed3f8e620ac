/*
 * Shows two tabs, each with a version list and check boxes for the devices that version serves,
 * and carries out downloads, deletions and imports. Picking a version or changing the tab ends in
 * selection_changed, which stores the version in chosen_ and rebuilds the boxes through
 * update_model. List fetches and downloads run on worker_; the worker changes widgets only through
 * post, and its last posted change clears busy_. While busy_ is set no second transfer starts: a
 * list fetch is noted in remote_wanted_, a download or deletion is refused.
 */
#include "app/firmware/fw_manager.hpp"

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/firmware/firmware_import.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/http/http_client.hpp"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace zar::zel {
namespace {

// Both indexes must match the order of the addTab calls in the constructor.
constexpr int remote_tab_index = 0;
constexpr int local_tab_index = 1;
constexpr int popup_lines = 16;
constexpr const char* firmware_filter = "Firmware files (*.bin);;All files (*)";

core::fw_dist_repo& repo()
{
    return *application::instance().fw_dist_repo();
}

bool no_version(const core::fw_version& version)
{
    // A default-constructed version stands for "none chosen" throughout; parsed_or_none gives the
    // same for text it cannot parse.
    return version == core::fw_version{};
}

QString entry_text(const core::fw_version& version)
{
    // The entry's text is the only record of its version in the combo box: parsed_or_none reads it
    // back, and the result is looked up in the version map, so the two must agree.
    return QString::fromStdString(version.to_string()) + (version.beta ? " (beta)" : "");
}

core::fw_version parsed_or_none(const QString& text)
{
    core::fw_version version;
    return version.parse(text.toStdString()) ? version : core::fw_version{};
}

QString failure_headline(core::fw_manifest_failure::kind what)
{
    using kind = core::fw_manifest_failure::kind;
    switch (what) {
    case kind::error_status:
        return "The firmware server answered with an error";
    case kind::moved:
        return "The firmware server answered that the firmware list has moved to another address";
    case kind::cut_short:
        return "The firmware server's answer was cut short";
    case kind::too_slow:
        return "The firmware server answered too slowly";
    case kind::malformed:
        return "The firmware server sent no readable firmware list";
    case kind::not_manifest:
        return "The firmware server answered with something other than a firmware list";
    case kind::unreachable:
    // Shares the last text with `unreachable`, but is not seen: take_remote_list hides the label
    // when there was no failure.
    case kind::none:
        break;
    }
    return "The firmware server could not be reached";
}

void set_all_checked(const QList<QCheckBox*>& boxes, bool checked)
{
    for (QCheckBox* box : boxes)
        box->setChecked(checked);
}

} // namespace

fw_manager::fw_manager(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabs_);
    auto* remote_page = new QWidget(tabs_);
    auto* local_page = new QWidget(tabs_);
    make_tab_panel(remote_, remote_page, "Download");
    progress_ = new QProgressBar(remote_page);
    progress_label_ = new QLabel(remote_page);
    // The scroll area made by make_tab_panel spans rows 2 to 11, so the progress bar, its label
    // and the failure text follow in rows 12, 13 and 14.
    remote_.grid->addWidget(progress_, 12, 0, 1, 6);
    remote_.grid->addWidget(progress_label_, 13, 0, 1, 6);
    progress_->hide();
    progress_label_->hide();
    remote_failure_ = new QLabel(remote_page);
    remote_failure_->setTextFormat(Qt::PlainText);
    remote_failure_->setWordWrap(true);
    remote_failure_->hide();
    remote_.grid->addWidget(remote_failure_, 14, 0, 1, 6);
    connect(remote_.action, &QPushButton::clicked, this, &fw_manager::download_selected);
    make_tab_panel(local_, local_page, "Delete");
    connect(local_.action, &QPushButton::clicked, this, &fw_manager::remove_selected);
    import_button_ = new QPushButton("Import", local_page);
    local_.grid->addWidget(import_button_, 3, 5);
    connect(import_button_, &QPushButton::clicked, this, &fw_manager::import_firmware);
    tabs_->addTab(remote_page, "Remote");
    tabs_->addTab(local_page, "Local");
    // Connected after both tabs are added, because adding the first one makes it current and would
    // already run tab_changed.
    connect(tabs_, &QTabWidget::currentChanged, this, &fw_manager::tab_changed);
    // Needs both panels and the failure label in place, as it fills the lists and starts the first
    // fetch from the server.
    refresh_selections();
    setFixedHeight(400);
    setFixedWidth(600);
    setWindowTitle("Firmware Manager");
}

fw_manager::~fw_manager()
{
    // A std::thread destroyed while joinable ends the program, so a worker that was ever started
    // is joined below, even when its work is long done.
    if (!worker_.joinable())
        return;
    // The transfer under way aborts at once instead of running on after the window has gone.
    core::http_client* http = application::instance().http_client();
    const bool cancel = busy_ && http != nullptr;
    if (cancel)
        http->set_cancelled(true);
    worker_.join();
    // Cleared only after the join, when the worker can no longer miss it; the client belongs to
    // the application, and its later transfers must not find it still cancelled.
    if (cancel)
        http->set_cancelled(false);
}

// The select-all handler keeps a reference to `panel`, so it must live as long as the page: pass
// only members such as remote_ and local_.
void fw_manager::make_tab_panel(tab_panel& panel, QWidget* page, const QString& action)
{
    panel.versions = new combo_box(page);
    panel.versions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    panel.versions->setMaxVisibleItems(popup_lines);
    panel.versions->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panel.select_all = new QCheckBox("Select all", page);
    panel.action = new QPushButton(action, page);
    panel.grid = new QGridLayout(page);
    panel.scroll = new QScrollArea(page);
    panel.scroll->setWidgetResizable(true);
    panel.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; the scroll area takes ownership in setWidget below.
    panel.list = new QWidget;
    panel.column = new QVBoxLayout(panel.list);
    panel.column->setAlignment(Qt::AlignTop);
    panel.column->setSpacing(2);
    panel.column->setContentsMargins(4, 4, 4, 4);
    panel.scroll->setWidget(panel.list);
    panel.grid->addWidget(panel.versions, 0, 0);
    panel.grid->addWidget(panel.select_all, 1, 0);
    panel.grid->addWidget(panel.scroll, 2, 0, 10, 5);
    panel.grid->addWidget(panel.action, 2, 5);
    // Qt 6.4 has no checkStateChanged.
    connect(panel.select_all, &QCheckBox::stateChanged, this,
            [&panel](int state) { set_all_checked(panel.boxes, state == Qt::Checked); });
    connect(panel.versions, &QComboBox::currentTextChanged, this, &fw_manager::selection_changed);
}

bool fw_manager::remote_tab() const
{
    return tabs_->currentIndex() == remote_tab_index;
}

void fw_manager::refresh_selections()
{
    // A copy, because selection_changed overwrites chosen_ while the lists are being refilled.
    const core::fw_version remembered = chosen_;
    fill_versions(local_, repo().local_versions(), true);
    show_remote_list(remembered);
    // The chosen version is always the one the current tab shows.
    if (!remote_tab())
        selection_changed(local_.versions->currentText());
    // The Remote tab shows the last known answer until this fetch brings a new one.
    fetch_remote_list();
}

void fw_manager::show_remote_list(const core::fw_version& remembered)
{
    // Filling sends no signal, so `remembered` may refer to chosen_ itself, as it does from
    // take_remote_list: chosen_ keeps its value until selection_changed below.
    fill_versions(remote_, remote_offered_, false);
    if (!remote_tab())
        return;
    if (!no_version(remembered))
        show_remote_version(remembered);
    selection_changed(remote_.versions->currentText());
}

void fw_manager::fetch_remote_list()
{
    // The client runs one transfer at a time: the list is asked for again once the work under way ends.
    if (busy_) {
        // Several requests during one piece of work collapse into this one flag, and so into one
        // fetch.
        remote_wanted_ = true;
        return;
    }
    remote_wanted_ = false;
    start_worker([this] {
        core::fw_manifest_failure failure;
        core::fw_version_map offered = repo().remote_versions(&failure);
        // Captured by value: the worker's locals are gone by the time the GUI thread may run this.
        post([this, offered, failure] {
            // Must come first: take_remote_list may fetch again, and with busy_ still set that
            // would only note the wish once more, with no work left to fulfil it.
            busy_ = false;
            take_remote_list(offered, failure);
        });
    });
}

void fw_manager::take_remote_list(const core::fw_version_map& offered, const core::fw_manifest_failure& failure)
{
    remote_offered_ = offered;
    remote_failure_->setText(QString("%1: %2\n%3")
                                 .arg(failure_headline(failure.what), QString::fromStdString(repo().base_address()),
                                      QString::fromStdString(failure.reason)));
    remote_failure_->setVisible(failure.what != core::fw_manifest_failure::kind::none);
    show_remote_list(chosen_);
    if (remote_wanted_)
        fetch_remote_list();
}

// Call on the GUI thread and only while busy_ is clear; `work` must post a last change that clears
// it, or no transfer can start again.
void fw_manager::start_worker(std::function<void()> work)
{
    busy_ = true;
    // The work before has posted its last change: it ends at once.
    if (worker_.joinable())
        worker_.join();
    // Assigning over a joinable thread would end the program, hence the join above even for
    // finished work.
    worker_ = std::thread(std::move(work));
}

void fw_manager::fill_versions(tab_panel& panel, const core::fw_version_map& versions, bool skip_program_root)
{
    // The Local list leaves this version out; the Remote list shows it when offered.
    const core::fw_version& program_root = repo().program_root_version();
    QStringList entries;
    for (const auto& [version, keys] : versions) {
        if (!skip_program_root || !(version == program_root))
            entries.append(entry_text(version));
    }
    // Clearing and refilling would otherwise fire selection_changed with passing entries and lose
    // the chosen version. The caller must bring chosen_ up to date afterwards.
    const QSignalBlocker blocker(panel.versions);
    panel.versions->clear();
    panel.versions->addItems(entries);
}

void fw_manager::show_remote_version(const core::fw_version& remembered)
{
    for (int i = 0; i < remote_.versions->count(); ++i) {
        // Compares parsed versions rather than text. When none matches, the combo box keeps the
        // entry it took on filling.
        if (parsed_or_none(remote_.versions->itemText(i)) == remembered) {
            const QSignalBlocker blocker(remote_.versions);
            remote_.versions->setCurrentIndex(i);
            return;
        }
    }
}

void fw_manager::tab_changed()
{
    // Each combo box keeps its own selection, so chosen_ has to be read anew from the tab now
    // shown.
    selection_changed((remote_tab() ? remote_ : local_).versions->currentText());
}

void fw_manager::selection_changed(const QString& text)
{
    chosen_ = parsed_or_none(text);
    if (remote_tab())
        update_remote_model();
    else
        update_local_model();
}

void fw_manager::update_remote_model()
{
    update_model(remote_, remote_tab_index, [this] { return remote_offered_; });
}

void fw_manager::update_local_model()
{
    update_model(local_, local_tab_index, [] { return repo().local_versions(); });
}

void fw_manager::update_model(tab_panel& panel, int tab, const std::function<core::fw_version_map()>& versions)
{
    for (QCheckBox* box : panel.boxes) {
        panel.column->removeWidget(box);
        delete box;
    }
    panel.boxes.clear();
    // The old boxes are gone by now, so a tab that is not current stays empty until tab_changed
    // rebuilds it. Returning here also spares the call to `versions`.
    if (tabs_->currentIndex() != tab || no_version(chosen_))
        return;
    const core::fw_version_map map = versions();
    const auto found = map.find(chosen_);
    if (found == map.end()) {
        // The version is no longer in the map, so nothing counts as chosen and no later action can
        // use it.
        chosen_ = {};
        return;
    }
    for (const std::string& key : found->second) {
        // Several devices can share a firmware key, and each gets its own box; a key that no
        // device has gets none.
        for (const auto& [code, info] : core::device_infos()) {
            if (key != info->key)
                continue;
            auto* box = new QCheckBox(QString::fromUtf8(info->name), panel.list);
            panel.column->addWidget(box);
            panel.boxes.append(box);
        }
    }
    // New boxes start unchecked, so they take over the state "Select all" already shows.
    set_all_checked(panel.boxes, panel.select_all->checkState() == Qt::Checked);
}

std::set<std::string> fw_manager::checked_keys(const tab_panel& panel) const
{
    // Boxes hold only device names, so the names are matched back to keys. A set, because two
    // checked devices with one key need a single download or deletion.
    std::set<std::string> keys;
    for (const QCheckBox* box : panel.boxes) {
        if (!box->isChecked())
            continue;
        for (const auto& [code, info] : core::device_infos()) {
            if (box->text() == QString::fromUtf8(info->name))
                keys.insert(info->key);
        }
    }
    return keys;
}

void fw_manager::download_selected()
{
    if (!remote_tab())
        return;
    const std::set<std::string> keys = checked_keys(remote_);
    if (keys.empty() || busy_)
        return;
    // Keeps the tab, version and boxes as they are during the run; the last change posted by
    // run_downloads enables them again.
    set_remote_controls_enabled(false);
    // The keys and version are copied, so the worker does not read chosen_, which belongs to the
    // GUI thread.
    start_worker([this, keys = std::vector<std::string>(keys.begin(), keys.end()), version = chosen_] {
        run_downloads(keys, version);
    });
}

void fw_manager::set_remote_controls_enabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{tabs_->tabBar(), remote_.action, remote_.select_all,
                                                            remote_.scroll, remote_.versions})
        control->setEnabled(enabled);
}

void fw_manager::post(std::function<void()> change)
{
    post_to(this, std::move(change));
}

void fw_manager::run_downloads(const std::vector<std::string>& keys, const core::fw_version& version)
{
    post([this] {
        // A range of 0 to 0 makes Qt show a busy bar while the sizes, and so the total, are still
        // unknown.
        progress_->setRange(0, 0);
        progress_->show();
        progress_label_->show();
    });
    download_all(repo(), keys, version);
    // Posted however download_all ends, since this alone clears busy_ and frees the controls after
    // a run.
    post([this] {
        // Cleared before refresh_selections, whose fetch would otherwise only be put off.
        busy_ = false;
        progress_->hide();
        progress_label_->hide();
        set_remote_controls_enabled(true);
        refresh_selections();
    });
}

void fw_manager::download_all(core::fw_dist_repo& repo, const std::vector<std::string>& keys,
                              const core::fw_version& version)
{
    // All sizes are asked for first, so that the bar can run once over the whole set; if one
    // cannot be had, nothing is downloaded.
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const std::string& key : keys) {
        std::uint64_t length = 0;
        if (!repo.remote_size(key.c_str(), version, length))
            return;
        sizes.push_back(length);
        total += length;
    }
    post([this] { progress_->setRange(0, 100); });
    std::uint64_t done = 0;
    // No percentage equals -1, so the first one is posted even when it is 0.
    int shown = -1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        post([this, text = "Downloading firmware for " + QString::fromStdString(keys[i])] {
            progress_label_->setText(text);
        });
        const bool ok = repo.download(keys[i].c_str(), version, [&](std::uint64_t now, std::uint64_t) {
            // Without a total there is no share to show, and the division below would be by zero.
            if (total == 0)
                return;
            // Counts the finished files too: with sizes 300 and 100, 50 bytes into the second give
            // (300 + 50) / 400, shown as 87.
            const int percent = static_cast<int>(static_cast<double>(done + now) / static_cast<double>(total) * 100);
            // The bar is told only what it would show differently.
            if (std::exchange(shown, percent) != percent)
                post([this, percent] { progress_->setValue(percent); });
        });
        // A failed file ends the run; those downloaded before it are not undone.
        if (!ok)
            return;
        done += sizes[i];
    }
}

void fw_manager::remove_selected()
{
    if (remote_tab() || busy_)
        return;
    for (const std::string& key : checked_keys(local_))
        repo().remove_version(key.c_str(), chosen_);
    // Follows the whole loop, because it can change chosen_, the version being deleted.
    refresh_selections();
    update_local_model();
    update_remote_model();
}

void fw_manager::import_firmware()
{
    const QStringList files = dialogs().open_file_names(this, "Import Firmware", QString(), firmware_filter);
    // A cancelled dialog gives an empty list, and an import that copied nothing leaves the lists
    // as they are, so neither asks the server again.
    if (!files.isEmpty() && !import_firmware_files(this, files).empty())
        refresh_selections();
}

void fw_manager::closeEvent(QCloseEvent* event)
{
    // A page's refresh may run a box, inside which a device can go or the device list be replaced:
    // the pages are taken first, and each is refreshed only while it is still there.
    std::vector<QPointer<fw_page>> pages;
    for (const auto& [description, d] : application::instance().devices()) {
        device_view* view = view_of(*d);
        // A device without a view, or a view without a firmware page, has nothing to refresh.
        if (fw_page* page = view != nullptr ? view->firmware_page() : nullptr)
            pages.emplace_back(page);
    }
    for (const QPointer<fw_page>& page : pages) {
        if (!page.isNull())
            page->refresh_fw_info();
    }
    if (main_window* window = application::instance().main_window())
        window->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace zar::zel
