# Makes the Windows release folder and its zip: one top folder
# Corvatex-<version>\ holding the programs as built, the starter catalogue as
# catalogue\, README.txt (the Windows quick start), README.html (the whole
# README), LICENSE.txt and the marker portable.txt. The setup program is made from
# the same folder (packaging/windows/corvatex.nsi), without the marker.
#   cmake -DBIN_DIR=<windows/bin> -DQUICK_START=<README-windows.txt>
#         -DREADME=<README.md> -DPYTHON=<python3> -DREADME_HTML=<readme_html.py>
#         -DLICENCE=<LICENSE> -DCATALOGUE=<starter catalogue> -DVERSION=<x.y.z>
#         -DSTAGING=<folder> -DZIP=<out.zip> -P windows_zip.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BIN_DIR QUICK_START README PYTHON README_HTML LICENCE CATALOGUE VERSION STAGING ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "windows_zip.cmake: ${var} is not set")
  endif()
endforeach()

set(top Corvatex-${VERSION})
set(folder ${STAGING}/${top})
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${folder})

foreach(program corvatex corvatex-cli bankdump bankbuild)
  if(NOT EXISTS ${BIN_DIR}/${program}.exe)
    message(FATAL_ERROR "windows_zip.cmake: ${BIN_DIR}/${program}.exe is missing")
  endif()
  file(COPY ${BIN_DIR}/${program}.exe DESTINATION ${folder})
endforeach()
file(COPY ${CATALOGUE}/ DESTINATION ${folder}/catalogue)

# Texts for Notepad: CR LF line ends.
function(write_with_crlf path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${path} "${text}")
endfunction()

# README.txt: the Windows quick start, with the version filled in, as UTF-8 with a
# byte-order mark, which every Notepad since Windows XP reads as UTF-8 (without
# the mark old ones take the bytes for the ANSI code page: "JÃ¼rgen").
file(READ ${QUICK_START} quick_start)
string(REPLACE "@VERSION@" "${VERSION}" quick_start "${quick_start}")
string(ASCII 239 187 191 utf8_mark)
write_with_crlf(${folder}/README.txt "${utf8_mark}${quick_start}")

# README.html: the whole README as one page.
execute_process(
  COMMAND ${PYTHON} ${README_HTML} ${README} ${VERSION} ${folder}/README.html
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windows_zip.cmake: could not make README.html from ${README}")
endif()

# The marker that makes the unpacked folder a portable copy (plain ASCII, no mark).
string(CONCAT portable "This copy of Corvatex is portable: its settings are kept in corvatex.ini beside the\r\n"
             "programs and its catalogue is the catalogue folder beside them. Nothing is written to the\r\n"
             "registry or your profile. Delete this file to make the copy keep its settings in the\r\n"
             "registry instead.\r\n")
file(WRITE ${folder}/portable.txt "${portable}")

file(READ ${LICENCE} licence)
write_with_crlf(${folder}/LICENSE.txt "${licence}")  # plain ASCII

file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${top}
  WORKING_DIRECTORY ${STAGING}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windows_zip.cmake: could not write ${ZIP}")
endif()
