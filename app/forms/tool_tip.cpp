#include "app/forms/tool_tip.hpp"

#include "core/paths/program_paths.hpp"

#include <QIcon>

namespace zar::zel {

tool_tip::tool_tip(const QString& text, QWidget* parent) : QToolButton(parent)
{
    const auto icon_path = core::program_resource_dir() / "assets" / "about.png";
    setIcon(QIcon(QString::fromStdString(icon_path.string())));
    setToolTip(text);
}

} // namespace zar::zel
