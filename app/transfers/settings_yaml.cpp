#include "app/transfers/settings_yaml.hpp"

#include "app/files/save_file.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "core/options/option_table.hpp"
#include "core/value/value.hpp"
#include "core/value/value_check.hpp"
#include "core/value/value_text.hpp"
#include "core/value/yaml_text.hpp"

#include <QFile>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/yaml.h>

namespace zar::zel {
namespace {

settings_load refused(load_fault fault, const QString& why)
{
    return {why, {}, fault};
}

// A file whose top level is no mapping is no settings file; below it, a value does not fit its field.
settings_load mismatch_refusal(const core::value_mismatch& mismatch)
{
    if (mismatch.path.empty())
        return refused(load_fault::not_yaml, "top level: " + QString::fromStdString(mismatch.reason));
    return refused(load_fault::unfit_value, QString::fromStdString(mismatch.path + ": " + mismatch.reason));
}

// The document's tree with each scalar as the text it is written with ("0x10", "1e30", ".nan"),
// tag and quotes left out. Read only after the document was read into a tree, which refuses what
// no settings file holds (cycles, too many nodes).
core::value written_scalars(const YAML::Node& node)
{
    if (node.IsScalar())
        return core::value(std::string(node.Scalar()));
    if (node.IsMap()) {
        core::value::object_type members;
        for (const auto& pair : node)
            members[pair.first.as<std::string>()] = written_scalars(pair.second);
        return core::value(std::move(members));
    }
    core::value v;
    if (node.IsSequence()) {
        core::value::array_type elements;
        for (const YAML::Node& element : node)
            elements.push_back(written_scalars(element));
        v.set_array(std::move(elements));
    }
    return v;
}

// The file's settings, and each of its scalars as written, or why they cannot be taken.
std::optional<QString> read_file(const QString& path, core::value& out, core::value& written)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot open " + path + ": " + file.errorString();
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    out.from_yaml_text(text);
    written = written_scalars(YAML::Load(std::string(text)));
    return std::nullopt;
}

// A scalar of the file as read, as written, and the kind its field gives it.
struct file_scalar {
    const core::value* read = nullptr;
    const core::value* written = nullptr;
    const core::value* kind = nullptr;
};

const core::value* member_of(const core::value* v, const std::string& key)
{
    return v != nullptr && v->is_object() ? v->find(key) : nullptr;
}

const core::value* element_of(const core::value* v, std::size_t i)
{
    return v != nullptr && v->is_array() && i < v->get_array().size() ? &v->get_array()[i] : nullptr;
}

// The scalar at `wanted`, walking only the members on the way to it.
std::optional<file_scalar> scalar_at(const file_scalar& at, const std::string& path, const std::string& wanted)
{
    if (path == wanted)
        return at.read->is_object() || at.read->is_array() ? std::nullopt : std::optional(at);
    if (!wanted.starts_with(path))
        return std::nullopt;
    if (at.read->is_object()) {
        for (const auto& [key, member] : at.read->get_object()) {
            const file_scalar next{&member, member_of(at.written, key), member_of(at.kind, key)};
            if (next.written == nullptr)
                continue;
            if (auto found = scalar_at(next, path.empty() ? key : path + "." + key, wanted))
                return found;
        }
    } else if (at.read->is_array()) {
        for (std::size_t i = 0; i < at.read->get_array().size(); ++i) {
            const file_scalar next{&at.read->get_array()[i], element_of(at.written, i), element_of(at.kind, i)};
            if (next.written == nullptr)
                continue;
            if (auto found = scalar_at(next, path + "[" + std::to_string(i) + "]", wanted))
                return found;
        }
    }
    return std::nullopt;
}

// The texts a reason may give the scalar by: as read, and in the kind of its field.
std::vector<std::string> given_texts(const file_scalar& scalar)
{
    std::vector<std::string> texts{core::scalar_text(*scalar.read)};
    if (scalar.kind != nullptr) {
        core::value conformed = *scalar.read;
        core::conform_kinds(conformed, *scalar.kind);
        texts.push_back(core::scalar_text(conformed));
    }
    return texts;
}

// A reason names the value of the field it is about first ("300 is outside 0 to 255") or last
// ("expected a bool, found 2"), by the number's text the file's tree gives it: it names it as the
// file writes it instead ("0x100", "1e30", ".nan"). Texts are named as they are already.
QString named_as_written(const QString& refusal, const core::value& file, const core::value& written,
                         const core::value& kinds)
{
    const qsizetype colon = refusal.indexOf(": ");
    if (colon < 0)
        return refusal;
    const auto scalar = scalar_at({&file, &written, &kinds}, std::string(), refusal.left(colon).toStdString());
    if (!scalar || scalar->read->is_string() || !scalar->written->is_string())
        return refusal;
    const QString as_written = QString::fromStdString(scalar->written->get_string());
    const QString reason = refusal.mid(colon + 2);
    for (const std::string& text : given_texts(*scalar)) {
        const QString given = QString::fromStdString(text);
        if (reason.startsWith(given + " "))
            return refusal.left(colon + 2) + as_written + reason.mid(given.size());
        if (reason.endsWith("found " + given))
            return refusal.left(colon + 2) + reason.chopped(given.size()) + as_written;
    }
    return refusal;
}

// Where the text breaks the YAML rules, without the library's name in front.
QString syntax_error(const YAML::Exception& e)
{
    const QString reason = QString::fromStdString(e.msg);
    if (e.mark.is_null())
        return reason;
    return QString("line %1, column %2: %3").arg(e.mark.line + 1).arg(e.mark.column + 1).arg(reason);
}

// "N/A" leaves an option's stored number as it is, so the tree takes the label the device holds
// there, which the page can show. Only options get here with "N/A": every other field refuses it.
void take_held_labels(core::value& file, const core::value& held, std::size_t depth)
{
    if (depth > core::value_check_depth_limit)
        return;
    if (file.is_object() && held.is_object()) {
        for (auto& [key, member] : file.get_object()) {
            if (const core::value* found = held.find(key))
                take_held_labels(member, *found, depth + 1);
        }
    } else if (file.is_array() && held.is_array()) {
        auto& rows = file.get_array();
        for (std::size_t i = 0; i < std::min(rows.size(), held.get_array().size()); ++i)
            take_held_labels(rows[i], held.get_array()[i], depth + 1);
    } else if (held.is_string() && file == core::value(core::no_option_label)) {
        file = held;
    }
}

} // namespace

std::optional<QString> save_settings_yaml(const core::value& tree, const QString& path)
{
    const std::string written = core::to_yaml_text(tree) + '\n';
    return save_file(path, QByteArray(written.data(), static_cast<qsizetype>(written.size())));
}

settings_load merge_settings(core::value& tree, const core::value& kinds, core::value file, const merge_check& check)
{
    if (const auto mismatch = core::first_mismatch(file, kinds))
        return mismatch_refusal(*mismatch);
    if (!core::shares_a_member(file, tree))
        return refused(load_fault::no_setting, "the file holds no settings of this device");
    core::conform_kinds(file, kinds);
    if (auto why = check(file))
        return refused(load_fault::unfit_value, *why);
    take_held_labels(file, kinds, 0);
    settings_load taken{std::nullopt, core::members_missing_from(file, tree)};
    const std::lock_guard hold(core::serializer_lock());
    tree.merge(file);
    return taken;
}

settings_load load_settings_yaml(core::value& tree, const core::value& kinds, const QString& path,
                                 const merge_check& check)
{
    try {
        core::value file;
        core::value written;
        if (auto unreadable = read_file(path, file, written))
            return refused(load_fault::not_yaml, *unreadable);
        settings_load loaded = merge_settings(tree, kinds, file, check);
        if (loaded.refusal)
            loaded.refusal = named_as_written(*loaded.refusal, file, written, kinds);
        return loaded;
    } catch (const YAML::Exception& e) {
        return refused(load_fault::not_yaml, syntax_error(e));
    } catch (const std::exception& e) {
        return refused(load_fault::not_yaml, QString::fromUtf8(e.what()));
    }
}

} // namespace zar::zel
