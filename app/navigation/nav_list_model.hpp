#pragma once

#include "app/editor/net_enable_setting.hpp"

#include <QAbstractListModel>
#include <QMetaType>
#include <vector>

namespace zar::zel {

// The rows of the navigation list: group headers, pages (some of them children of a header) and,
// for network pages, the network-enable setting behind the row's indicator.
class nav_list_model : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int header_role = Qt::UserRole + 1;
    static constexpr int child_role = Qt::UserRole + 2;
    static constexpr int net_enable_role = Qt::UserRole + 3;
    static constexpr int collapsed_role = Qt::UserRole + 4;

    struct nav_entry {
        QString label;
        bool header = false;
        bool child = false;
        bool collapsed = false;
        net_enable_setting* net_enable = nullptr;
    };

    explicit nav_list_model(QObject* parent = nullptr);

    void clear();
    void add_header(const QString& label);
    void add_page(const QString& label, bool child, net_enable_setting* setting);
    // Attaches the setting to the first page row of that label; no such row: nothing.
    void set_net_enable(const QString& label, net_enable_setting* setting);
    // Header rows only.
    void toggle_collapsed(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<nav_entry>& entries() const { return entries_; }

private:
    void append(const nav_entry& entry);
    // Repaints the row's indicator whenever the setting's value changes.
    void watch(net_enable_setting* setting, int row);

    std::vector<nav_entry> entries_;
};

} // namespace zar::zel

Q_DECLARE_METATYPE(zar::zel::net_enable_setting*)
