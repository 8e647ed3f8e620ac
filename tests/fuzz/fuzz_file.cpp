/*
 * Writes a fuzz input to a temporary file whose name holds the process id, so parallel fuzz
 * processes keep apart; a failed write aborts before a reader sees it.
 */
#include "tests/fuzz/fuzz_file.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zar::fuzz {

std::filesystem::path writeInputFile(const std::uint8_t* data, std::size_t size)
{
    static const auto path =
        std::filesystem::temp_directory_path() / ("zar_fuzz_input_" + std::to_string(::getpid()) + ".bin");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file.flush())
        std::abort();
    return path;
}

} // namespace zar::fuzz
