#pragma once

#include <QToolButton>

namespace zar::zel {

// The small information button beside a setting; its tool tip carries the text.
class tool_tip : public QToolButton {
    Q_OBJECT

public:
    tool_tip(const QString& text, QWidget* parent);
};

} // namespace zar::zel
