// A settings file's text taken into a TOVEN 2's settings as the import does: YAML to a value tree,
// the check that it fits the device's tree, the file taking the tree's kinds, the merge and the
// serializer's write into the block.
// The text is also loaded into yaml-cpp's node tree and walked: both readings must give the same
// tree, or the same refusal with the same members kept.

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value.hpp"
#include "core/value/value_check.hpp"
#include "tests/support/core/value/same_tree.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

template <class Import>
std::optional<std::string> refusal_of(Import import)
{
    try {
        import();
    } catch (const YAML::Exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Toven2 toven2;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    value file;
    value walked;
    const auto refusal = refusal_of([&] { file.from_yaml_text(text); });
    if (refusal != refusal_of([&] { walked.from_yaml(YAML::Load(std::string(text))); }) ||
        !zar::test_support::same_tree(file, walked))
        std::abort();
    if (refusal)
        return 0;
    value tree = toven2.tree;
    if (first_mismatch(file, tree) || !shares_a_member(file, tree))
        return 0;
    conform_kinds(file, tree);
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
