# Builds the Windows installer from the release as MakeRelease.cmake laid it
# out, so that both hold the same files:
#   cmake -DSTAGE=<laid-out release> -DHELPER=<vandrel-panel.exe> -DSTRIP=<strip>
#         -DMAKENSIS=<makensis> -DSOURCE=<repository> -DVERSION=<x.y> -DOUT=<installer>
#         -P MakeInstaller.cmake
# Every file goes in with the release's one fixed time, and makensis adds no
# time of its own, so the same sources give the same installer.
foreach(var STAGE HELPER STRIP MAKENSIS SOURCE VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeInstaller.cmake needs -D${var}=...")
  endif()
endforeach()

set(epoch 1033473600)
get_filename_component(work "${OUT}" DIRECTORY)
set(work "${work}/installer")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${epoch}
  "${STRIP}" --strip-all -o "${work}/vandrel-panel.exe" "${HELPER}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot strip ${HELPER}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC touch -d "@${epoch}" "${work}/vandrel-panel.exe")

# The gauge line's value as the snippet for placing it by hand shows it.
file(STRINGS "${SOURCE}/tools/release/files/panel.cfg-snippet.txt" lines REGEX "^gauge[0-9]+=")
list(GET lines -1 line)
string(REGEX REPLACE "^gauge[0-9]+=" "" gauge "${line}")

# The manual's pictures, one line each, in and out again.
file(GLOB pictures RELATIVE "${STAGE}/Aircraft/Orvanta/LastoraHelp" "${STAGE}/Aircraft/Orvanta/LastoraHelp/*")
list(SORT pictures)
set(install "!macro InstallPictures\n")
set(remove "!macro RemovePictures\n")
foreach(picture ${pictures})
  string(APPEND install "  File \"${STAGE}/Aircraft/Orvanta/LastoraHelp/${picture}\"\n")
  string(APPEND remove "  Delete \"$INSTDIR\\LastoraHelp\\${picture}\"\n")
endforeach()
file(WRITE "${work}/Pictures.nsh" "${install}!macroend\n${remove}!macroend\n")

# What an install puts on the disk: the release's files and the uninstaller
# that Setup writes beside them. A first build only measures the uninstaller
# (!uninstfinalize copies it out); it does not depend on the figure, so the
# second build's is the same.
file(GLOB_RECURSE installed "${STAGE}/Aircraft/*" "${STAGE}/Gauges/*")
set(bytes 0)
foreach(file ${installed})
  file(SIZE "${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()

function(make_installer out kib measure)
  file(REMOVE "${out}")
  execute_process(
    COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8
      "-DVERSION=${VERSION}" "-DSTAGE=${STAGE}" "-DHELPER=${work}/vandrel-panel.exe" "-DGAUGE=${gauge}"
      "-DSIZE_KB=${kib}" "-DICON=${SOURCE}/planner/pictures/icon.ico" "-DPICTURES=${work}/Pictures.nsh"
      ${measure} "-DOUT=${out}" "${CMAKE_CURRENT_LIST_DIR}/Setup.nsi"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "makensis could not build ${out}")
  endif()
endfunction()

make_installer("${work}/measure.exe" 0 "-DMEASURE_UNINSTALLER=${work}/uninstaller.exe")
file(SIZE "${work}/uninstaller.exe" uninstaller)
math(EXPR bytes "${bytes} + ${uninstaller}")
# In KiB, rounded up, as Setup's pages and Windows' list of programs show it.
math(EXPR kib "(${bytes} + 1023) / 1024")
make_installer("${OUT}" ${kib} "")
file(REMOVE "${work}/measure.exe")
# For the tests and the manual: what an install writes, and the figure shown.
file(WRITE "${OUT}.size" "bytes=${bytes}\nuninstaller=${uninstaller}\nkib=${kib}\n")

file(SIZE "${OUT}" size)
get_filename_component(shown "${OUT}" NAME)
message(STATUS "${shown}: ${size} bytes; installs ${bytes} bytes (${kib} KB shown), the uninstaller ${uninstaller} of them")
