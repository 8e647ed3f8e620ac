/*
 * Supplies the hardware address validator and pads typed text to six two-digit parts for storing.
 */
#include "app/editor/mac_address_setting.hpp"

#include "app/editor/mac_address_validator.hpp"

#include <QStringList>

namespace zar::zel {

QValidator* mac_address_setting::make_validator(QObject* parent) const
{
    return new mac_address_validator(parent);
}

QString mac_address_setting::complete(const QString& text) const
{
    const QStringList typed = text.split(':', Qt::KeepEmptyParts);
    QStringList parts;
    for (qsizetype i = 0; i < 6; ++i) {
        const QString part = i < typed.size() ? typed[i] : QString();
        // Padding goes in front, so "a" becomes "0a" and keeps its value; an empty part becomes
        // "00".
        parts << part.rightJustified(2, '0');
    }
    return parts.join(':');
}

} // namespace zar::zel
