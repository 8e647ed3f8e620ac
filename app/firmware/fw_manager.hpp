#pragma once

#include "core/firmware/fw_manifest_failure.hpp"
#include "core/firmware/fw_version.hpp"
#include "core/firmware/fw_version_map.hpp"

#include <QList>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace zar::core {
class fw_dist_repo;
}

namespace zar::zel {

class combo_box;

// The window in which the user manages the firmware cache: "Remote" downloads the checked families
// of a version the server offers, "Local" deletes cached ones and imports package files. The
// server's list and the downloads are fetched on the window's own thread, one transfer at a time;
// closing the window mid-transfer cancels it.
class fw_manager : public QWidget {
    Q_OBJECT

public:
    // One tab's controls.
    struct tab_panel {
        combo_box* versions = nullptr;
        QCheckBox* select_all = nullptr;
        QPushButton* action = nullptr;
        QGridLayout* grid = nullptr;
        QScrollArea* scroll = nullptr;
        QWidget* list = nullptr;
        QVBoxLayout* column = nullptr;
        QList<QCheckBox*> boxes;
    };

    explicit fw_manager(QWidget* parent = nullptr);
    ~fw_manager() override;

    void selection_changed(const QString& text);
    void tab_changed();
    void remove_selected();
    void download_selected();
    void import_firmware();
    void update_remote_model();
    void update_local_model();
    void refresh_selections();
    bool remote_tab() const;

    const tab_panel& remote_panel() const { return remote_; }
    const tab_panel& local_panel() const { return local_; }
    QTabWidget* tabs() const { return tabs_; }
    QProgressBar* progress_bar() const { return progress_; }
    QLabel* progress_label() const { return progress_label_; }
    QPushButton* import_button() const { return import_button_; }
    // Says on the Remote tab why the server gave no list; hidden while it does.
    QLabel* remote_failure() const { return remote_failure_; }
    const core::fw_version& chosen_version() const { return chosen_; }
    // A download run or a fetch of the server's list is active.
    bool busy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void make_tab_panel(tab_panel& panel, QWidget* page, const QString& action);
    // Fills the Remote list from the server's last answer, keeping `remembered` chosen when listed.
    void show_remote_list(const core::fw_version& remembered);
    // Asks the server for its list off the GUI thread.
    void fetch_remote_list();
    // Shows a fetched list, or tells the user on the Remote tab why none came.
    void take_remote_list(const core::fw_version_map& offered, const core::fw_manifest_failure& failure);
    // Runs `work` on the window's thread, busy until the work's last change on the GUI thread.
    void start_worker(std::function<void()> work);
    void fill_versions(tab_panel& panel, const core::fw_version_map& versions, bool skip_program_root);
    // Shows the remembered Remote version again when it is still listed.
    void show_remote_version(const core::fw_version& remembered);
    // Rebuilds a tab's family boxes for the chosen version while that tab is current.
    void update_model(tab_panel& panel, int tab, const std::function<core::fw_version_map()>& versions);
    std::set<std::string> checked_keys(const tab_panel& panel) const;
    void set_remote_controls_enabled(bool enabled);
    // The worker's body.
    void run_downloads(const std::vector<std::string>& keys, const core::fw_version& version);
    void download_all(core::fw_dist_repo& repo, const std::vector<std::string>& keys, const core::fw_version& version);
    // Runs `change` on the GUI thread.
    void post(std::function<void()> change);

    tab_panel remote_;
    tab_panel local_;
    QProgressBar* progress_ = nullptr;
    QLabel* progress_label_ = nullptr;
    QPushButton* import_button_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::atomic<bool> busy_{false};
    core::fw_version chosen_;
    std::thread worker_;
    QLabel* remote_failure_ = nullptr;
    // What the server offered at its last answer.
    core::fw_version_map remote_offered_;
    // A refresh came while the worker was busy.
    bool remote_wanted_ = false;
};

} // namespace zar::zel
