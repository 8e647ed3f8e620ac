/*
 * Joins a navigation list to a stack of pages, with one table keyed by name that says where in the
 * stack each page sits. Pages and sections are registered first, then build_nav turns the table's
 * names into grouped rows. A row chosen in the list comes back through select, which builds a
 * section on its first visit, swaps the stack and refreshes the result. select looks sections up
 * through the root that set_root_setting stores, so that call has to come before a section is
 * chosen.
 */
#include "app/navigation/page_viewer.hpp"

#include "app/editor/group_settings.hpp"
#include "app/navigation/nav_list_view.hpp"
#include "app/navigation/nav_order.hpp"
#include "app/pages/page.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace zar::zel {
namespace {

constexpr int nav_width_lines = 18;
constexpr int nav_stretch = 1;
constexpr int stack_stretch = 4;

} // namespace

// Switching the stack turns updates off and on again over every page in it, shown or not; a page
// whose own updates are off is skipped, so a switch walks only the page leaving and the one coming.
void page_viewer::keep_hidden_page_still(QWidget* p)
{
    // QStackedWidget makes its first page current by itself, so that page keeps its updates; a
    // later one is stilled until select brings it up.
    if (p != stack_->currentWidget())
        p->setUpdatesEnabled(false);
}

page_viewer::page_viewer(QWidget* parent)
    : QWidget(parent), splitter_(new QSplitter(Qt::Horizontal, this)), stack_(new QStackedWidget(this)),
      nav_(new nav_list_view(this)), nav_host_(new QWidget(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    splitter_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(splitter_);

    // Measured in text heights so the list follows the application font: at a height of 16 pixels
    // it gets at least 18 * 16 = 288.
    nav_host_->setMinimumWidth(nav_width_lines * QFontMetrics(QApplication::font()).height());
    auto* nav_column = new QVBoxLayout(nav_host_);
    nav_column->setContentsMargins(0, 0, 0, 0);
    nav_column->addWidget(nav_);
    splitter_->addWidget(nav_host_);
    splitter_->addWidget(stack_);
    splitter_->setStretchFactor(0, nav_stretch);
    splitter_->setStretchFactor(1, stack_stretch);
    splitter_->setCollapsible(0, false);
    splitter_->setCollapsible(1, false);

    connect(nav_, &nav_list_view::page_selected, this, &page_viewer::select, Qt::DirectConnection);
}

void page_viewer::add_page(page* p)
{
    const int index = stack_->addWidget(p);
    // Has to follow addWidget, which may just have made this page the current one.
    keep_hidden_page_still(p);
    pages_.insert(QString::fromUtf8(p->page_name()), {false, index});
}

void page_viewer::set_root_setting(group_settings* root)
{
    root_ = root;
    for (const auto& child : root->children) {
        if (child->get_ui_type() == generic_setting::ui_type::section)
            pages_.insert(QString::fromStdString(child->id), {true, -1});
    }
}

void page_viewer::set_net_enable(const std::string& name, net_enable_setting* setting)
{
    net_enables_[name] = setting;
}

void page_viewer::build_nav()
{
    nav_->clear();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(pages_.size()));
    // The hash gives its names in no fixed order; the map returned by group_page_names is what
    // puts the rows in order.
    for (auto it = pages_.cbegin(); it != pages_.cend(); ++it)
        names.push_back(it.key().toStdString());
    for (const auto& [key, members] : group_page_names(names)) {
        // A key without members is itself a page. Otherwise the key is only a heading, as "DW CAN"
        // is over "DW CAN 01" and "DW CAN 02".
        if (members.empty()) {
            nav_->add_page(QString::fromStdString(key), false, nullptr);
            continue;
        }
        nav_->add_header(QString::fromStdString(key));
        for (const std::string& member : members)
            nav_->add_page(QString::fromStdString(member), true, nullptr);
    }
    for (const auto& [name, setting] : net_enables_)
        nav_->set_net_enable(QString::fromStdString(name), setting);
    nav_->collapse_all();
    nav_width_due_ = true;
    if (isVisible())
        widen_nav();
}

void page_viewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    widen_nav();
}

void page_viewer::widen_nav()
{
    const int total = splitter_->width() - splitter_->handleWidth();
    // The flag stays set until there is a width to divide, so a list built before the viewer is
    // laid out is widened by a later resize. Once cleared, further resizes leave the splitter
    // where the user dragged it.
    if (!nav_width_due_ || total <= 0)
        return;
    nav_width_due_ = false;
    const int wanted = std::max(nav_->full_width(), nav_host_->minimumWidth());
    // The minimum wins over the half: with a minimum of 288 and a wanted 620, a total of 1000
    // gives the list 500, while a total of 400 gives it 288, not 200.
    const int nav_width = std::min(wanted, std::max(total / 2, nav_host_->minimumWidth()));
    splitter_->setSizes({nav_width, total - nav_width});
}

void page_viewer::select(const QString& name)
{
    const auto found = pages_.find(name);
    if (found == pages_.end())
        return;
    page_entry& entry = found.value();
    // The index is written back through the reference, so the next visit finds the section built
    // and skips this.
    if (entry.is_setting && entry.index < 0) {
        QWidget* built = root_->find(name.toStdString())->init(stack_);
        entry.index = stack_->addWidget(built);
    }
    QWidget* leaving = stack_->currentWidget();
    QWidget* coming = stack_->widget(entry.index);
    // When the page is already current, as a section just built into an empty stack is, neither
    // call may run: the second would freeze the page being shown.
    if (coming != leaving) {
        coming->setUpdatesEnabled(true);
        if (leaving != nullptr)
            leaving->setUpdatesEnabled(false);
    }
    stack_->setCurrentIndex(entry.index);
    {
        // The list would announce the page it is told to show as chosen, refreshing it twice.
        const QSignalBlocker blocker(nav_);
        nav_->select_page(name);
    }
    // A stacked widget that is not a page gives null here and is left without a refresh.
    if (auto* shown = qobject_cast<page*>(stack_->currentWidget()))
        shown->refresh();
}

} // namespace zar::zel
