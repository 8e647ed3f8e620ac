#include "core/paths/file_bytes.hpp"

#include <sys/mman.h>

namespace zar::core {
namespace {

constexpr std::size_t file_huge_page = std::size_t{2} << 20;
constexpr std::size_t file_base_page = std::size_t{4} << 10;

bool wants_huge_pages(std::size_t size)
{
    return size >= file_huge_page;
}

} // namespace

void* allocate_file_memory(std::size_t size)
{
    if (!wants_huge_pages(size))
        return ::operator new(size);
    void* memory = ::operator new (size, std::align_val_t{file_huge_page});
    // Only advice: without huge pages the buffer works the same, just slower to fault in.
    madvise(memory, size / file_base_page * file_base_page, MADV_HUGEPAGE);
    return memory;
}

void free_file_memory(void* memory, std::size_t size) noexcept
{
    if (wants_huge_pages(size))
        ::operator delete (memory, std::align_val_t{file_huge_page});
    else
        ::operator delete(memory);
}

} // namespace zar::core
