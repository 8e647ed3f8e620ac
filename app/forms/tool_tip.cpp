#include "app/forms/tool_tip.hpp"

#include "core/paths/program_paths.hpp"

#include <QIcon>

namespace zar::zel {

namespace {

// Read once: a page holds dozens of these, and each would look the file up again.
const QIcon& about_icon()
{
    static const QIcon icon(QString::fromStdString((core::program_resource_dir() / "assets" / "about.png").string()));
    return icon;
}

} // namespace

tool_tip::tool_tip(const QString& text, QWidget* parent) : QToolButton(parent)
{
    setIcon(about_icon());
    setToolTip(text);
}

} // namespace zar::zel
