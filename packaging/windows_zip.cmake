# Makes the Windows release folder and its zip: one top folder
# Corvatex-<version>\ holding the programs as built, the starter catalogue as
# catalogue\, README.txt (the README's sections for Windows users, as plain text)
# and LICENSE.txt, both with CR LF line ends for Notepad. The setup program is
# made from the same folder (packaging/windows/corvatex.nsi).
#   cmake -DBIN_DIR=<windows/bin> -DREADME=<README.md> -DLICENCE=<LICENSE>
#         -DCATALOGUE=<starter catalogue> -DVERSION=<x.y.z> -DSTAGING=<folder>
#         -DZIP=<out.zip> -P windows_zip.cmake
# Run as a script: the policies of the project (while(TRUE) needs CMP0012).
cmake_minimum_required(VERSION 3.25)
foreach(var BIN_DIR README LICENCE CATALOGUE VERSION STAGING ZIP)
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

# Markdown to plain text: "##" headings underlined with "=", "###" with "-", code
# fences and backticks gone. (String operations only: the text may hold ';', '['
# and ']', which CMake lists would take apart.)
function(plain_text markdown out)
  string(REGEX REPLACE "(^|\n)```[^\n]*" "" text "${markdown}")
  string(REPLACE "`" "" text "${text}")
  set(text "\n${text}")
  set(result "")
  while(TRUE)
    string(REGEX MATCH "\n(##+) ([^\n]*)" heading "${text}")
    if(NOT heading)
      break()
    endif()
    set(level "${CMAKE_MATCH_1}")
    set(title "${CMAKE_MATCH_2}")
    string(FIND "${text}" "${heading}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    if(level STREQUAL "##")
      string(REGEX REPLACE "." "=" underline "${title}")
    else()
      string(REGEX REPLACE "." "-" underline "${title}")
    endif()
    string(APPEND result "${before}\n${title}\n${underline}")
    string(LENGTH "${heading}" length)
    math(EXPR rest "${at} + ${length}")
    string(SUBSTRING "${text}" ${rest} -1 text)
  endwhile()
  string(APPEND result "${text}")
  string(REGEX REPLACE "^\n+" "" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# One "## " section of the README, from its heading to the next one of that level.
function(readme_section readme heading out)
  string(FIND "${readme}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "windows_zip.cmake: ${README} has no section \"## ${heading}\"")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${readme}" ${start} -1 text)
  string(FIND "${text}" "\n## " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${README} readme)
string(REPLACE "\r\n" "\n" readme "\n${readme}")
set(markdown "## Corvatex ${VERSION} for Windows\n")
foreach(heading "On Windows" "The skin editor" "The command-line skin tool" "Sound bank tools")
  readme_section("${readme}" "${heading}" section)
  string(APPEND markdown "\n${section}\n")
endforeach()
plain_text("${markdown}" text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${folder}/README.txt "${text}")

file(READ ${LICENCE} licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${folder}/LICENSE.txt "${licence}")

file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${top}
  WORKING_DIRECTORY ${STAGING}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windows_zip.cmake: could not write ${ZIP}")
endif()
