/*
 * Builds the main window and routes what the user and the device connections do to the pages, the
 * tray and the firmware loader. Showing a page goes through show_page to set_page_state, which
 * redraws the connect button and ties the transfer controls to the current device's view. Device
 * work reports through busy_changed, which disables the controls and, once it ends, works out the
 * connect button afresh. Flash reports arrive from other threads as flash_status_change and end in
 * the loader. At the end the flash is joined first, then the remaining device work is ended.
 */
#include "app/shell/main_window.hpp"

#include "app/about/about_dialog.hpp"
#include "app/about/about_qt_dialog.hpp"
#include "app/about/supported_devices_dialog.hpp"
#include "app/adapter_server/adapter_server_box.hpp"
#include "app/application/application.hpp"
#include "app/application/meta_types.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/gui_component.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "app/firmware/fw_manager.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/tray_sizes.hpp"
#include "app/toasts/popup_message.hpp"
#include "app/widgets/busy_bar.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/home_page.hpp"
#include "app/widgets/repolish.hpp"
#include "app/widgets/window_placement.hpp"
#include "core/device/device_list.hpp"
#include "core/firmware/fw_bin.hpp"
#include "core/paths/program_paths.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <utility>

namespace zar::zel {
namespace {

constexpr int toolbar_height = 32;

QIcon program_icon()
{
    return QIcon(QString::fromStdString((core::program_resource_dir() / "assets" / "icon.png").string()));
}

} // namespace

// The event manager and the lock are asked for at each search, so the application object has to
// exist by the first one.
device_list find_attached_devices()
{
    application& app = application::instance();
    return core::find_devices(app.event_manager(), app.fw_bin_lock());
}

// The build order matters: the toolbar takes in the selector, the connections hold on to the
// selector, the page stack and the tasks, and the loader copies the window icon. set_page_state
// asks the connections for the current device, so it can't run before they exist.
main_window::main_window(QWidget* parent, main_window_setup setup)
    : QMainWindow(parent), setup_(std::move(setup)), tasks_(new device_tasks(this))
{
    // Done before any signal is connected: flash_status_change carries an enum and an optional
    // across threads, so Qt has to queue copies of them.
    register_meta_types();
    const int h = QFontMetrics(QApplication::font()).height();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Sizes follow the font. With a line height of 16 the window is at least 960 by 640 and opens
    // at 1120 by 736, or less where the screen's free area is smaller, though never below the
    // minimum.
    setMinimumSize(60 * h, 40 * h);
    resize(std::min(70 * h, available.width()), std::min(46 * h, available.height()));
    setContextMenuPolicy(Qt::NoContextMenu);

    build_selector(h);
    build_toolbar();
    build_menus(setup_.fw_bin_lock, setup_.theme);
    build_central_area();
    connections_ = std::make_unique<device_connections>(setup_.discovery, *selector_, *stack_, *tasks_);
    setWindowIcon(program_icon());
    setWindowTitle(QCoreApplication::translate("MainWindow", "zar-zel"));
    build_fw_loader(h);
    set_page_state(0);
    connect_signals();
    connect_button_->setEnabled(selector_->currentIndex() >= 0);
}

main_window::~main_window()
{
    // Parentless, so it would outlive the window.
    delete fw_manager_.data();
    // A flash counts as device work until its last report has arrived, so its thread is joined
    // before the device work is ended.
    end_flashing();
    // An answer still to come uses the window and its pages, which go with it.
    end_device_work();
}

QPushButton* main_window::toolbar_button(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // A click leaves the keyboard focus where it was, for instance in a field on the page.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(toolbar_height);
    return button;
}

void main_window::build_selector(int line_height)
{
    selector_ = new combo_box(this);
    selector_->setObjectName("DeviceSelector");
    selector_->setFixedHeight(toolbar_height);
    selector_->setMinimumWidth(15 * line_height);
    // Shown while the selector has no current entry, which is the same index of -1 that disables
    // the connect button.
    selector_->setPlaceholderText("No devices found...");
    QPalette palette = selector_->palette();
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor("#606060"));
    selector_->setPalette(palette);
}

void main_window::build_toolbar()
{
    toolbar_ = addToolBar("Navigation");
    toolbar_->setIconSize(QSize(32, 32));
    toolbar_->setMovable(false);

    logs_button_ = toolbar_button("LogsButton", "View Logs");
    logs_button_->setCheckable(true);
    refresh_button_ = toolbar_button("RefreshButton", "Refresh Devices");
    connect_button_ = toolbar_button("ConnectButton", "Connect");
    connect_button_->setFixedWidth(100);
    read_button_ = toolbar_button("ReadSettingsButton", "Read Settings");
    read_button_->setToolTip("Read settings from device");
    write_button_ = toolbar_button("WriteSettingsButton", "Write Settings");
    write_button_->setToolTip("Write settings to device");
    defaults_button_ = toolbar_button("ApplyDefaultsButton", "Apply Defaults");
    defaults_button_->setToolTip("Write default settings to device");

    // Takes up the free width, which pushes the transfer buttons to the right end of the toolbar.
    auto* stretch = new QWidget(this);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toolbar_->addWidget(selector_);
    toolbar_->addWidget(connect_button_);
    toolbar_->addWidget(refresh_button_);
    toolbar_->addWidget(logs_button_);
    toolbar_->addWidget(stretch);
    // A widget in a toolbar is shown and hidden through the action that addWidget returns, not
    // through the widget itself, so these three actions are kept.
    read_action_ = toolbar_->addWidget(read_button_);
    write_action_ = toolbar_->addWidget(write_button_);
    defaults_action_ = toolbar_->addWidget(defaults_button_);
    for (QAction* action : {read_action_, write_action_, defaults_action_})
        action->setVisible(false);
}

void main_window::build_menus(bool fw_bin_lock, int theme)
{
    QMenu* file = menuBar()->addMenu("File");
    if (!fw_bin_lock)
        connect(file->addAction("Open firmware manager"), &QAction::triggered, this, &main_window::open_fw_manager);
    import_action_ = file->addAction("Import Settings");
    export_action_ = file->addAction("Export Settings");
    // Both entries appear together with the transfer buttons, once set_page_state shows a device's
    // view.
    import_action_->setVisible(false);
    export_action_->setVisible(false);
    connect(file->addAction("Exit"), &QAction::triggered, this, &QWidget::close);
    build_view_menu(theme);
    build_tools_menu();
    build_help_menu();
}

void main_window::build_view_menu(int theme)
{
    QMenu* view = menuBar()->addMenu("View");
    auto* group = new QActionGroup(view);
    group->setExclusive(true);
    // The numbers are what apply_theme takes and don't follow the menu order: Light Mode is 2 and
    // Dark Mode is 1. A theme outside 0 to 2 leaves no entry checked.
    const std::pair<const char*, int> choices[] = {{"Auto", 0}, {"Light Mode", 2}, {"Dark Mode", 1}};
    for (const auto& [text, value] : choices) {
        QAction* action = view->addAction(text);
        action->setCheckable(true);
        action->setChecked(value == theme);
        group->addAction(action);
        // The value is copied into the lambda, since the array is gone by the time the entry is
        // used. triggered comes from the user's choice and not from setChecked, so building the
        // menu applies no theme.
        connect(action, &QAction::triggered, this, [choice = value] { application::instance().apply_theme(choice); });
    }
}

void main_window::build_tools_menu()
{
    QMenu* tools = menuBar()->addMenu("Tools");
    auto* server = new adapter_server_box(setup_.adapter_server, tools);
    auto* action = new QWidgetAction(tools);
    // The action takes ownership of the box, and the menu owns the action.
    action->setDefaultWidget(server);
    tools->addAction(action);
}

void main_window::build_help_menu()
{
    QMenu* help = menuBar()->addMenu("Help");
    connect(help->addAction("About"), &QAction::triggered, this, &main_window::open_dialog<about_dialog>);
    connect(help->addAction("About Qt"), &QAction::triggered, this, &main_window::open_dialog<about_qt_dialog>);
    connect(help->addAction("Supported Devices"), &QAction::triggered, this,
            &main_window::open_dialog<supported_devices_dialog>);
}

// Each call makes a dialog of its own, so choosing an entry twice shows two. show() returns at
// once; closing the dialog deletes it, and one still open goes with the window, its parent.
template <typename Dialog>
void main_window::open_dialog()
{
    auto* dialog = new Dialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void main_window::build_central_area()
{
    central_ = new QWidget(this);
    central_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    central_layout_ = new QVBoxLayout(central_);
    central_layout_->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, central_);
    splitter_->setChildrenCollapsible(true);
    stack_ = new QStackedWidget(splitter_);
    stack_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    home_ = new home_page(stack_);
    stack_->addWidget(home_);
    stack_->setCurrentWidget(home_);
    // Made without a parent because the splitter adopts it when it is added below.
    tray_ = new error_page();
    splitter_->addWidget(stack_);
    splitter_->addWidget(tray_);
    tray_->hide();
    // Extra height goes to the pages, while the tray keeps its own height when the window grows.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    // Overrides the general setting for the pages, so the user can drag the tray shut but not the
    // pages. The index refers to a widget already added, so this comes after addWidget.
    splitter_->setCollapsible(0, false);
    busy_ = new busy_bar(central_);
    central_layout_->addWidget(busy_);
    central_layout_->addWidget(splitter_);
    setCentralWidget(central_);
}

void main_window::build_fw_loader(int line_height)
{
    fw_loader_ = std::make_unique<fw_progress_window>(*this);
    fw_loader_->setWindowTitle("Firmware Loader");
    fw_loader_->setWindowIcon(windowIcon());
    // Modality and flags are set before the loader is first shown: a change of modality has no
    // effect on a visible window, and setWindowFlags hides one.
    fw_loader_->setWindowModality(Qt::ApplicationModal);
    fw_loader_->setWindowFlags(Qt::Dialog);
    fw_loader_->resize(28 * line_height, 11 * line_height);
}

void main_window::connect_signals()
{
    // The loader is the context object, so a report emitted on the flash thread is queued and
    // update_status runs on the loader's own thread.
    connect(this, &main_window::flash_status_change, fw_loader_.get(),
            [loader = fw_loader_.get()](zarorv::Device::OpenStatusType type, QString message,
                                        std::optional<double> progress) {
                loader->update_status(static_cast<int>(type), std::move(message), progress);
            });
    connect(refresh_button_, &QPushButton::clicked, connections_.get(), &device_connections::refresh_devices);
    connect(connect_button_, &QPushButton::clicked, connections_.get(), &device_connections::toggle_connect);
    connect(tasks_, &device_tasks::busy_changed, this, &main_window::set_busy);
    connect(logs_button_, &QPushButton::clicked, this, &main_window::toggle_error_tray);
    connect(selector_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // On a device's page the button reads Disconnect and has to stay usable, so the selector's
        // index decides only on the home page.
        if (page_state_ == 0)
            connect_button_->setEnabled(index >= 0);
    });
    connect_connections();
}

void main_window::connect_connections()
{
    device_connections* list = connections_.get();
    connect(list, &device_connections::logged, tray_, &error_page::log);
    connect(list, &device_connections::search_failed, this,
            [this](const QString& line) { show_log_entry(line, core::event_level::error); });
    connect(list, &device_connections::error, this, &main_window::create_error_dialog);
    connect(list, &device_connections::view_chosen, this, [this](device_view* view) { show_page(view, 1); });
    connect(list, &device_connections::home_chosen, this, &main_window::show_home);
    connect(list, &device_connections::open_changed, this, &main_window::update_connect_button);
    connect(list, &device_connections::reflash_started, this, &main_window::begin_reflash);
    connect(list, &device_connections::reflash_ended, fw_loader_.get(), &fw_progress_window::finish);
    // Reports come from the thread that opens the device.
    connect(list, &device_connections::flash_status_change, this, &main_window::flash_status_change);
}

device* main_window::current_device() const
{
    return connections_->current_device();
}

void main_window::set_view_actions_visible(bool visible)
{
    for (QAction* action : {read_action_, write_action_, defaults_action_, import_action_, export_action_})
        action->setVisible(visible);
}

// State 0 is the home page; any other value stands for a device's view. The state is stored first,
// even when there turns out to be no current device, in which case the buttons and links stay as
// they were.
void main_window::set_page_state(std::uint8_t state)
{
    page_state_ = state;
    device* current = current_device();
    if (state == 0) {
        // Home with the current device still open offers Disconnect and leaves the transfer
        // controls' visibility and links untouched.
        if (current != nullptr && current->is_open()) {
            set_connect_button(true);
            connect_button_->setEnabled(true);
            return;
        }
        set_connect_button(false);
        connect_button_->setEnabled(selector_->currentIndex() >= 0);
        set_view_actions_visible(false);
        return;
    }
    if (current == nullptr)
        return;
    // A shown view counts as an open device here, so is_open() isn't asked.
    set_connect_button(true);
    set_view_actions_visible(true);
    link_view(view_of(*current));
}

void main_window::link_view(device_view* view)
{
    // The old links go first. Otherwise one click on Write Settings would also reach the view
    // shown before, or reach the same view twice after a second call. A null view leaves the
    // controls linked to nothing.
    for (const QMetaObject::Connection& link : view_links_)
        disconnect(link);
    view_links_.clear();
    if (view == nullptr)
        return;
    view_links_ = {
        connect(read_button_, &QPushButton::clicked, view, &device_view::read_settings),
        connect(write_button_, &QPushButton::clicked, view, &device_view::write_settings),
        connect(defaults_button_, &QPushButton::clicked, view, &device_view::write_default_settings),
        connect(import_action_, &QAction::triggered, view, &device_view::import_settings),
        connect(export_action_, &QAction::triggered, view, &device_view::export_settings),
    };
}

// The page must already be in the stack. Asking for the page that is shown does nothing, so the
// state and the links aren't refreshed; callers that need that call set_page_state themselves.
void main_window::show_page(QWidget* page, std::uint8_t state)
{
    if (stack_->currentWidget() == page)
        return;
    stack_->setCurrentWidget(page);
    set_page_state(state);
}

void main_window::show_home()
{
    show_page(home_, 0);
}

void main_window::set_connect_button(bool open)
{
    connect_button_->setText(open ? "Disconnect" : "Connect");
    // The object name selects the button's style rules. Qt doesn't apply them again when a name
    // changes, hence the repolish.
    connect_button_->setObjectName(open ? "DisconnectButton" : "ConnectButton");
    repolish(connect_button_);
}

void main_window::add_error(const QString& message, bool warning, error_page::action action)
{
    tray_->add_row(message, warning, std::move(action));
    // isHidden() tells whether the tray itself was hidden, while isVisible() would also be false
    // when the window isn't on screen. An error arriving then leaves an opened tray alone.
    if (!warning && tray_->isHidden())
        toggle_error_tray();
}

void main_window::show_log_entry(const QString& text, core::event_level level)
{
    switch (level) {
    case core::event_level::info:
        tray_->log(text);
        break;
    case core::event_level::warning:
        // The empty action has an empty label, so the row gets no button.
        add_error(text, true, {});
        break;
    case core::event_level::error:
        tray_->log(text);
        add_error(text, false, {});
        break;
    }
}

void main_window::toggle_error_tray()
{
    // Read before the visibility changes, because showing or hiding the tray makes the splitter
    // share out its height again.
    const QList<int> sizes = splitter_->sizes();
    const bool was_visible = tray_->isVisible();
    tray_->setVisible(!was_visible);
    // The tray also opens by itself on an error, so the button is set here rather than trusted to
    // its own toggling. setChecked emits no clicked signal, so this doesn't call itself again.
    logs_button_->setChecked(!was_visible);
    // Sizes of 500 and 200 become 500 and 0; the splitter then gives the freed height to the
    // pages.
    if (was_visible)
        splitter_->setSizes({sizes.value(0), 0});
    else
        splitter_->setSizes(opened_tray_sizes(sizes, tray_->minimumSizeHint().height()));
}

fw_manager* main_window::firmware_manager() const
{
    return fw_manager_;
}

// At most one manager is open, and a second call brings it to the front. It has no parent and is
// deleted on close, which sets the guarded pointer to null and lets the next call make a new one.
// The main window is left disabled when this returns.
void main_window::open_fw_manager()
{
    if (fw_manager_ != nullptr) {
        fw_manager_->raise();
        fw_manager_->activateWindow();
        return;
    }
    fw_manager_ = new fw_manager(nullptr);
    fw_manager_->setWindowIcon(windowIcon());
    fw_manager_->setWindowFlag(Qt::WindowStaysOnTopHint);
    fw_manager_->setAttribute(Qt::WA_DeleteOnClose);
    place_over(*fw_manager_, *this);
    fw_manager_->show();
    setEnabled(false);
}

void main_window::set_transfer_buttons_enabled(bool enabled)
{
    for (QPushButton* button : {read_button_, write_button_, defaults_button_})
        button->setEnabled(enabled);
}

void main_window::set_transfer_running(bool running)
{
    transfer_running_ = running;
    set_transfer_buttons_enabled(!running);
    // Import and Export are menu entries without a toolbar button, so disabling the buttons alone
    // would miss them. Enabling is kept apart from the visibility that set_view_actions_visible
    // controls, so neither undoes the other.
    for (QAction* action : {read_action_, write_action_, defaults_action_, import_action_, export_action_})
        action->setEnabled(!running);
}

void main_window::end_flashing()
{
    // Set before the loader closes and the flash is joined: a failure that the ending flash still
    // reports reaches create_error_dialog, which then shows no box.
    stopping_ = true;
    if (fw_loader_->isVisible())
        fw_loader_->close();
    connections_->join_flash();
}

void main_window::end_device_work()
{
    // New tasks are shut out before the running work is finished; in the other order one could
    // still start after the wait.
    tasks_->stop();
    device_work::instance().finish();
}

void main_window::refresh_devices()
{
    connections_->refresh_devices();
}

// Unlike set_page_state, this leaves the transfer controls and the view's links alone. No entry
// gives a disabled Connect, a closed device an enabled Connect, and an open one an enabled
// Disconnect.
void main_window::update_connect_button()
{
    device* current = current_device();
    const bool open = current != nullptr && current->is_open();
    set_connect_button(open);
    connect_button_->setEnabled(open || selector_->currentIndex() >= 0);
}

void main_window::set_busy(bool busy)
{
    // The list's type is spelled out because the pointers are of different classes. The tray isn't
    // among them, so the log can be read while work runs.
    for (QWidget* control : std::initializer_list<QWidget*>{selector_, refresh_button_, connect_button_, stack_})
        control->setEnabled(!busy);
    if (busy) {
        busy_->show_doing(tasks_->doing());
        return;
    }
    busy_->hide();
    // Has to follow the loop above, which enables the connect button even when the selector is
    // empty.
    update_connect_button();
}

// Shows the loader for a reflash that the connections have already begun, so unlike start_flash it
// neither holds back device work nor starts a thread. The loader is reset before it is shown so
// that nothing of an earlier flash appears, and reflash_ended later calls its finish.
void main_window::begin_reflash()
{
    fw_loader_->reset();
    setEnabled(false);
    fw_loader_->set_flash_running(true);
    fw_loader_->show();
}

void main_window::create_error_dialog(QString message)
{
    // A box would hold up the program's stop.
    if (stopping_)
        return;
    dialogs().critical(this, "Error", message);
}

void main_window::show_popup(const QString& text)
{
    if (popup_message::shown().size() >= popup_message::limit)
        return;
    (new popup_message(text, this))->show();
}

bool main_window::confirm(const QString& text)
{
    return confirm_continue(this, text);
}

void main_window::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the window first; the toasts are then placed again, as their corner
    // has moved.
    QMainWindow::resizeEvent(event);
    place_toasts(this);
}

} // namespace zar::zel
