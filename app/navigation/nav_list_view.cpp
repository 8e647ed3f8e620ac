/*
 * Joins the model and the delegate into a list with foldable groups. A click on a header goes
 * through on_clicked to toggle_group, which flips the model's flag and then hides or shows rows in
 * the view. When a page row becomes current, by mouse, keyboard or select_page, on_current_changed
 * sends its label out as page_selected, so a label is what names a page in both directions.
 */
#include "app/navigation/nav_list_view.hpp"

#include "app/navigation/nav_list_delegate.hpp"
#include "app/navigation/nav_list_model.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace zar::zel {
nav_list_view::nav_list_view(QWidget* parent)
    : QListView(parent), model_(new nav_list_model(this)), delegate_(new nav_list_delegate(this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not appear on hovering.
    setMouseTracking(true);
    connect(this, &QListView::clicked, this, &nav_list_view::on_clicked);
    // The selection model is created by setModel, so this must come after it; setting another
    // model later would leave the connection on the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &nav_list_view::on_current_changed);
}

void nav_list_view::clear()
{
    model_->clear();
}

void nav_list_view::add_header(const QString& label)
{
    model_->add_header(label);
}

void nav_list_view::add_page(const QString& label, bool child, net_enable_setting* setting)
{
    model_->add_page(label, child, setting);
}

void nav_list_view::set_net_enable(const QString& label, net_enable_setting* setting)
{
    model_->set_net_enable(label, setting);
}

void nav_list_view::select_page(const QString& name)
{
    const auto& entries = model_->entries();
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].header || entries[row].label != name)
            continue;
        // This raises currentChanged, so page_selected goes out as it does for a click, unless the
        // row was current already. A name without a row changes nothing.
        setCurrentIndex(model_->index(static_cast<int>(row)));
        show_current();
        return;
    }
}

void nav_list_view::expand_all()
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        // toggle_group only flips, so headers that are already open have to be passed over.
        if (is_header(row) && model_->entries()[static_cast<std::size_t>(row)].collapsed)
            toggle_group(row);
    }
}

void nav_list_view::collapse_all()
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (is_header(row) && !model_->entries()[static_cast<std::size_t>(row)].collapsed)
            toggle_group(row);
    }
}

void nav_list_view::on_clicked(QModelIndex index)
{
    if (index.isValid() && is_header(index.row()))
        toggle_group(index.row());
}

void nav_list_view::on_current_changed(QModelIndex current)
{
    // A header can become current without being a page, so it sends nothing.
    if (!current.isValid() || is_header(current.row()))
        return;
    const QString label = current.data(Qt::DisplayRole).toString();
    if (!label.isEmpty())
        emit page_selected(label);
}

void nav_list_view::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction("Expand all"), &QAction::triggered, this, &nav_list_view::expand_all);
    connect(menu.addAction("Collapse all"), &QAction::triggered, this, &nav_list_view::collapse_all);
    // exec returns once the menu closes, so the menu on the stack outlives its actions' signals.
    menu.exec(event->globalPos());
}

void nav_list_view::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex under = indexAt(event->position().toPoint());
    const bool over_header = under.isValid() && is_header(under.row());
    viewport()->setCursor(over_header ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QModelIndex nav_list_view::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The base class picks a target that may be a header; the search goes on from there in the
    // direction of the key. Home landing on a header in row 0 moves down to row 1, if that is a
    // visible page.
    const QModelIndex target = QListView::moveCursor(action, modifiers);
    if (action == MoveLeft || action == MoveRight || !target.isValid())
        return target;
    // End counts as upward because it starts at the bottom, where only the rows above are left to
    // try.
    const bool up = action == MoveUp || action == MoveEnd || action == MovePageUp || action == MovePrevious;
    const int step = up ? -1 : 1;
    for (int row = target.row(); row >= 0 && row < model_->rowCount(); row += step) {
        if (is_stop(row))
            return model_->index(row);
    }
    // Nothing to stop on that way: stay on the current page rather than land on a header.
    return currentIndex();
}

bool nav_list_view::is_header(int row) const
{
    // The row must be one the model holds, as no range is checked here.
    return model_->entries()[static_cast<std::size_t>(row)].header;
}

void nav_list_view::toggle_group(int header_row)
{
    // The flag is flipped first and then read, so hidden is the new state. With a header in row 3,
    // children in 4 and 5 and a plain page in 6, the loop sets 4 and 5 and stops at 6.
    model_->toggle_collapsed(header_row);
    const bool hidden = model_->entries()[static_cast<std::size_t>(header_row)].collapsed;
    for (int row = header_row + 1; row < model_->rowCount(); ++row) {
        if (!model_->entries()[static_cast<std::size_t>(row)].child)
            break;
        setRowHidden(row, hidden);
    }
}

bool nav_list_view::is_stop(int row) const
{
    return !is_header(row) && !isRowHidden(row);
}

void nav_list_view::show_current()
{
    scrollToTop();
    if (currentIndex().isValid())
        scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
}

void nav_list_view::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A new height can push the current row out of sight, so the position is worked out afresh;
    // this also drops any scrolling done by hand.
    show_current();
}

int nav_list_view::full_width() const
{
    // Rows hidden in folded groups count too, so unfolding one needs no more width.
    int widest = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        widest = std::max(widest, nav_list_delegate::full_width(model_->index(row)));
    return widest + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

} // namespace zar::zel
