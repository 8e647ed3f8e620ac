#pragma once

#include "app/wbms/hex_octets.hpp"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace zar::zel {

// What a WIL manager reports about itself, as the manager page shows it.
struct manager_record {
    std::array<std::uint8_t, 8> mac{};
    std::array<std::uint8_t, 8> peer_mac{};
    std::uint16_t sensor_buffer_count = 0;
    std::uint32_t configuration_hash = 0;
    bool dual_configuration = false;
    bool encryption_enabled = false;
    std::array<std::uint8_t, 13> nonce{};
    std::array<std::uint16_t, 4> software_version{};
};

// The eight label texts of a manager card, in order.
template <typename Record>
std::array<QString, 8> manager_texts(const Record& r)
{
    QStringList nonce;
    for (auto byte : r.nonce)
        nonce.append(QString::number(static_cast<unsigned>(byte)));
    const auto yes_no = [](bool on) { return QString(on ? "True" : "False"); };
    return {
        "MAC: " + hex_octets(r.mac),
        "PeerMAC: " + hex_octets(r.peer_mac),
        "Sensor Buffer Count: " + QString::number(r.sensor_buffer_count),
        "Configuration Hash: " + QString::number(r.configuration_hash),
        "Dual Configuration: " + yes_no(r.dual_configuration != 0),
        "Encryption Enabled: " + yes_no(r.encryption_enabled != 0),
        "Nonce: " + nonce.join(' '),
        QString("Software Version: %1.%2.%3.%4")
            .arg(r.software_version[0])
            .arg(r.software_version[1])
            .arg(r.software_version[2])
            .arg(r.software_version[3]),
    };
}

} // namespace zar::zel
