/*
 * Finds and reads the style sheet template, with one shared optional path that takes the place of
 * the shipped file while set.
 */
#include "app/theme/stylesheet_template.hpp"

#include "core/paths/program_paths.hpp"

#include <QFile>

namespace zar::zel {
namespace {

std::optional<QString>& replacement()
{
    static std::optional<QString> path;
    return path;
}

} // namespace

QString stylesheet_template_path()
{
    if (replacement())
        return *replacement();
    return QString::fromStdString((core::program_resource_dir() / "stylesheet.qss.in").string());
}

std::optional<QString> read_stylesheet_template()
{
    QFile file(stylesheet_template_path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

// Keeps the path in force before replacing it, so nested objects must end in reverse order: when B
// inside A ends, A's path is back.
scoped_stylesheet_template::scoped_stylesheet_template(QString path) : previous_(replacement())
{
    replacement() = std::move(path);
}

scoped_stylesheet_template::~scoped_stylesheet_template()
{
    replacement() = previous_;
}

} // namespace zar::zel
