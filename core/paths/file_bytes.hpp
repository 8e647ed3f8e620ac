#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace zar::core {

// Memory for a file read whole. A buffer of megabytes is placed on huge-page boundaries with
// huge pages asked for, so it is faulted in a few large pages rather than thousands of small
// ones; small buffers come from the ordinary heap.
void* allocate_file_memory(std::size_t size);
void free_file_memory(void* memory, std::size_t size) noexcept;

// Leaves new elements uninitialised: the read overwrites them at once, and zero-filling first
// would touch every page twice.
template <typename T>
class file_allocator {
public:
    using value_type = T;

    file_allocator() noexcept = default;
    template <typename U>
    file_allocator(const file_allocator<U>&) noexcept
    {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocate_file_memory(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { free_file_memory(memory, count * sizeof(T)); }

    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const file_allocator&, const file_allocator&) noexcept { return true; }
};

using file_bytes = std::vector<std::uint8_t, file_allocator<std::uint8_t>>;

} // namespace zar::core
