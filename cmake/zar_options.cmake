# Compiler settings shared by every target of our own code.

if(ZAR_SANITIZE AND ZAR_TSAN)
  message(FATAL_ERROR "ZAR_SANITIZE and ZAR_TSAN cannot be combined")
endif()
if(ZAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZAR_FUZZ needs clang (libFuzzer): configure with clang++-14")
  endif()
  if(ZAR_TSAN)
    message(FATAL_ERROR "ZAR_FUZZ and ZAR_TSAN cannot be combined")
  endif()
  # The libraries carry the coverage hooks; only the targets link libFuzzer's main.
  # Line tables are all a crash report needs for its file:line stack; full debug information
  # costs a quarter of the build.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZAR_TSAN)
  # -Wno-tsan: g++ warns that TSan does not model the fences inside moodycamel's queue.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()

# lld links the large sanitizer test programs in a third of ld.bfd's CPU time and a fifth of its
# wall time (zarorv_tests: 13 CPU-s against 43); scripts/install-deps installs it.
find_program(ZAR_LLD ld.lld)
if(ZAR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# GCC 12 at -O3 reports false stringop and restrict overreads inside the standard library; -O2 keeps
# the optimiser's reach and leaves them out.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

option(ZAR_UNITY "Compile each target's sources in batches (unity build)" ON)
set(ZAR_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")

# A batch can take up to 3 GB to compile under the sanitizers, three times a single source: on a
# machine with many cores and little memory, as many batches compile at once as memory holds.
cmake_host_system_information(RESULT zar_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR zar_batch_jobs "${zar_memory_mb} / 3072")
if(zar_batch_jobs LESS 1)
  set(zar_batch_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS zar_batches=${zar_batch_jobs})

# Our targets compile in batches: most of a translation unit's time goes to parsing the same
# standard, Qt and GoogleTest headers again. Generated code stays out by not calling this.
function(zar_unity target)
  if(ZAR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZAR_UNITY_BATCH}
                                               JOB_POOL_COMPILE zar_batches)
  endif()
endfunction()

# Warnings are errors in our code; generated code opts out by not calling this.
function(zar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  zar_unity(${target})
endfunction()

# A static library of every source below `dir`, except those in the subfolders named after EXCLUDE.
function(zar_library target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(folder IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${folder}/")
  endforeach()
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  zar_warnings(${target})
  zar_precompile(${target})
endfunction()

# The test sources below `dir`, without those in the subfolders named after EXCLUDE, into `out`.
function(zar_test_sources out dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(folder IN LISTS arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${folder}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One GoogleTest executable of every test source below `dir` (but the subfolders after EXCLUDE),
# registered with CTest under the program's name as label; the other arguments are the libraries it links.
function(zar_gtest target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  zar_test_sources(sources ${dir} EXCLUDE ${arg_EXCLUDE})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  zar_warnings(${target})
  zar_precompile(${target} GTEST)
  # Start-up relocations of the large sanitizer binaries are costly; a position-dependent program
  # skips them.
  if(ZAR_SANITIZE)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  # One CTest test per suite, listed from the built program when CTest starts.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT "set(ZAR_PROGRAM \"$<TARGET_FILE:${target}>\")
set(ZAR_LABEL \"${target}\")
set(ZAR_PREFIX \"\")
set(ZAR_ENVIRONMENT \"QT_QPA_PLATFORM=offscreen\")
set(ZAR_CACHE \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt\")
set(ZAR_WORKING_DIRECTORY \"${CMAKE_BINARY_DIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/zar_gtest_suites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# Qt's moc for the target. Its dependency file only names the files moc has already seen, so a file
# added to an existing build tree would never reach it; adding a file reconfigures (the globs say
# CONFIGURE_DEPENDS), and dropping the stamp then makes moc look at every file again.
function(zar_automoc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
endfunction()

# One Qt Test executable of every source below `dir` (but the subfolders after EXCLUDE). Each
# `<name>_test.cpp` holds one test class registered under <name>_test; CTest runs each class as its
# own test, offscreen, labelled with the program's name. The other arguments are the libraries it links.
function(zar_qtest target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  zar_test_sources(sources ${dir} EXCLUDE ${arg_EXCLUDE})
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  zar_automoc(${target})
  target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} Qt6::Test)
  zar_warnings(${target})
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    if(name MATCHES "_test$")
      add_test(NAME ${target}.${name} COMMAND ${target} ${name})
      set_tests_properties(${target}.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${target})
      # Qt is not built with ThreadSanitizer: its own calls into the allocator and memcpy race with
      # each other in functions it does not export, which no suppression can name. Those calls are
      # left unchecked here; our code's accesses, and every lock and wait, still are.
      if(ZAR_TSAN)
        set_tests_properties(${target}.${name} PROPERTIES ENVIRONMENT_MODIFICATION
                                                          "TSAN_OPTIONS=string_append: ignore_noninstrumented_modules=1")
      endif()
    endif()
  endforeach()
endfunction()
