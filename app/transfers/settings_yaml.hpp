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

// Writes the tree as one YAML document, replacing the file only once the whole text is written. Why
// it could not, or nothing.
std::optional<QString> save_settings_yaml(const core::value& tree, const QString& path);

// What a refused file is: no YAML mapping at all (unreadable, broken, empty or not a mapping), a
// mapping without a setting of the device, or a file with a value its field cannot take.
enum class load_fault { not_yaml, no_setting, unfit_value };

// What became of a settings file.
struct settings_load {
    // Why nothing was taken; nothing when the file was merged.
    std::optional<QString> refusal;
    // The file's settings the tree has no place for, which the merge left out.
    std::vector<std::string> left_out;
    // What kind of file a refusal met.
    load_fault fault = load_fault::unfit_value;
};

// Why the device would not take a file whose numbers have the kinds of their fields, or nothing.
using merge_check = std::function<std::optional<QString>(const core::value& file)>;

// Loads a YAML file of settings into the tree: only when the whole file fits the shapes and kinds of
// `kinds` (the tree as its fields type it), shares at least one setting with the tree and `check`
// takes it, and then under the serializer lock, since transfers merge into the same tree. The
// file's numbers take the kinds of `kinds`, and an option the file gives as "N/A" (leave as stored)
// takes the label `kinds` holds. A refusal names a number or flag as the file writes it.
settings_load load_settings_yaml(core::value& tree, const core::value& kinds, const QString& path,
                                 const merge_check& check);

// The same for settings already read from a file.
settings_load merge_settings(core::value& tree, const core::value& kinds, core::value file, const merge_check& check);

} // namespace zar::zel
