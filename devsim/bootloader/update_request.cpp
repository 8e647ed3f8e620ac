/*
 * Converts between the bytes of an update request and its header and data. Both functions must
 * keep the same field order and widths, 4 + 1 + 1 + 4 + 4 = 14 bytes.
 */
#include "devsim/bootloader/update_request.hpp"

namespace zar::devsim {

std::optional<update_request> update_request_of(byte_view data)
{
    if (data.size() < command_header::size)
        return std::nullopt;
    update_request request;
    request.header.chip = get_u32(data, 0);
    // A code outside the enumeration is kept as it is, for the responder's switch to refuse.
    request.header.update = static_cast<update_code>(data[4]);
    request.header.target = data[5];
    request.header.value = get_u32(data, 6);
    request.header.total = get_u32(data, 10);
    request.data.assign(data.begin() + command_header::size, data.end());
    return request;
}

void put_header(byte_vector& out, const command_header& header)
{
    put_u32(out, header.chip);
    out.push_back(static_cast<std::uint8_t>(header.update));
    out.push_back(header.target);
    put_u32(out, header.value);
    put_u32(out, header.total);
}

} // namespace zar::devsim
