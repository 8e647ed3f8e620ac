/*
 * Turns the record of a found device into a device object of the matching model class. One
 * constant table pairs each serial rule with a factory function; the lookup walks it from the top
 * and calls the factory of the first rule that takes the record's serial, passing the whole record
 * on. A serial that no rule takes gives an empty pointer instead of an error, so the result needs
 * a test before use. The same table is also handed out as a read-only view.
 */
#include "zarorv/models/model_catalogue.hpp"

#include "zarorv/link/serial_field.hpp"
#include "zarorv/models/model_classes.hpp"

#include <algorithm>
#include <iterator>

namespace zarorv {
namespace {

// Each table row stores the address of one instantiation of this template, so all factories share
// the signature `ModelEntry::make` expects, whatever class they build.
template <class Model>
std::shared_ptr<Device> make(const FoundDevice& record)
{
    // The result converts to `shared_ptr<Device>`, so each `Model` in the table must derive
    // publicly from `Device`.
    return std::make_shared<Model>(record);
}

// In the order discovery tries them; no serial matches two rules.
constexpr ModelEntry catalogue[] = {
    {SerialRule::prefix("W5"), make<EtherPLOVET>},
    {SerialRule::prefix("W6"), make<OrvOBD2PRO>},
    {SerialRule::prefix("W8"), make<OrvOBD2SIM>},
    {SerialRule::prefix("W9"), make<OrvixTramel>},
    {SerialRule::range("50000", "79999"), make<OrvixTOVEN>},
    {SerialRule::prefix("X6"), make<OrvixTOVEN2>},
    {SerialRule::prefix("X7"), make<OrvixTOVEN3>},
    {SerialRule::prefix("X9"), make<OrvixTOVEN3FlexRay>},
    {SerialRule::prefix("X5"), make<OrvixTOVEN3T1SLIN>},
    {SerialRule::prefix("J7"), make<OrvixSALK2>},
    {SerialRule::prefix("40"), make<OrvixQUIM>},
    {SerialRule::prefix("30"), make<OrvixKRILON>},
    {SerialRule::prefix("J9"), make<TeskA2B>},
    {SerialRule::range("K50300", "K5ZZZZ"), make<TeskKelder2>},
    {SerialRule::prefix("K6"), make<TeskKelder3>},
    {SerialRule::prefix("K7"), make<TeskLuskT1S>},
    {SerialRule::prefix("K8"), make<TeskNorrel>},
    {SerialRule::prefix("K9"), make<TeskNorrelXL>},
    {SerialRule::prefix("Q5"), make<TeskSennet>},
    {SerialRule::prefix("Q7"), make<TeskSennet2>},
    {SerialRule::prefix("Q8"), make<TeskTebel>},
    {SerialRule::prefix("Q9"), make<TeskMorvane>},
    {SerialRule::prefix("Z5"), make<TeskMorvane2>},
    {SerialRule::prefix("Z9"), make<TeskHadrel>},
    {SerialRule::prefix("U5"), make<TeskLusk2>},
    {SerialRule::prefix("U6"), make<TeskLusk2ZL>},
    {SerialRule::prefix("U7"), make<TeskLusk3>},
    {SerialRule::prefix("U8"), make<TeskDunmor>},
    {SerialRule::prefix("U9"), make<TeskLuskDuo>},
    {SerialRule::prefix("N7"), make<TeskQuarn>},
    {SerialRule::prefix("J5"), make<TeskUlver2>},
    {SerialRule::prefix("J6"), make<TeskBrannock>},
    {SerialRule::prefix("J8"), make<TeskwBMS>},
    {SerialRule::range("80000", "139999"), make<Brelo3>},
    {SerialRule::prefix("Y5"), make<Brelo4_1>},
    {SerialRule::prefix("Y8"), make<Brelo4_2>},
    {SerialRule::prefix("Y7"), make<Brelo4_2EL>},
    {SerialRule::prefix("Z8"), make<Brelo4_4>},
    {SerialRule::prefix("H9"), make<Brelo4Industrial>},
    {SerialRule::prefix("N6"), make<Marlo>},
};

} // namespace

std::span<const ModelEntry> modelCatalogue()
{
    // The span borrows the static table, which lives as long as the program, so it can be kept and
    // copied freely.
    return catalogue;
}

std::shared_ptr<Device> makeModelDevice(const FoundDevice& record)
{
    const auto serial = serialFieldText(record.serial);
    // A serial that fills the whole field was cut off on its way here: it names no known device.
    if (serial.size() == sizeof record.serial)
        return nullptr;
    const auto entry = std::find_if(std::begin(catalogue), std::end(catalogue),
                                    [serial](const ModelEntry& model) { return model.rule.matches(serial); });
    // A serial starting with W9 stops the search at the fourth row and becomes an `OrvixTramel`.
    // The end test must come first, since the end iterator has no `make` to call.
    return entry != std::end(catalogue) ? entry->make(record) : nullptr;
}

} // namespace zarorv
