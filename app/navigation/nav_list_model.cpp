/*
 * Keeps the navigation rows as one flat list, in which a group is a header followed by its child
 * rows, and answers the roles that the view and the delegate read. Rows are appended at the end or
 * dropped all together by clear, so a row keeps its number until then, and the listeners set up by
 * watch rely on that number. Collapsing is only a flag on the header here; the view hides the
 * rows.
 */
#include "app/navigation/nav_list_model.hpp"

#include "app/editor/net_enable_setting.hpp"

#include <QPointer>

namespace zar::zel {

nav_list_model::nav_list_model(QObject* parent) : QAbstractListModel(parent)
{
    qRegisterMetaType<net_enable_setting*>();
}

void nav_list_model::clear()
{
    beginResetModel();
    entries_.clear();
    endResetModel();
}

void nav_list_model::add_header(const QString& label)
{
    // The values follow the field order of nav_entry: label, header, child, collapsed, net_enable.
    // Swapping two of the flags there would still compile.
    append({label, true, false, false, nullptr});
}

void nav_list_model::add_page(const QString& label, bool child, net_enable_setting* setting)
{
    append({label, false, child, false, setting});
    // Runs after append, when the new row is the last one: with five entries it is row 4.
    if (setting != nullptr)
        watch(setting, static_cast<int>(entries_.size()) - 1);
}

void nav_list_model::set_net_enable(const QString& label, net_enable_setting* setting)
{
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        nav_entry& entry = entries_[row];
        if (entry.header || entry.label != label)
            continue;
        // A null setting takes the row's dot away.
        entry.net_enable = setting;
        if (setting != nullptr)
            watch(setting, static_cast<int>(row));
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed, {});
        return;
    }
}

void nav_list_model::toggle_collapsed(int row)
{
    // The range is tested before the cast, which would turn a negative row into a huge index.
    if (row < 0 || row >= rowCount() || !entries_[static_cast<std::size_t>(row)].header)
        return;
    nav_entry& entry = entries_[static_cast<std::size_t>(row)];
    entry.collapsed = !entry.collapsed;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {collapsed_role});
}

int nav_list_model::rowCount(const QModelIndex& parent) const
{
    // A flat list has no rows below a row, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant nav_list_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const nav_entry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    // The whole name, for a row too narrow to show it.
    case Qt::ToolTipRole:
        return entry.label;
    case header_role:
        return entry.header;
    case child_role:
        return entry.child;
    case net_enable_role:
        return QVariant::fromValue(entry.net_enable);
    case collapsed_role:
        return entry.collapsed;
    default:
        return {};
    }
}

Qt::ItemFlags nav_list_model::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    // A header stays enabled but cannot be selected, so the selection belongs to page rows.
    if (entries_[static_cast<std::size_t>(index.row())].header)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void nav_list_model::append(const nav_entry& entry)
{
    const int row = rowCount();
    // Views must hear of the insertion before the vector grows; first and last row are the same
    // for a single entry.
    beginInsertRows(QModelIndex(), row, row);
    entries_.push_back(entry);
    endInsertRows();
}

void nav_list_model::watch(net_enable_setting* setting, int row)
{
    // The setting may call after the model is destroyed, when this pointer reads null. A number
    // left from an earlier list that is still in range only repaints that row from its current
    // data.
    QPointer<nav_list_model> model(this);
    setting->add_listener([model, row](const core::value&) {
        // A listener outlives a rebuilt list: a row that is gone is not touched.
        if (model.isNull() || row >= model->rowCount())
            return;
        const QModelIndex changed = model->index(row);
        emit model->dataChanged(changed, changed, {net_enable_role});
    });
}

} // namespace zar::zel
