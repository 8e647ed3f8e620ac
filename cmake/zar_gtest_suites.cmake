# Run by CTest before it tests (see zar_gtest): registers one test per GoogleTest suite of a program.
# A suite runs in one process, so the sanitizers' start-up is paid once per suite instead of once per
# test case; a failing case is still named in the suite's output.
#
# Inputs: ZAR_PROGRAM (the test executable), ZAR_LABEL (its tests' label), ZAR_PREFIX (a name prefix,
# may be empty), ZAR_ENVIRONMENT (a list of NAME=value), ZAR_CACHE (where the suite list is kept
# between runs), ZAR_WORKING_DIRECTORY (where the compiler ran: with ccache's base directory,
# __FILE__ is relative to it).

if(NOT EXISTS "${ZAR_PROGRAM}")
  add_test("${ZAR_PROGRAM}_NOT_BUILT" "${ZAR_PROGRAM}")
  set_tests_properties("${ZAR_PROGRAM}_NOT_BUILT" PROPERTIES LABELS "${ZAR_LABEL}")
  return()
endif()

# The list is taken anew only when the program is newer than it.
if(NOT EXISTS "${ZAR_CACHE}" OR "${ZAR_PROGRAM}" IS_NEWER_THAN "${ZAR_CACHE}")
  execute_process(COMMAND "${ZAR_PROGRAM}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result
                  TIMEOUT 120)
  if(NOT listing_result EQUAL 0)
    message(FATAL_ERROR "${ZAR_PROGRAM} --gtest_list_tests failed (${listing_result}):\n${listing_errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in a dot, before an optional "# TypeParam" note.
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${ZAR_CACHE}" "${suites}")
endif()

file(READ "${ZAR_CACHE}" suites)
foreach(suite IN LISTS suites)
  set(name "${ZAR_PREFIX}${suite}")
  add_test("${name}" "${ZAR_PROGRAM}" "--gtest_filter=${suite}.*" "--gtest_brief=1")
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${ZAR_ENVIRONMENT}" LABELS "${ZAR_LABEL}"
                                            WORKING_DIRECTORY "${ZAR_WORKING_DIRECTORY}")
endforeach()
