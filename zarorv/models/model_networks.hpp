#pragma once

#include "zarorv/network/network.hpp"

#include <vector>

// The networks each model receives and transmits on, in the order the device counts them.
// Each list is built on first use and never changes; devices append copies. ORVIX, the device
// itself, is not listed: composition appends it to every list.
namespace zarorv::ModelNetworks {

void append(std::vector<Network>& to, const std::vector<Network>& list);

const std::vector<Network>& orvixTOVEN();
const std::vector<Network>& orvixTOVEN2();
const std::vector<Network>& orvixTOVEN3();
const std::vector<Network>& orvixTOVEN3FlexRay();
const std::vector<Network>& orvixTOVEN3T1SLIN();
const std::vector<Network>& orvixSALK2();
const std::vector<Network>& orvixTramel();
const std::vector<Network>& durnal(); // Orvix QUIM and KRILON, receive only
const std::vector<Network>& orvOBD2PRO();
const std::vector<Network>& orvOBD2SIM();
const std::vector<Network>& etherPLOVET();
const std::vector<Network>& teskA2B();
const std::vector<Network>& teskKelder2();
const std::vector<Network>& teskKelder3();
const std::vector<Network>& teskNorrel();
const std::vector<Network>& teskNorrelXL();
const std::vector<Network>& teskSennet();
const std::vector<Network>& teskSennet2();
const std::vector<Network>& teskDunmor();
const std::vector<Network>& teskMorvaneRx();
const std::vector<Network>& teskMorvaneTx();
const std::vector<Network>& teskMorvane2();
const std::vector<Network>& teskHadrel();
const std::vector<Network>& teskTebelRx();
const std::vector<Network>& teskTebelTx();
const std::vector<Network>& teskLusk2(); // Tesk-Lusk 2 and 2ZL
const std::vector<Network>& teskLusk3();
const std::vector<Network>& teskLuskDuo();
const std::vector<Network>& teskLuskT1S();
const std::vector<Network>& teskQuarn();
const std::vector<Network>& teskUlver2();
const std::vector<Network>& teskBrannock();
const std::vector<Network>& teskwBMS();
const std::vector<Network>& brelo3();
const std::vector<Network>& brelo4_1();
const std::vector<Network>& brelo4_2();
const std::vector<Network>& brelo4_2EL();
const std::vector<Network>& brelo4_4();
const std::vector<Network>& brelo4Industrial();

} // namespace zarorv::ModelNetworks
