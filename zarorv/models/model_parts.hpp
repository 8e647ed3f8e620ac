/*
 * Ties each model class to the settings class and the two disk drivers it is built with, entirely
 * at compile time. A model is looked up by its type: its `ModelParts` specialization inherits
 * three type names from `Composition`, in the same order as the template parameters of
 * `Device::initialize`, which creates one object of each. The model classes are only declared,
 * while the settings and driver headers are included in full, so code that composes a device finds
 * complete types for the parts. No objects or state live here.
 */
#pragma once

#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/disk/durnal_disk_read_driver.hpp"
#include "zarorv/device/disk/ext_extractor_disk_read_driver.hpp"
#include "zarorv/device/disk/null_driver.hpp"
#include "zarorv/device/disk/orv_memory_disk_driver.hpp"
#include "zarorv/models/settings/brelo3_settings.hpp"
#include "zarorv/models/settings/brelo4_1_2_settings.hpp"
#include "zarorv/models/settings/brelo4_1_settings.hpp"
#include "zarorv/models/settings/brelo4_2_settings.hpp"
#include "zarorv/models/settings/brelo4_2el_settings.hpp"
#include "zarorv/models/settings/brelo4_4_2el_settings.hpp"
#include "zarorv/models/settings/brelo4_4_settings.hpp"
#include "zarorv/models/settings/brelo4_industrial_settings.hpp"
#include "zarorv/models/settings/ether_plovet_settings.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"
#include "zarorv/models/settings/orvix_salk2_settings.hpp"
#include "zarorv/models/settings/orvix_toven2_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"
#include "zarorv/models/settings/orvix_toven_settings.hpp"
#include "zarorv/models/settings/orvix_tramel_settings.hpp"
#include "zarorv/models/settings/tesk_a2b_settings.hpp"
#include "zarorv/models/settings/tesk_brannock_settings.hpp"
#include "zarorv/models/settings/tesk_dunmor_settings.hpp"
#include "zarorv/models/settings/tesk_hadrel_settings.hpp"
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk2_settings.hpp"
#include "zarorv/models/settings/tesk_lusk3_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_duo_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_t1s_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"
#include "zarorv/models/settings/tesk_morvane_settings.hpp"
#include "zarorv/models/settings/tesk_norrel_settings.hpp"
#include "zarorv/models/settings/tesk_quarn_settings.hpp"
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"
#include "zarorv/models/settings/tesk_sennet_settings.hpp"
#include "zarorv/models/settings/tesk_tebel_settings.hpp"
#include "zarorv/models/settings/tesk_ulver2_settings.hpp"
#include "zarorv/models/settings/tesk_wbms_settings.hpp"

namespace zarorv {

// A declaration is enough, as the models serve here only as template arguments and are never
// created or inspected. The table thus does not depend on the headers that define them.
class EtherPLOVET;
class OrvOBD2PRO;
class OrvOBD2SIM;
class OrvixTramel;
class OrvixTOVEN;
class OrvixTOVEN2;
class OrvixTOVEN3;
class OrvixTOVEN3FlexRay;
class OrvixTOVEN3T1SLIN;
class OrvixSALK2;
class OrvixQUIM;
class OrvixKRILON;
class TeskA2B;
class TeskKelder2;
class TeskKelder3;
class TeskLuskT1S;
class TeskNorrel;
class TeskNorrelXL;
class TeskSennet;
class TeskSennet2;
class TeskTebel;
class TeskMorvane;
class TeskMorvane2;
class TeskHadrel;
class TeskLusk2;
class TeskLusk2ZL;
class TeskLusk3;
class TeskDunmor;
class TeskLuskDuo;
class TeskQuarn;
class TeskUlver2;
class TeskBrannock;
class TeskwBMS;
class Brelo3;
class Brelo4_1;
class Brelo4_2;
class Brelo4_2EL;
class Brelo4_4;
class Brelo4Industrial;
class Marlo;

// The settings class and the two disk drivers a model is built with.
template <class SettingsClass, class DiskReadClass, class DiskWriteClass>
struct Composition {
    using Settings = SettingsClass;
    using DiskReadDriver = DiskReadClass;
    using DiskWriteDriver = DiskWriteClass;
};

// The primary template is declared but left undefined on purpose of lookup: naming the parts of a
// model without a specialization stops the build instead of choosing default parts. A new model
// therefore needs a declaration above and a specialization below, visible before its parts are
// first used.
template <class Model>
struct ModelParts;

// The arguments are settings, read driver, write driver. Nothing here checks the order of the two
// drivers. A model takes `NullDriver` for both or for neither.
template <>
struct ModelParts<EtherPLOVET> : Composition<EtherPLOVETSettings, Disk::NullDriver, Disk::NullDriver> {};
// `NullSettings` still gives the device a settings object: `Device::initialize` creates one and
// passes it to `configureSettings` without a null test, so the slot cannot be left out.
template <>
struct ModelParts<OrvOBD2PRO> : Composition<NullSettings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<OrvOBD2SIM> : Composition<NullSettings, Disk::NullDriver, Disk::NullDriver> {};
// The read and write drivers may be different classes. This pair, the extractor for reading and
// the memory driver for writing, recurs for the TOVEN 3 family, Sennet, Tebel and Morvane models.
template <>
struct ModelParts<OrvixTramel>
    : Composition<OrvixTramelSettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<OrvixTOVEN> : Composition<OrvixTOVENSettings, Disk::NullDriver, Disk::NullDriver> {};
// Unlike the TOVEN 3 models, it names the memory driver for both directions. `Device::initialize`
// still makes two separate objects, so no state held in one is shared with the other through the
// object itself.
template <>
struct ModelParts<OrvixTOVEN2>
    : Composition<OrvixTOVEN2Settings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<OrvixTOVEN3>
    : Composition<OrvixTOVEN3Settings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<OrvixTOVEN3FlexRay>
    : Composition<OrvixTOVEN3FlexRaySettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
// The class name must match the board variant: the three TOVEN 3 models have the same drivers and
// differ here in their settings alone.
template <>
struct ModelParts<OrvixTOVEN3T1SLIN>
    : Composition<OrvixTOVEN3T1SLINSettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<OrvixSALK2>
    : Composition<OrvixSALK2Settings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
// QUIM and KRILON are the two models that read through `DurnalDiskReadDriver`. They have real disk
// drivers although their settings are `NullSettings`; the two choices are independent.
template <>
struct ModelParts<OrvixQUIM> : Composition<NullSettings, Disk::DurnalDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<OrvixKRILON> : Composition<NullSettings, Disk::DurnalDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskA2B> : Composition<TeskA2BSettings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskKelder2>
    : Composition<TeskKelder2Settings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskKelder3>
    : Composition<TeskKelder3Settings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
// The other Lusk models below take `NullDriver` twice, so drivers cannot be inferred from the
// family name.
template <>
struct ModelParts<TeskLuskT1S>
    : Composition<TeskLuskT1SSettings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskNorrel> : Composition<TeskNorrelSettings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {
};
// Shares `TeskNorrelSettings` with `TeskNorrel`, so a change to that class reaches both models.
template <>
struct ModelParts<TeskNorrelXL>
    : Composition<TeskNorrelSettings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskSennet>
    : Composition<TeskSennetSettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskSennet2>
    : Composition<TeskSennet2Settings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskTebel>
    : Composition<TeskTebelSettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskMorvane>
    : Composition<TeskMorvaneSettings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
// Uses the same drivers as `TeskMorvane` but its own settings class, so the settings of the two
// can change apart.
template <>
struct ModelParts<TeskMorvane2>
    : Composition<TeskMorvane2Settings, Disk::ExtExtractorDiskReadDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<TeskHadrel> : Composition<TeskHadrelSettings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<TeskLusk2> : Composition<TeskLusk2Settings, Disk::NullDriver, Disk::NullDriver> {};
// Reuses the settings class of `TeskLusk2`; the two compositions are identical, yet each model
// needs its own specialization, because lookup goes by exact type.
template <>
struct ModelParts<TeskLusk2ZL> : Composition<TeskLusk2Settings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<TeskLusk3> : Composition<TeskLusk3Settings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<TeskDunmor> : Composition<TeskDunmorSettings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<TeskLuskDuo> : Composition<TeskLuskDuoSettings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<TeskQuarn> : Composition<TeskQuarnSettings, Disk::NullDriver, Disk::NullDriver> {};
// Both directions use the memory driver, while `TeskBrannock` below has none for either.
template <>
struct ModelParts<TeskUlver2> : Composition<TeskUlver2Settings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {
};
template <>
struct ModelParts<TeskBrannock> : Composition<TeskBrannockSettings, Disk::NullDriver, Disk::NullDriver> {};
// The last entry with a working disk driver pair; the Brelo and Marlo models that follow all take
// `NullDriver` twice.
template <>
struct ModelParts<TeskwBMS> : Composition<TeskwBMSSettings, Disk::OrvMemoryDiskDriver, Disk::OrvMemoryDiskDriver> {};
template <>
struct ModelParts<Brelo3> : Composition<Brelo3Settings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<Brelo4_1> : Composition<Brelo4_1Settings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<Brelo4_2> : Composition<Brelo4_2Settings, Disk::NullDriver, Disk::NullDriver> {};
// Has a settings class of its own and does not reuse the one of `Brelo4_2`: a specialization
// inherits nothing from that of a similarly named model.
template <>
struct ModelParts<Brelo4_2EL> : Composition<Brelo4_2ELSettings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<Brelo4_4> : Composition<Brelo4_4Settings, Disk::NullDriver, Disk::NullDriver> {};
template <>
struct ModelParts<Brelo4Industrial> : Composition<Brelo4IndustrialSettings, Disk::NullDriver, Disk::NullDriver> {};
// With `NullDriver` in both slots the device still gets two driver objects, so its disk driver
// pointers are set like those of the other models.
template <>
struct ModelParts<Marlo> : Composition<MarloSettings, Disk::NullDriver, Disk::NullDriver> {};

} // namespace zarorv
