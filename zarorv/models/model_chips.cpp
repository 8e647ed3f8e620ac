/*
 * Holds the fixed tables of flashable chips, one list per model or per board variant. Two small
 * helpers build the entries, one for each kind of image, and two family functions join the chips
 * that related models share with the model's own. Each accessor keeps its list in a function-local
 * static: the first call builds it, with initialization guarded by the language against concurrent
 * callers, and later calls return a reference to the same object. Callers can therefore hold the
 * references for the rest of the program's run but must not expect a fresh copy.
 */
#include "zarorv/models/model_chips.hpp"

#include <array>
#include <map>

namespace zarorv::ModelChips {
namespace {

// These two values fill the same `ChipInfo` field and tell the kinds of image apart. The `ief` and
// `archive` helpers set them, so the lists choose a kind by choosing a helper.
constexpr uint32_t iefImage = 0;
constexpr uint32_t archiveImage = 1;

// `checked` false marks an image for another hardware revision of the same part.
ChipInfo ief(uint8_t id, const char* name, const char* image, size_t versionIndex, bool checked = true)
{
    // The helper takes a single image name. A chip made of several images gets its `imageNames`
    // filled in after this call, as `teskSennet2` does.
    return {id, checked, name, image, versionIndex, iefImage, {}};
}

// It takes the same arguments as `ief` and differs in the image kind alone, so an entry that uses
// the wrong helper still compiles.
ChipInfo archive(uint8_t id, const char* name, const char* image, size_t versionIndex, bool checked = true)
{
    return {id, checked, name, image, versionIndex, archiveImage, {}};
}

// The three TOVEN 3 generation chips, followed by the model's own.
std::vector<ChipInfo> toven3FamilyChips(std::vector<ChipInfo> own)
{
    // These chips take version indexes 0 to 2, which is why a model's own chips start at 3.
    std::vector<ChipInfo> list = {
        ief(0x52, "ZCHIP", "toven3_zchip_ief", 0),
        ief(0x5B, "SCHIP", "toven3_schip_ief", 1),
        ief(0x6D, "Linux Flash", "toven3_lnx_flash_ief", 2),
    };
    // The model's chips go behind the family's, because list order is the order in which the
    // update looks at them. An empty `own` adds nothing.
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

// The Morvane loggers' main application chip(s), then the USB chip and the SFP modules they share.
std::vector<ChipInfo> morvaneFamily(std::vector<ChipInfo> application)
{
    // The three USB entries share version index 2, and only the first is checked. The five SFP
    // modules share index 3 and are all checked. The application chips passed in use index 1.
    const std::vector<ChipInfo> shared = {
        archive(0x58, "USB ZCHIP", "TeskMorvane_USBz_SW_bin", 2),
        archive(0x6C, "USB ZCHIP", "TeskMorvane_USBz_Z7010_SW_bin", 2, false),
        archive(0x6E, "USB ZCHIP", "TeskMorvane_USBz_Z7007s_SW_bin", 2, false),
        ief(0x61, "SFP-KM-A0", "sfp_km_a_mchip_ief", 3),
        ief(0x7A, "SFP-KM-B0", "sfp_km_b_mchip_ief", 3),
        ief(0x7F, "SFP-KM-D1", "sfp_module_km_d_ief", 3),
        ief(0x7C, "SFP-KM-C0", "sfp_module_km_c_ief", 3),
        ief(0x84, "SFP-KM-E", "sfp_module_km_e_ief", 3),
    };
    // `application` is this function's own copy, so it can grow without touching the caller's
    // list. `teskMorvane` passes two chips and gets ten back; each `teskMorvane2` variant passes
    // one and gets nine.
    application.insert(application.end(), shared.begin(), shared.end());
    return application;
}

} // namespace

const std::vector<ChipInfo>& none()
{
    // The empty list is a static so that a reference to it stays valid after the return;
    // `teskwBMS` hands the same object on for a radio it does not know.
    static const std::vector<ChipInfo> list;
    return list;
}

const std::vector<ChipInfo>& orvixTramel()
{
    static const std::vector<ChipInfo> list = {
        ief(0x79, "ZCHIP", "orvix_tramel_zchip_ief", 0),
        ief(0x7E, "Linux Flash", "orvix_tramel_lnx_flash_ief", 1),
    };
    return list;
}

const std::vector<ChipInfo>& orvixTOVEN2(int32_t variant)
{
    // Both lists are built on the first call, whichever variant asks. They differ in the third
    // chip alone, in its id (0x29 or 0x69) as well as its image.
    static const std::array<std::vector<ChipInfo>, 2> lists = {
        std::vector<ChipInfo>{
            ief(0x27, "MCHIP", "toven2_mchip_ief", 0),
            ief(0x2B, "ZCHIP", "toven2_zchip_ief", 1),
            ief(0x29, "Core", "toven2_core", 2),
        },
        std::vector<ChipInfo>{
            ief(0x27, "MCHIP", "toven2_mchip_ief", 0),
            ief(0x2B, "ZCHIP", "toven2_zchip_ief", 1),
            ief(0x69, "Core", "toven2_core_sg4", 2),
        },
    };
    // Comparing with 1 instead of indexing by `variant` keeps the index inside the array for any
    // input: -1, 0 and 5 all select the first list.
    return lists[variant == 1 ? 1 : 0];
}

const std::vector<ChipInfo>& orvixTOVEN3()
{
    static const auto list = toven3FamilyChips({ief(0x6F, "PALK-01-Z", "palk_01_8dw_zchip_ief", 3)});
    return list;
}

const std::vector<ChipInfo>& orvixTOVEN3FlexRay()
{
    // The two chips of its own continue the family's version indexes with 3 and 4, giving five
    // chips in all.
    static const auto list = toven3FamilyChips({
        ief(0x73, "PALK-02-Z", "palk_02_fr_zchip_ief", 3),
        ief(0x76, "PALK-02-F", "palk_02_fr_fchip_ief", 4),
    });
    return list;
}

const std::vector<ChipInfo>& orvixTOVEN3T1SLIN()
{
    static const auto list = toven3FamilyChips({ief(0x81, "PALK-04-Z", "palk_04_t1s_lin_zchip_ief", 3)});
    return list;
}

const std::vector<ChipInfo>& orvixSALK2()
{
    // The empty argument leaves exactly the three family chips.
    static const auto list = toven3FamilyChips({});
    return list;
}

const std::vector<ChipInfo>& teskA2B()
{
    // Both entries carry version index 0, as they are alternatives for one part and not two chips
    // side by side; the second is unchecked.
    static const std::vector<ChipInfo> list = {
        archive(0x5D, "ZCHIP", "TeskA2B_SW_bin", 0),
        archive(0x74, "ZCHIP", "TeskA2B_REVB_SW_bin", 0, false),
    };
    return list;
}

const std::vector<ChipInfo>& teskKelder2()
{
    static const std::vector<ChipInfo> list = {archive(0x72, "ZCHIP", "TeskKelder_SW_bin", 0)};
    return list;
}

const std::vector<ChipInfo>& teskKelder3()
{
    static const std::vector<ChipInfo> list = {archive(0x7D, "ZCHIP", "TeskKelder3_SW_bin", 0)};
    return list;
}

const std::vector<ChipInfo>& teskNorrel()
{
    static const std::vector<ChipInfo> list = {ief(0x5C, "MCHIP", "norrel_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& teskNorrelXL()
{
    // Two chip ids share one image here, and both are checked. Id 0x5C is also the one
    // `teskNorrel` lists.
    static const std::vector<ChipInfo> list = {
        ief(0x64, "MCHIP", "norrel_mchip_ief", 0),
        ief(0x5C, "MCHIP", "norrel_mchip_ief", 0),
    };
    return list;
}

const std::vector<ChipInfo>& teskSennet2()
{
    // The lambda runs once, during the static's initialization, so the first chip can be changed
    // after it is built while the finished list stays const.
    static const std::vector<ChipInfo> list = [] {
        std::vector<ChipInfo> chips = {
            archive(0x66, "ZCHIP", "TeskSennet2_SW_bin_p1", 0),
            ief(0x7B, "MCHIP", "sennet2_sysmon_ief", 1),
        };
        // The full set of names includes the first image again, so `imageNames` alone covers both
        // parts, in order.
        chips[0].imageNames = {"TeskSennet2_SW_bin_p1", "TeskSennet2_SW_bin_p2"};
        return chips;
    }();
    return list;
}

const std::vector<ChipInfo>& teskSennet()
{
    static const std::vector<ChipInfo> list = {
        archive(0x2D, "ZCHIP", "TeskSennet_SG2_SW_bin", 0),
        archive(0x70, "ZCHIP", "TeskSennet_SG2_FFG_SW_bin", 0, false),
    };
    return list;
}

const std::vector<ChipInfo>& teskDunmor()
{
    static const std::vector<ChipInfo> list = {ief(0x87, "MCHIP", "teskdunmor_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& teskMorvane2(int32_t variant)
{
    // The family function runs once per variant, so each list has its own copy of the shared
    // chips. The two differ only in the image name of chip 0x83.
    static const std::array<std::vector<ChipInfo>, 2> lists = {
        morvaneFamily({archive(0x83, "ZCHIP", "TeskMorvane2_T1S_LIN_SW_bin", 1)}),
        morvaneFamily({archive(0x83, "ZCHIP", "TeskMorvane2_T1S_CAN_SW_bin", 1)}),
    };
    return lists[variant == 1 ? 1 : 0];
}

const std::vector<ChipInfo>& teskMorvane()
{
    static const auto list = morvaneFamily({
        archive(0x59, "ZCHIP", "TeskMorvane_SW_bin", 1),
        archive(0x75, "ZCHIP", "TeskMorvane_FFG_SW_bin", 1, false),
    });
    return list;
}

const std::vector<ChipInfo>& teskHadrel()
{
    // The version index is 1 although the chip stands first in its list: the index is not a
    // position in the list.
    static const std::vector<ChipInfo> list = {ief(0x54, "MCHIP", "hadrel_mchip_ief", 1)};
    return list;
}

const std::vector<ChipInfo>& teskLusk2()
{
    static const std::vector<ChipInfo> list = {
        archive(0x47, "ZCHIP", "TeskLusk2_SW_bin", 0),
        archive(0x68, "ZCHIP", "TeskLusk2_Z7010_SW_bin", 0, false),
    };
    return list;
}

const std::vector<ChipInfo>& teskLusk2ZL()
{
    static const std::vector<ChipInfo> list = {ief(0x6B, "MCHIP", "tesklusk2_zl_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& teskLusk3()
{
    static const std::vector<ChipInfo> list = {ief(0x71, "MCHIP", "tesklusk3_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& teskLuskT1S()
{
    static const std::vector<ChipInfo> list = {archive(0x82, "ZCHIP", "TeskLuskT1S_SW_bin", 1)};
    return list;
}

const std::vector<ChipInfo>& teskUlver2()
{
    static const std::vector<ChipInfo> list = {archive(0x33, "ZCHIP", "TeskUlver2_SW_bin", 0)};
    return list;
}

const std::vector<ChipInfo>& teskwBMS(int32_t variant)
{
    // Maps a radio version to a list of one chip. Id, name and version index are the same for each
    // radio; only the image changes, so supporting another radio takes one more row in `radios`.
    static const std::map<int32_t, std::vector<ChipInfo>> lists = [] {
        const std::pair<int32_t, const char*> radios[] = {
            {0x0202000F, "tesk_bms_mchip_WIL_2_2_ief"},      {0x0101000C, "tesk_bms_mchip_WIL_1_1_ief"},
            {0x02000058, "tesk_bms_mchip_WIL_2_0_ief"},      {0x0200091A, "tesk_bms_mchip_WIL_2_0_9_26_ief"},
            {0x02010047, "tesk_bms_mchip_WIL_2_1_ief"},      {0x0203020B, "tesk_bms_mchip_WIL_2_3_ief"},
            {0x03010009, "tesk_bms_mchip_WIL_3_1_0_9_ief"},  {0x03020000, "tesk_bms_mchip_WIL_3_2_0_ief"},
            {0x0303001B, "tesk_bms_mchip_WIL_3_3_0_27_ief"},
        };
        std::map<int32_t, std::vector<ChipInfo>> byRadio;
        for (const auto& [radio, image] : radios)
            byRadio[radio] = {ief(0x6A, "MCHIP", image, 0)};
        return byRadio;
    }();
    // The match is exact: 0x02010047 finds its image, while 0x02010048 finds nothing, with no
    // fallback to a near version. `find` is used because `operator[]` would insert and does not
    // work on a const map.
    const auto found = lists.find(variant);
    // Both branches are lvalues of the same const type, so the result refers to a static list and
    // no temporary is made.
    return found == lists.end() ? none() : found->second;
}

const std::vector<ChipInfo>& brelo4Industrial()
{
    static const std::vector<ChipInfo> list = {ief(0x55, "MCHIP", "brlo4_ind_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& brelo4_1()
{
    static const std::vector<ChipInfo> list = {ief(0x3E, "MCHIP", "brlo41_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& brelo4_2()
{
    static const std::vector<ChipInfo> list = {ief(0x3F, "MCHIP", "brlo42_mchip_ief", 0)};
    return list;
}

const std::vector<ChipInfo>& brelo4_2EL()
{
    // Both ids take the same image, which is also the MCHIP image of `brelo4_4`, so a change to
    // that image name concerns both models.
    static const std::vector<ChipInfo> list = {
        ief(0x43, "MCHIP", "brlo44_mchip_ief", 0),
        ief(0x1E, "MCHIP", "brlo44_mchip_ief", 0),
    };
    return list;
}

const std::vector<ChipInfo>& brelo4_4()
{
    static const std::vector<ChipInfo> list = {
        ief(0x1E, "MCHIP", "brlo44_mchip_ief", 0),
        ief(0x1F, "SCHIP", "brlo44_schip_ief", 1),
        ief(0x40, "Core", "brlo44_core_ief", 2),
    };
    return list;
}

const std::vector<ChipInfo>& marlo()
{
    // Both entries are unchecked and carry version index 0.
    static const std::vector<ChipInfo> list = {
        ief(0x34, "MCHIP", "marlo_mchip_ief", 0, false),
        ief(0x3A, "Ext. Flash", "marlo_ext_flash_ief", 0, false),
    };
    return list;
}

} // namespace zarorv::ModelChips
