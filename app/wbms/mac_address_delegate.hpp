#pragma once

#include <QItemDelegate>

namespace zar::zel {

// Edits an access-list entry in place, admitting only an eight-octet MAC address.
class mac_address_delegate : public QItemDelegate {
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zar::zel
