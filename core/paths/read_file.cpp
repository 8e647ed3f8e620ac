#include "core/paths/read_file.hpp"

#include <fstream>
#include <ios>
#include <utility>

namespace zar::core {

namespace fs = std::filesystem;

bool read_file(const fs::path& path, std::vector<std::uint8_t>& out)
{
    if (!fs::exists(path) || !fs::is_regular_file(path))
        return false;
    const auto size = fs::file_size(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> buffer(size);
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(size));
    // These bytes may go into a firmware flash: a file that shrank or grew since its size was
    // taken must not pass as read whole.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        return false;
    if (in.peek() != std::ifstream::traits_type::eof())
        return false;
    out = std::move(buffer);
    return true;
}

} // namespace zar::core
