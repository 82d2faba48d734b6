# Registers tests that run programs of the Windows build under Wine.
set(WIN32_BUILD_DIR ${CMAKE_BINARY_DIR}/win32)
set(WINE_PREFIX_DIR ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_RUN ${CMAKE_SOURCE_DIR}/tools/wine/run.sh)
set(WINE_TEST_ENV "WINEPREFIX=${WINE_PREFIX_DIR}" "ORV_STATE_DIR=${CMAKE_BINARY_DIR}")

option(ORV_WINE_TESTS "Run the Windows programs' tests under Wine" ON)
if(NOT ORV_WINE_TESTS OR NOT ORV_WINDOWS_BUILD)
  message(STATUS "Wine tests are off")
  function(add_wine_test)
  endfunction()
  return()
endif()

add_test(NAME wine.setup COMMAND ${CMAKE_SOURCE_DIR}/tools/wine/prepare.sh)
add_test(NAME wine.cleanup COMMAND ${CMAKE_SOURCE_DIR}/tools/wine/stop.sh)
set_tests_properties(wine.setup PROPERTIES FIXTURES_SETUP wine TIMEOUT 600 ENVIRONMENT "${WINE_TEST_ENV}")
set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${WINE_TEST_ENV}")

# add_wine_test(NAME <name> COMMAND <program relative to the Windows build> [args...]
#               [WORKING_DIRECTORY dir])
# A program whose name ends in .sh runs natively (a driver script that itself
# starts Windows programs through tools/wine/run.sh).
function(add_wine_test)
  cmake_parse_arguments(W "" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  list(POP_FRONT W_COMMAND program)
  if(NOT W_WORKING_DIRECTORY)
    set(W_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(program MATCHES "\\.sh$")
    add_test(NAME ${W_NAME} COMMAND ${program} ${W_COMMAND} WORKING_DIRECTORY ${W_WORKING_DIRECTORY})
  else()
    add_test(NAME ${W_NAME} COMMAND ${WINE_RUN} ${WIN32_BUILD_DIR}/${program} ${W_COMMAND}
             WORKING_DIRECTORY ${W_WORKING_DIRECTORY})
  endif()
  set_tests_properties(${W_NAME} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_desktop TIMEOUT 900
    ENVIRONMENT "${WINE_TEST_ENV};WIN32_BUILD_DIR=${WIN32_BUILD_DIR};WINE_RUN=${WINE_RUN}")
endfunction()
