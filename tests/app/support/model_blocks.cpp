/*
 * Lists the device models as a table, each row joining a display name and a settings code to a
 * function that produces the simulator's default block. Tests walk the whole table or pick one row
 * by its code. Blocks are made when a row's function is called, not when the table is built.
 */
#include "tests/app/support/model_blocks.hpp"

#include "devsim/models/brelo4_defaults.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/marlo_defaults.hpp"
#include "devsim/models/tesk_media_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "devsim/models/wbms_defaults.hpp"
#include "devsim/sfp/sfp_model.hpp"

#include <algorithm>

namespace zar::test_support {
namespace {

// `model` must be a key that `find_sfp_model` knows, because its result is dereferenced at once.
// The SFP rows share this helper and differ only in the key they pass: "SFP KM-A" asks for
// "sfp-km-a".
std::vector<std::uint8_t> sfp_factory(const char* model)
{
    return zar::devsim::sfp_factory_block(*zar::devsim::find_sfp_model(model));
}

} // namespace

const std::vector<model_block>& model_blocks()
{
    // Built once, on the first call, and kept until the program ends, so references to the table
    // and its rows stay valid and may be held by callers. The lambdas bring the simulator's
    // separate functions to the one signature `factory_block` has. As it returns a vector by
    // value, a test can change the bytes it receives without affecting later calls. The order of
    // the rows is the order in which a test walking the table meets the models.
    static const std::vector<model_block> models = {
        {"TOVEN 2", zar::core::settings_codes::toven2, [] { return zar::devsim::toven2_default_settings(); }},
        {"TOVEN 3", zar::core::settings_codes::toven3, [] { return zar::devsim::toven3_default_settings(); }},
        {"SALK 2", zar::core::settings_codes::salk2, [] { return zar::devsim::salk2_default_settings(); }},
        {"Tramel", zar::core::settings_codes::orvix_tramel, [] { return zar::devsim::tramel_default_settings(); }},
        {"TOVEN3 FlexRay", zar::core::settings_codes::toven3_flexray,
         [] { return zar::devsim::toven3_flexray_default_settings(); }},
        {"TOVEN3 T1S/LIN", zar::core::settings_codes::toven3_t1s_lin,
         [] { return zar::devsim::toven3_t1s_lin_default_settings(); }},
        {"Brelo 4-1", zar::core::settings_codes::brelo4_1, [] { return zar::devsim::brelo4_2_default_settings(); }},
        {"Brelo 4-2", zar::core::settings_codes::brelo4_2, [] { return zar::devsim::brelo4_2_default_settings(); }},
        {"Brelo 4-4", zar::core::settings_codes::brelo4_4, [] { return zar::devsim::brelo4_4_default_settings(); }},
        {"Brelo 4-2EL", zar::core::settings_codes::brelo4_2el,
         [] { return zar::devsim::brelo4_2el_default_settings(); }},
        {"Brelo 4 Industrial", zar::core::settings_codes::brelo4_industrial,
         [] { return zar::devsim::brelo4_industrial_default_settings(); }},
        {"Marlo", zar::core::settings_codes::marlo, [] { return zar::devsim::marlo_default_settings(); }},
        {"Tesk-wBMS", zar::core::settings_codes::teskwbms, [] { return zar::devsim::wbms_default_settings(); }},
        {"Lusk 2", zar::core::settings_codes::tesklusk2, [] { return zar::devsim::lusk2_default_settings(); }},
        {"Lusk 3", zar::core::settings_codes::tesklusk3, [] { return zar::devsim::lusk3_default_settings(); }},
        {"Lusk T1S", zar::core::settings_codes::teskluskt1s, [] { return zar::devsim::lusk_t1s_default_settings(); }},
        {"Ulver 2", zar::core::settings_codes::teskulver2, [] { return zar::devsim::ulver2_default_settings(); }},
        {"Norrel", zar::core::settings_codes::tesknorrel, [] { return zar::devsim::norrel_default_settings(); }},
        {"NorrelXL", zar::core::settings_codes::tesknorrel_xl,
         [] { return zar::devsim::norrel_xl_default_settings(); }},
        {"Hadrel", zar::core::settings_codes::teskhadrel, [] { return zar::devsim::hadrel_default_settings(); }},
        {"Morvane", zar::core::settings_codes::teskmorvane, [] { return zar::devsim::morvane_default_settings(); }},
        {"Morvane 2", zar::core::settings_codes::teskmorvane2, [] { return zar::devsim::morvane2_default_settings(); }},
        {"Sennet", zar::core::settings_codes::tesksennet, [] { return zar::devsim::sennet_default_settings(); }},
        {"Sennet 2", zar::core::settings_codes::tesksennet2, [] { return zar::devsim::sennet2_default_settings(); }},
        {"A2B", zar::core::settings_codes::teska2b, [] { return zar::devsim::a2b_default_settings(); }},
        {"Kelder 2", zar::core::settings_codes::teskkelder2, [] { return zar::devsim::kelder2_default_settings(); }},
        {"Kelder 3", zar::core::settings_codes::teskkelder3, [] { return zar::devsim::kelder3_default_settings(); }},
        {"SFP KM-A", zar::core::settings_codes::sfp_km_a, [] { return sfp_factory("sfp-km-a"); }},
        {"SFP KM-B", zar::core::settings_codes::sfp_km_b, [] { return sfp_factory("sfp-km-b"); }},
        {"SFP KM-C", zar::core::settings_codes::sfp_km_c, [] { return sfp_factory("sfp-km-c"); }},
        {"SFP KM-D", zar::core::settings_codes::sfp_km_d, [] { return sfp_factory("sfp-km-d"); }},
        {"SFP KM-E", zar::core::settings_codes::sfp_km_e, [] { return sfp_factory("sfp-km-e"); }},
    };
    return models;
}

const model_block& model_block_of(int code)
{
    const auto& models = model_blocks();
    // The code must be in the table: the search result is dereferenced without a check for the
    // end. The first match wins, so a new row needs a code no earlier row has, or it can't be
    // found here. For example, the code `marlo` passes over the rows before it and gives the one
    // named "Marlo", whose `factory_block` then makes the Marlo defaults.
    return *std::find_if(models.begin(), models.end(), [code](const model_block& m) { return m.code == code; });
}

} // namespace zar::test_support
