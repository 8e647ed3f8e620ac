/*
 * Reads and writes the program's INI file, translating the theme between its text in the file and
 * the number used in memory. The key names live in one place, so reading and writing agree.
 */
#include "app/application/config.hpp"

#include "core/paths/program_paths.hpp"

#include <QFile>
#include <QSettings>

namespace zar::zel {
namespace {

const QString& repo_key()
{
    static const QString key = "FwDistRepo";
    return key;
}

const QString& theme_key()
{
    static const QString key = "Theme";
    return key;
}

const std::string& relative_config_path()
{
    static const std::string path = "config/zar-zel.ini";
    return path;
}

} // namespace

int theme_from_text(const QString& text)
{
    const QString lower = text.toLower();
    if (lower == "dark")
        return 1;
    if (lower == "light")
        return 2;
    // Unknown text is no error: "DARK" gives 1, but "blue" gives 0 and is saved as "auto" at the
    // next write.
    return 0;
}

QString theme_text(int theme)
{
    switch (theme) {
    case 1:
        return "dark";
    case 2:
        return "light";
    default:
        return "auto";
    }
}

QString config_file_path()
{
    return QString::fromStdString((core::user_resource_dir() / relative_config_path()).string());
}

config read_config(const QString& path)
{
    config read{built_in_fw_dist_repo_url, 0};
    if (!QFile::exists(path))
        return read;
    const QSettings settings(path, QSettings::IniFormat);
    // Each key falls back on its own, so a file with only a theme keeps the built-in address.
    read.fw_dist_repo_url = settings.value(repo_key(), built_in_fw_dist_repo_url).toString().toStdString();
    read.theme = theme_from_text(settings.value(theme_key(), "auto").toString());
    return read;
}

void write_theme(const QString& path, int theme)
{
    // Only the theme key is set, so a repository address in the file survives. QSettings saves at
    // the latest when it is destroyed here.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(theme_key(), theme_text(theme));
}

} // namespace zar::zel
