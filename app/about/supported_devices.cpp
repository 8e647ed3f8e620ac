/*
 * Keeps two fixed tables of device types and turns them into display text. Both tables are built
 * on first use and handed out by reference, so callers share one copy. Product names are looked up
 * by type when the lines are made, not stored in the tables.
 */
#include "app/about/supported_devices.hpp"

#include "zarorv/device/device_type.hpp"

namespace zar::zel {

const std::vector<std::uint32_t>& supported_device_order()
{
    namespace type = zarorv::DeviceType;
    static const std::vector<std::uint32_t> order{
        type::OrvixTOVEN2, type::OrvixTOVEN3,  type::OrvixTOVEN3FlexRay, type::OrvixTOVEN3T1SLIN,
        type::OrvixSALK2,  type::TeskA2B,      type::TeskKelder2,        type::TeskKelder3,
        type::TeskNorrel,  type::TeskNorrelXL, type::TeskSennet,         type::TeskSennet2,
        type::TeskMorvane, type::TeskMorvane2, type::TeskLusk2,          type::TeskLusk3,
        type::TeskLuskT1S, type::TeskwBMS,     type::Brelo4_1,           type::Brelo4_2,
        type::Brelo4_2EL,  type::Brelo4_4,     type::Brelo4Industrial,   type::Marlo,
    };
    return order;
}

const std::vector<supported_device_note>& supported_device_notes()
{
    static const std::vector<supported_device_note> notes{{zarorv::DeviceType::TeskHadrel, "Missing Switch Panel"}};
    return notes;
}

QStringList supported_device_lines()
{
    QStringList lines;
    for (const std::uint32_t type : supported_device_order())
        lines << QString::fromUtf8(zarorv::DeviceType::genericName(type));
    // A noted type is absent from the order table, so it appears once, as its name followed by "*
    // (Missing Switch Panel)".
    for (const supported_device_note& noted : supported_device_notes())
        lines << QString::fromUtf8(zarorv::DeviceType::genericName(noted.device_type)) + "* (" + noted.note + ")";
    return lines;
}

} // namespace zar::zel
