# Lays out the release as the simulator's folders and packs it into one zip:
#   cmake -DLASTORA=<exe> -DGAUGE=<gau> -DSTRIP=<strip> -DSOURCE=<repository>
#         -DVERSION=<x.y> -DOUT=<folder> -P MakeRelease.cmake
# The binaries are stripped copies; the text files get Windows line endings,
# as Notepad on older Windows shows nothing else; every file and program
# header carries one fixed time, so the same sources give the same zip.
foreach(var LASTORA GAUGE STRIP SOURCE VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeRelease.cmake needs -D${var}=...")
  endif()
endforeach()

set(name "Orvanta-Lastora-vandrel-${VERSION}")
# One time for every file and header, 2002-10-01 12:00 UTC.
set(epoch 1033473600)
set(time "2002-10-01 12:00:00")
set(stage "${OUT}/${name}")
set(aircraft "${stage}/Aircraft/Orvanta")
set(files "${SOURCE}/tools/release/files")
set(help "${SOURCE}/planner/help")
file(REMOVE_RECURSE "${stage}" "${OUT}/${name}.zip")
file(MAKE_DIRECTORY "${aircraft}/panel" "${stage}/Gauges")

function(strip_copy from to)
  # The header's time stamp, which strip writes anew, from the fixed time.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${epoch}
    "${STRIP}" --strip-all -o "${to}" "${from}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${from}")
  endif()
  file(SIZE "${to}" size)
  get_filename_component(shown "${to}" NAME)
  message(STATUS "${shown}: ${size} bytes")
endfunction()

function(text_copy from to)
  file(READ "${from}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${to}" "${text}")
endfunction()

strip_copy("${LASTORA}" "${aircraft}/Lastora.exe")
strip_copy("${GAUGE}" "${stage}/Gauges/vandrel.gau")
text_copy("${files}/Lastora.cfg" "${aircraft}/Lastora.cfg")
text_copy("${files}/panel.cfg-snippet.txt" "${aircraft}/panel/panel.cfg-snippet.txt")
text_copy("${files}/READ ME FIRST.txt" "${stage}/READ ME FIRST.txt")
file(COPY "${help}/LastoraHelp.html" "${help}/LastoraHelp" DESTINATION "${aircraft}")

file(GLOB_RECURSE entries RELATIVE "${stage}" "${stage}/*")
list(SORT entries)
list(TRANSFORM entries PREPEND "${stage}/" OUTPUT_VARIABLE paths)
file(CHMOD ${paths} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# zip keeps local times: one time zone for touching and packing.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC touch -d "${time}" ${paths})
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC zip -q -X -D -9 "${OUT}/${name}.zip" ${entries}
  WORKING_DIRECTORY "${stage}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot write ${OUT}/${name}.zip")
endif()
file(SIZE "${OUT}/${name}.zip" size)
message(STATUS "${name}.zip: ${size} bytes")
