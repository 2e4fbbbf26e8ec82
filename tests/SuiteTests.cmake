# Writes the CTest file of the test binary: one test per GoogleTest suite (all of the suite's tests
# in one process, in their order), instead of one process per test. Run after each link of the
# binary. Inputs: TEST_EXECUTABLE, CTEST_FILE, DATA_DIR, SOUND_CACHE, TEST_FIXTURE, TMP_DIR.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# The printed parameters of value-parameterised tests may hold anything: keep them out of the lists.
string(REGEX REPLACE "[;\\[\\]]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(environment SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOLESHOT_DATA_DIR=${DATA_DIR}
  HOLESHOT_SOUND_CACHE=${SOUND_CACHE} TMPDIR=${TMP_DIR} TEST_TMPDIR=${TMP_DIR}/)
set(content "")
foreach(suite IN LISTS suites)
  # The longest suites start first (COST), so that a short run does not end waiting on one of them.
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES COST ${count_${suite}}"
    " ENVIRONMENT [==[${environment}]==] FIXTURES_REQUIRED [==[${TEST_FIXTURE}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
