#pragma once

#include <QHash>
#include <QWidget>
#include <string>
#include <unordered_map>

class QSplitter;
class QStackedWidget;

namespace zar::zel {

class group_settings;
class nav_list_view;
class net_enable_setting;
class page;

// A device's pages: the navigation list on the left, the shown page on the right. Information and
// firmware pages are added ready-made; a section of the settings tree is built the first time it
// is shown.
class page_viewer : public QWidget {
    Q_OBJECT

public:
    struct page_entry {
        bool is_setting = false;
        // Index in the stack; -1 while the section is not built.
        int index = -1;
    };

    explicit page_viewer(QWidget* parent = nullptr);

    void add_page(page* p);
    // Lists every section child of the root as a page, without building it.
    void set_root_setting(group_settings* root);
    // The setting behind the indicator of the named page's row; a later one replaces it.
    void set_net_enable(const std::string& name, net_enable_setting* setting);
    // Fills the list from the pages and the network enables, with every group folded.
    void build_nav();
    // Shows the named page, building it first when needed, and refreshes it; unknown names do nothing.
    void select(const QString& name);

    QStackedWidget* stack() const { return stack_; }
    nav_list_view* nav() const { return nav_; }
    const QHash<QString, page_entry>& pages() const { return pages_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keep_hidden_page_still(QWidget* p);
    // Opens the list wide enough for its longest name, as far as half the viewer allows.
    void widen_nav();

    QSplitter* splitter_;
    QStackedWidget* stack_;
    nav_list_view* nav_;
    QWidget* nav_host_;
    QHash<QString, page_entry> pages_;
    std::unordered_map<std::string, net_enable_setting*> net_enables_;
    group_settings* root_ = nullptr;
    // Set by build_nav until the viewer has a width to share out.
    bool nav_width_due_ = false;
};

} // namespace zar::zel
