#pragma once

#include <QString>
#include <optional>

namespace zar::core {
class value;
}

namespace zar::zel {

// Writes the tree as one YAML document, replacing the file only once the whole text is written.
bool save_settings_yaml(const core::value& tree, const QString& path);

// Loads a YAML file of settings into the tree: only when the whole file fits the tree's shapes and
// shares at least one setting with it, and then under the serializer lock, since transfers merge
// into the same tree. Returns why nothing changed, or nothing on success.
std::optional<QString> load_settings_yaml(core::value& tree, const QString& path);

} // namespace zar::zel
