#include "app/transfers/settings_yaml.hpp"

#include "core/device/orvix/serializer_lock.hpp"
#include "core/value/value.hpp"
#include "core/value/value_check.hpp"
#include "core/value/yaml_text.hpp"

#include <QFile>
#include <QSaveFile>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string_view>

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

} // namespace

bool save_settings_yaml(const core::value& tree, const QString& path)
{
    const std::string written = core::to_yaml_text(tree) + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(written.data(), static_cast<qint64>(written.size())) != static_cast<qint64>(written.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> load_settings_yaml(core::value& tree, const QString& path)
{
    try {
        core::value file;
        if (auto unreadable = read_file(path, file))
            return unreadable;
        if (const auto mismatch = core::first_mismatch(file, tree))
            return describe(*mismatch);
        if (!core::shares_a_member(file, tree))
            return QString("the file holds no settings of this device");
        const std::lock_guard hold(core::serializer_lock());
        tree.merge(file);
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace zar::zel
