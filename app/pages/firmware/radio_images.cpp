/*
 * Maps packed WIL versions to radio image names in one constant table that callers share by
 * reference.
 */
#include "app/pages/firmware/radio_images.hpp"

namespace zar::zel {

const std::map<std::uint32_t, std::string>& radio_images()
{
    static const std::map<std::uint32_t, std::string> images{
        {0x0101000C, "tesk_bms_mchip_WIL_1_1_ief"},      {0x02000058, "tesk_bms_mchip_WIL_2_0_ief"},
        {0x0200091A, "tesk_bms_mchip_WIL_2_0_9_26_ief"}, {0x02010047, "tesk_bms_mchip_WIL_2_1_ief"},
        {0x0202000F, "tesk_bms_mchip_WIL_2_2_ief"},      {0x0203020B, "tesk_bms_mchip_WIL_2_3_ief"},
        {0x03010009, "tesk_bms_mchip_WIL_3_1_0_9_ief"},  {0x03020000, "tesk_bms_mchip_WIL_3_2_0_ief"},
        {0x0303001B, "tesk_bms_mchip_WIL_3_3_0_27_ief"},
    };
    return images;
}

} // namespace zar::zel
