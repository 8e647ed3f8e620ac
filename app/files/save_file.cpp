/*
 * Writes through a QSaveFile, whose temporary file replaces the target only at commit, so a failed
 * or short write leaves the old content in place.
 */
#include "app/files/save_file.hpp"

#include <QSaveFile>

namespace zar::zel {

std::optional<QString> save_file(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | mode))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace zar::zel
