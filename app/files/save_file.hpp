#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

namespace zar::zel {

// Writes `bytes` to `path`, replacing the file only once all of them are written. Why it could not
// (the system's reason, such as "No such file or directory"), or nothing when it could.
std::optional<QString> save_file(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = {});

} // namespace zar::zel
