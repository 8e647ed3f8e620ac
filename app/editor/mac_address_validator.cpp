#include "app/editor/mac_address_validator.hpp"

#include "app/editor/parse_number.hpp"

namespace zar::zel {

mac_address_validator::mac_address_validator(QObject* parent) : QValidator(parent) {}

QValidator::State mac_address_validator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    const QStringList parts = input.split(':', Qt::KeepEmptyParts);
    const auto count = static_cast<std::uint64_t>(parts.size());
    if (count > octets)
        return Invalid;
    for (const QString& part : parts) {
        if (!part.isEmpty() && (part.size() > 2 || !parse_number<std::uint8_t>(part.toStdString(), 16)))
            return Invalid;
    }
    return count == octets ? Acceptable : Intermediate;
}

} // namespace zar::zel
