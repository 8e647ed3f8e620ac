#include "app/transfers/settings_yaml.hpp"

#include "app/files/save_file.hpp"
#include "core/device/orvix/serializer_lock.hpp"
#include "core/value/value.hpp"
#include "core/value/value_check.hpp"
#include "core/value/yaml_text.hpp"

#include <QFile>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>
#include <yaml-cpp/exceptions.h>

namespace zar::zel {
namespace {

QString describe(const core::value_mismatch& mismatch)
{
    const QString where = mismatch.path.empty() ? QString("top level") : QString::fromStdString(mismatch.path);
    return where + ": " + QString::fromStdString(mismatch.reason);
}

// The file's settings, or why they cannot be taken.
std::optional<QString> read_file(const QString& path, core::value& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot open " + path + ": " + file.errorString();
    const QByteArray text = file.readAll();
    out.from_yaml_text(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return std::nullopt;
}

// Where the text breaks the YAML rules, without the library's name in front.
QString syntax_error(const YAML::Exception& e)
{
    const QString reason = QString::fromStdString(e.msg);
    if (e.mark.is_null())
        return reason;
    return QString("line %1, column %2: %3").arg(e.mark.line + 1).arg(e.mark.column + 1).arg(reason);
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
        return {describe(*mismatch), {}};
    if (!core::shares_a_member(file, tree))
        return {QString("the file holds no settings of this device"), {}};
    core::conform_kinds(file, kinds);
    if (auto refused = check(file))
        return {refused, {}};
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
        if (auto unreadable = read_file(path, file))
            return {unreadable, {}};
        return merge_settings(tree, kinds, std::move(file), check);
    } catch (const YAML::Exception& e) {
        return {syntax_error(e), {}};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), {}};
    }
}

} // namespace zar::zel
