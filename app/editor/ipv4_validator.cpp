/*
 * Judges the text after each edit, refusing only what could not become an address by further
 * typing.
 */
#include "app/editor/ipv4_validator.hpp"

#include "app/editor/parse_number.hpp"

#include <cstdint>

namespace zar::zel {

ipv4_validator::ipv4_validator(QObject* parent) : QValidator(parent) {}

QValidator::State ipv4_validator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    const QStringList parts = input.split('.', Qt::KeepEmptyParts);
    if (parts.size() > 4)
        return Invalid;
    for (const QString& part : parts) {
        // The length test stops "0001", which would parse as 1; "256" fails in parse_number
        // because it overflows eight bits.
        if (!part.isEmpty() && (part.size() > 3 || !parse_number<std::uint8_t>(part.toStdString())))
            return Invalid;
    }
    return Intermediate;
}

} // namespace zar::zel
