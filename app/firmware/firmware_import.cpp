/*
 * Runs each file through import_once without overwriting, and hands one that is already cached to
 * decide_cached, which may ask the user and try again with overwriting. A "to all" answer lives in
 * `mode`, shared by the files of one call. Successes are returned, failures become lines of a
 * single warning, and skipped files appear in neither.
 */
#include "app/firmware/firmware_import.hpp"

#include "app/application/application.hpp"
#include "app/dialogs/dialog_provider.hpp"
#include "core/firmware/fw_dist_repo.hpp"

#include <QPointer>
#include <algorithm>
#include <filesystem>

namespace zar::zel {
namespace {

// The numbers are those import_file returns, which import_once casts directly, so the two must
// change together.
enum class import_code { imported = 0, not_package = 1, unknown_key = 2, cached = 3, copy_failed = 4 };

enum class overwrite_mode { ask, all, none };

// One import of the repository, with what it tells.
struct import_attempt {
    import_code code = import_code::imported;
    std::string key;
    core::fw_version version;
    std::string error;
};

import_attempt import_once(const std::filesystem::path& path, bool overwrite)
{
    import_attempt attempt;
    attempt.code = import_code(application::instance().fw_dist_repo()->import_file(path, overwrite, &attempt.key,
                                                                                   &attempt.version, &attempt.error));
    return attempt;
}

QString display_name(const QString& file)
{
    // Takes what follows the last separator of either kind: in "C:\fw\a.bin" the slash gives -1
    // and the backslash 5, so the name starts at 6, "a.bin". Without a separator -1 + 1 is 0, and
    // the whole text stays.
    return file.mid(std::max(file.lastIndexOf('/'), file.lastIndexOf('\\')) + 1);
}

QMessageBox::StandardButton ask_overwrite(QWidget* parent, const import_attempt& cached, bool several)
{
    const QMessageBox::StandardButtons buttons =
        several ? QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll
                : QMessageBox::Yes | QMessageBox::No;
    const QString text =
        QString("Firmware %1 for '%2' is already present in the local cache. Overwrite it?")
            .arg(QString::fromStdString(cached.version.to_string()), QString::fromStdString(cached.key));
    return dialogs().ask(parent, "Firmware Already Present", text, buttons, QMessageBox::Yes);
}

// The import of a cached file as the mode and the user decide; stays `cached` when skipped.
import_attempt decide_cached(QWidget* parent, const std::filesystem::path& path, const import_attempt& cached,
                             bool several, overwrite_mode& mode)
{
    if (mode == overwrite_mode::ask) {
        switch (ask_overwrite(parent, cached, several)) {
        case QMessageBox::YesToAll:
            // Sets the mode for the files still to come; falling through overwrites this one as
            // well.
            mode = overwrite_mode::all;
            [[fallthrough]];
        case QMessageBox::Yes:
            return import_once(path, true);
        case QMessageBox::NoToAll:
            mode = overwrite_mode::none;
            return cached;
        // Skips this file alone: the mode stays `ask`, so the next cached file asks again.
        default:
            return cached;
        }
    }
    // Reached only when an earlier answer has set the mode, since each case above returns.
    return mode == overwrite_mode::all ? import_once(path, true) : cached;
}

QString error_line(const QString& name, const import_attempt& attempt)
{
    switch (attempt.code) {
    case import_code::not_package:
        return QString("%1: not a valid firmware package").arg(name);
    case import_code::unknown_key:
        return QString("%1: does not match any known device firmware ID").arg(name);
    case import_code::copy_failed:
        return QString("%1: failed to copy into the local cache (%2)").arg(name, QString::fromStdString(attempt.error));
    // Imported and cached files have no line; the caller does not ask for one.
    default:
        return QString();
    }
}

} // namespace

std::vector<imported_firmware> import_firmware_files(QWidget* asking, const QStringList& files)
{
    // The asking page can go while a box is open; the boxes after that have no parent.
    const QPointer<QWidget> parent(asking);
    std::vector<imported_firmware> imported;
    QStringList errors;
    overwrite_mode mode = overwrite_mode::ask;
    for (const QString& file : files) {
        const std::filesystem::path path(file.toStdString());
        // The first try does not overwrite, so a cached package comes back as `cached`, with the
        // key and version that the question shows.
        import_attempt attempt = import_once(path, false);
        if (attempt.code == import_code::cached)
            attempt = decide_cached(parent, path, attempt, files.size() > 1, mode);
        if (attempt.code == import_code::imported)
            imported.push_back({attempt.key, attempt.version});
        else if (attempt.code != import_code::cached)
            errors.append(error_line(display_name(file), attempt));
    }
    if (!errors.isEmpty())
        dialogs().warning(parent, "Import Failed", "Some files could not be imported:\n\n" + errors.join("\n"));
    return imported;
}

} // namespace zar::zel
