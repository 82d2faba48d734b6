# Runs the picture generator into OUT and compares each file it writes with the
# copy kept in KEPT. The compressed copies (*.z) are left to the pictures'
# check, which unpacks them: their bytes depend on zlib's version, the
# pictures they hold do not.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
file(GLOB generated RELATIVE ${OUT} ${OUT}/*)
if(NOT generated)
  message(FATAL_ERROR "the generator wrote nothing")
endif()
list(FILTER generated EXCLUDE REGEX "\\.z$")
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${KEPT}/${name} RESULT_VARIABLE differs)
  if(differs)
    list(APPEND stale ${name})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "kept pictures differ from the generator's output: ${stale}\n"
    "run: cmake --build build --target regenerate_planner_pictures")
endif()
