/*
 * Feeds pseudo-random blocks through get and set for five fixture structs and checks what comes
 * back. roles_of first walks a struct's field lists, recursing into nested structs and arrays, and
 * gives each byte a role; check_round_trips then uses the roles to prepare source blocks and to
 * decide which bytes may differ.
 */
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace zar::core {
namespace {

enum class byte_role { plain, boolean, reserved };

// Declared ahead because mark_struct_roles and mark_roles call each other.
template <class M>
void mark_roles(std::size_t offset, std::vector<byte_role>& roles);

template <class T>
void mark_struct_roles(std::size_t offset, std::vector<byte_role>& roles)
{
    // A field's offset counts from its own struct, so the struct's offset is added at each level
    // to index the roles of the whole block.
    for_each_field<T>(
        [&](const auto& f) { mark_roles<typename std::decay_t<decltype(f)>::type>(offset + f.offset, roles); });
}

template <class M>
struct array_traits : std::false_type {};

template <class E, std::size_t N>
struct array_traits<packed_array<E, N>> : std::true_type {
    using element = E;
    static constexpr std::size_t count = N;
};

// Which bytes of a layout are bools and which are reserved, found from its field lists.
template <class M>
void mark_roles(std::size_t offset, std::vector<byte_role>& roles)
{
    if constexpr (settings_struct<M>) {
        mark_struct_roles<M>(offset, roles);
    } else if constexpr (array_traits<M>::value) {
        using E = typename array_traits<M>::element;
        for (std::size_t i = 0; i < array_traits<M>::count; ++i)
            mark_roles<E>(offset + i * sizeof(E), roles);
    } else if constexpr (is_reserved_v<M>) {
        for (std::size_t i = 0; i < sizeof(M); ++i)
            roles[offset + i] = byte_role::reserved;
    } else if constexpr (std::is_same_v<M, bool>) {
        roles[offset] = byte_role::boolean;
    }
}

template <class T>
std::vector<byte_role> roles_of()
{
    // Bytes that no branch of mark_roles claims stay plain, so they must come back exactly as in
    // the source.
    std::vector<byte_role> roles(sizeof(T), byte_role::plain);
    mark_struct_roles<T>(0, roles);
    return roles;
}

// For pseudo-random blocks: a block whose bools are 0 or 1 writes back byte for byte over any
// other block except for that block's reserved bytes, and any block reads the same after a write
// of its own tree.
template <class T>
void check_round_trips()
{
    SCOPED_TRACE(sizeof(T));
    // The seed is fixed, so a failure comes back with the same bytes on the next run.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto roles = roles_of<T>();
    const auto random_block = [&] {
        std::vector<std::uint8_t> block(sizeof(T));
        for (auto& b : block)
            b = static_cast<std::uint8_t>(byte(random));
        return block;
    };
    event_manager events;
    fixtures::log_recorder log(events);
    settings_serializer<T> serializer(&events);
    for (int round = 0; round < 200; ++round) {
        auto source = random_block();
        // set stores a bool as 0 or 1, so a source byte such as 0x07 is cut to its lowest bit, 1;
        // otherwise it could not match the target.
        for (std::size_t i = 0; i < roles.size(); ++i)
            if (roles[i] == byte_role::boolean)
                source[i] &= 1;
        const auto target_before = random_block();
        auto target = target_before;
        ASSERT_TRUE(serializer.set(serializer.get(source.data(), sizeof(T)), target.data(), sizeof(T)));
        for (std::size_t i = 0; i < roles.size(); ++i)
            ASSERT_EQ(target[i], roles[i] == byte_role::reserved ? target_before[i] : source[i]) << "byte " << i;

        // Here the bool bytes stay random, and a write may turn 0x07 into 0x01, so the trees are
        // compared and not the bytes.
        auto any = random_block();
        const value tree = serializer.get(any.data(), sizeof(T));
        ASSERT_TRUE(serializer.set(tree, any.data(), sizeof(T)));
        ASSERT_EQ(serializer.get(any.data(), sizeof(T)), tree);
    }
    // Also means that no field in these fixtures may refuse or log a random value.
    EXPECT_TRUE(log.entries.empty());
}

TEST(settings_round_trip, random_blocks_survive_get_and_set)
{
    check_round_trips<fixtures::block>();
    check_round_trips<fixtures::tail>();
    check_round_trips<fixtures::wide>();
    check_round_trips<fixtures::network>();
    check_round_trips<fixtures::table>();
}

} // namespace
} // namespace zar::core
