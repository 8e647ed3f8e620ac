/*
 * Looks up, for a firmware image name, which two entries hold its major and minor version.
 * findVersionEntries searches a fixed table that is built on the first call and only read
 * afterwards, so no set-up call is needed. Names must match exactly, including case, and a name
 * with no row gives a pair of nulls instead of an error. The pointers handed out refer to string
 * literals: they stay valid for the whole run and must not be freed.
 */
#include "zarorv/firmware/version_entries.hpp"

#include <string_view>
#include <unordered_map>

namespace zarorv::Bootloader {
namespace {

using EntryNames = std::pair<const char*, const char*>;

// The table is a function-local static, which C++ builds once even if several threads make the
// first call together. Its keys are views, not copies, so a new row needs a literal or other text
// that outlives the table.
const std::unordered_map<std::string_view, EntryNames>& versionEntryTable()
{
    // Some images share a sibling's entries; the Sennet SG2 FFG row mixes its own major with the
    // SG2 minor on purpose.
    static const std::unordered_map<std::string_view, EntryNames> table = {
        {"toven2_core", {"toven2_core_version_major", "toven2_core_version_minor"}},
        {"toven2_core_sg4", {"toven2_core_sg4_version_major", "toven2_core_sg4_version_minor"}},
        {"TeskA2B_SW_bin", {"TeskA2B_SW_Version_Major", "TeskA2B_SW_Version_Minor"}},
        {"TeskA2B_REVB_SW_bin", {"TeskA2B_SW_Version_Major", "TeskA2B_SW_Version_Minor"}},
        {"TeskKelder_SW_bin", {"TeskKelder_SW_Version_Major", "TeskKelder_SW_Version_Minor"}},
        {"TeskKelder3_SW_bin", {"TeskKelder3_SW_Version_Major", "TeskKelder3_SW_Version_Minor"}},
        {"TeskSennet_SG2_SW_bin", {"TeskSennet_SG2_SW_Version_Major", "TeskSennet_SG2_SW_Version_Minor"}},
        {"TeskSennet_SG2_FFG_SW_bin", {"TeskSennet_SG2_FFG_SW_Version_Major", "TeskSennet_SG2_SW_Version_Minor"}},
        {"TeskSennet2_SW_bin_p1", {"TeskSennet2_SW_Version_Major", "TeskSennet2_SW_Version_Minor"}},
        {"TeskSennet2_SW_bin_p2", {"TeskSennet2_SW_Version_Major", "TeskSennet2_SW_Version_Minor"}},
        {"TeskMorvane_SW_bin", {"TeskMorvane_SW_Version_Major", "TeskMorvane_SW_Version_Minor"}},
        {"TeskMorvane_FFG_SW_bin", {"TeskMorvane_SW_Version_Major", "TeskMorvane_SW_Version_Minor"}},
        {"TeskMorvane_USBz_SW_bin", {"TeskMorvane_USBz_SW_Version_Major", "TeskMorvane_USBz_SW_Version_Minor"}},
        {"TeskMorvane_USBz_Z7010_SW_bin", {"TeskMorvane_USBz_SW_Version_Major", "TeskMorvane_USBz_SW_Version_Minor"}},
        {"TeskMorvane_USBz_Z7007s_SW_bin", {"TeskMorvane_USBz_SW_Version_Major", "TeskMorvane_USBz_SW_Version_Minor"}},
        {"TeskMorvane2_T1S_LIN_SW_bin",
         {"TeskMorvane2_T1S_LIN_SW_Version_Major", "TeskMorvane2_T1S_LIN_SW_Version_Minor"}},
        {"TeskMorvane2_T1S_CAN_SW_bin",
         {"TeskMorvane2_T1S_CAN_SW_Version_Major", "TeskMorvane2_T1S_CAN_SW_Version_Minor"}},
        {"TeskLusk2_SW_bin", {"TeskLusk2_SW_Version_Major", "TeskLusk2_SW_Version_Minor"}},
        {"TeskLusk2_Z7010_SW_bin", {"TeskLusk2_SW_Version_Major", "TeskLusk2_SW_Version_Minor"}},
        {"TeskLuskT1S_SW_bin", {"TeskLuskT1S_SW_Version_Major", "TeskLuskT1S_SW_Version_Minor"}},
        {"brlo44_core_ief", {"brlo44_core_version_major", "brlo44_core_version_minor"}},
    };
    return table;
}

} // namespace

std::pair<const char*, const char*> findVersionEntries(const std::string& imageName)
{
    const auto& table = versionEntryTable();
    // TeskA2B_REVB_SW_bin, for one, yields TeskA2B_SW_Version_Major and TeskA2B_SW_Version_Minor,
    // the same pair as TeskA2B_SW_bin.
    const auto found = table.find(imageName);
    // No row holds a null, so testing either pointer tells the two outcomes apart.
    if (found == table.end())
        return {nullptr, nullptr};
    return found->second;
}

} // namespace zarorv::Bootloader
