# Precompiled headers for clang: most of a translation unit's compile time goes to parsing the
# standard library and GoogleTest again, and clang loads a precompiled header lazily, so the fuzz
# configuration builds in about half the time. GCC gains nothing measurable here (loading a
# precompiled header of that size costs it about as much as parsing), so g++ builds go without.
# Our own headers stay out: a change to one would recompile every source of the target.

option(ZAR_PRECOMPILED_HEADERS "Precompile the standard library's and GoogleTest's headers per target (clang)" ON)

set(ZAR_PCH_STANDARD
    <algorithm> <array> <atomic> <chrono> <condition_variable> <cstddef> <cstdint> <cstring> <functional>
    <map> <memory> <mutex> <optional> <set> <span> <stdexcept> <string> <string_view> <thread>
    <unordered_map> <utility> <variant> <vector>)
set(ZAR_PCH_GTEST <gtest/gtest.h>)

# Precompiles the standard headers and the named header sets (GTEST) for `target`.
function(zar_precompile target)
  if(NOT ZAR_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(headers ${ZAR_PCH_STANDARD})
  foreach(set IN LISTS ARGN)
    list(APPEND headers ${ZAR_PCH_${set}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
