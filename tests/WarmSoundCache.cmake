# Empties the tests' shared sound cache and renders the clips of the shipped content and of the
# test fixtures into it once, so that every test process reads them instead of rendering them.
# It also empties the folder the tests write their temporary files into.
# Inputs: CACHE_DIR, TMP_DIR, DATA_DIR, HOLESHOT_BINARY, CONTENT_DIR, FIXTURES_DIR, and SEED_DIR (may
# be empty): a cache another build of the same tree has just filled, whose clips are taken as they
# are (a clip's name is the hash of its definition and of the renderer's version), so that only
# what it lacks is rendered.
file(REMOVE_RECURSE "${CACHE_DIR}" "${DATA_DIR}" "${TMP_DIR}")
file(MAKE_DIRECTORY "${CACHE_DIR}" "${TMP_DIR}")
if(SEED_DIR)
  file(GLOB seeds "${SEED_DIR}/*.clip")
  if(seeds)
    file(COPY ${seeds} DESTINATION "${CACHE_DIR}")
  endif()
  list(LENGTH seeds seeded)
  message(STATUS "sound cache seeded with ${seeded} clips of ${SEED_DIR}")
endif()
set(ENV{HOLESHOT_SOUND_CACHE} "${CACHE_DIR}")
foreach(content IN ITEMS "${CONTENT_DIR}" "${FIXTURES_DIR}")
  execute_process(
    COMMAND "${HOLESHOT_BINARY}" check --content "${content}" --data-dir "${DATA_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
endforeach()
file(GLOB clips "${CACHE_DIR}/*.clip")
list(LENGTH clips count)
message(STATUS "sound cache ${CACHE_DIR}: ${count} clips")
