#pragma once

#include <QString>
#include <QStringList>

namespace zar::zel {

// Bytes as upper-case two-digit hex octets joined by ":", first byte first.
template <typename Bytes>
QString hex_octets(const Bytes& bytes)
{
    QStringList octets;
    for (auto octet : bytes)
        octets.append(QString("%1").arg(static_cast<unsigned>(octet), 2, 16, QChar('0')).toUpper());
    return octets.join(':');
}

} // namespace zar::zel
