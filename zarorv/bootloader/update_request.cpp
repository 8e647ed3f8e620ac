/*
 * Serialises an update request field by field instead of copying the struct, whose alignment
 * padding would otherwise end up among the 14 header bytes.
 */
#include "zarorv/bootloader/update_request.hpp"

#include "zarorv/util/wire_bytes.hpp"

namespace zarorv::Bootloader {

std::vector<uint8_t> makeUpdateRequest(const CommandHeader& header, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> request;
    request.reserve(CommandHeader::size + data.size());
    // The order fixes the offsets: chip 0, update 4, target 5, value 6, total 10. UpdateAnswers
    // reads total at that same offset.
    wire::appendU32(request, header.chip);
    request.push_back(static_cast<uint8_t>(header.update));
    request.push_back(header.target);
    wire::appendU32(request, header.value);
    wire::appendU32(request, header.total);
    request.insert(request.end(), data.begin(), data.end());
    return request;
}

} // namespace zarorv::Bootloader
