/*
 * Supplies the IPv4 validator and fills typed text up to four parts for storing.
 */
#include "app/editor/ipv4_address_setting.hpp"

#include "app/editor/ipv4_validator.hpp"

#include <QStringList>

namespace zar::zel {

QValidator* ipv4_address_setting::make_validator(QObject* parent) const
{
    return new ipv4_validator(parent);
}

QString ipv4_address_setting::complete(const QString& text) const
{
    const QStringList typed = text.split('.', Qt::KeepEmptyParts);
    QStringList parts;
    for (qsizetype i = 0; i < 4; ++i)
        parts << (i < typed.size() && !typed[i].isEmpty() ? typed[i] : QString("0"));
    return parts.join('.');
}

} // namespace zar::zel
