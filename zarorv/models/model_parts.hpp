#pragma once

#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/disk_driver_stand_in.hpp"

namespace zarorv {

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

template <class Model>
struct ModelParts;

template <>
struct ModelParts<EtherPLOVET> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvOBD2PRO> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvOBD2SIM> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTramel> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTOVEN> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTOVEN2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTOVEN3> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTOVEN3FlexRay> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixTOVEN3T1SLIN> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixSALK2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixQUIM> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<OrvixKRILON> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskA2B> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskKelder2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskKelder3> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskLuskT1S> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskNorrel> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskNorrelXL> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskSennet> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskSennet2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskTebel> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskMorvane> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskMorvane2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskHadrel> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskLusk2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskLusk2ZL> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskLusk3> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskDunmor> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskLuskDuo> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskQuarn> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskUlver2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskBrannock> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<TeskwBMS> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo3> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo4_1> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo4_2> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo4_2EL> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo4_4> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Brelo4Industrial> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};
template <>
struct ModelParts<Marlo> : Composition<NullSettings, Disk::StandInDriver, Disk::StandInDriver> {};

} // namespace zarorv
