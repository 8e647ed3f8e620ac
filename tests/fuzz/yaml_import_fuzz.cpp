// A settings file's text taken into a TOVEN 2's settings as the import does: YAML to a value tree,
// the check that it fits the device's tree, the merge and the serializer's write into the block.

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value.hpp"
#include "core/value/value_check.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace {

using namespace zar::core;

// The device's tree is read from a zeroed block: the import checks only its shape and kinds.
struct Toven2 {
    event_manager events;
    std::unique_ptr<isettings_serializer> serializer = create_settings_serializer(settings_codes::toven2, &events);
    std::vector<std::uint8_t> zeros = std::vector<std::uint8_t>(serializer->size());
    value tree = serializer->get(zeros.data(), serializer->size());
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Toven2 toven2;
    value file;
    try {
        file.from_yaml(YAML::Load(std::string(reinterpret_cast<const char*>(data), size)));
    } catch (const YAML::Exception&) {
        return 0;
    }
    value tree = toven2.tree;
    if (first_mismatch(file, tree) || !shares_a_member(file, tree))
        return 0;
    tree.merge(file);
    // The block is written no further than its size.
    std::vector<std::uint8_t> block = toven2.zeros;
    block.resize(block.size() + 64, 0xA5);
    toven2.serializer->set(tree, block.data(), static_cast<std::uint32_t>(toven2.zeros.size()));
    for (size_t i = toven2.zeros.size(); i < block.size(); ++i)
        if (block[i] != 0xA5)
            std::abort();
    return 0;
}
