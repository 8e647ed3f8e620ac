#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
class value;
}

namespace zar::zel {

// Writes the tree as one YAML document, replacing the file only once the whole text is written.
bool save_settings_yaml(const core::value& tree, const QString& path);

// What became of a settings file.
struct settings_load {
    // Why nothing was taken; nothing when the file was merged.
    std::optional<QString> refusal;
    // The file's settings the tree has no place for, which the merge left out.
    std::vector<std::string> left_out;
};

// Why the device would not take the tree with the file merged in, or nothing.
using merge_check = std::function<std::optional<QString>(const core::value& merged)>;

// Loads a YAML file of settings into the tree: only when the whole file fits the tree's shapes,
// shares at least one setting with it and `check` takes the result, and then under the serializer
// lock, since transfers merge into the same tree.
settings_load load_settings_yaml(core::value& tree, const QString& path, const merge_check& check);

} // namespace zar::zel
