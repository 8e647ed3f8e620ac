#pragma once

#include "core/firmware/fw_version.hpp"

#include <QStringList>
#include <string>
#include <vector>

class QWidget;

namespace zar::zel {

// A package file copied into the user's firmware cache.
struct imported_firmware {
    // The firmware family key: the file name's stem.
    std::string key;
    core::fw_version version;
};

// Copies package files into the user's cache in order, asking before it overwrites a cached package;
// the files that failed are listed together in one warning at the end.
std::vector<imported_firmware> import_firmware_files(QWidget* parent, const QStringList& files);

} // namespace zar::zel
