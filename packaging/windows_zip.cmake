# Makes the Windows zip: the console tools and the installer stub as built, the
# README's section on the sound-bank tools as README.txt and the licence as
# LICENSE.txt, both with CR LF line ends for Notepad.
#   cmake -DBIN_DIR=<windows/bin> -DREADME=<README.md> -DLICENCE=<LICENSE>
#         -DSTAGING=<folder> -DZIP=<out.zip> -P windows_zip.cmake
foreach(var BIN_DIR README LICENCE STAGING ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "windows_zip.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING})

set(programs "")
foreach(program bankdump bankbuild plexsetup)
  if(EXISTS ${BIN_DIR}/${program}.exe)
    file(COPY ${BIN_DIR}/${program}.exe DESTINATION ${STAGING})
    list(APPEND programs ${program}.exe)
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "windows_zip.cmake: no Windows program in ${BIN_DIR}")
endif()

# The section from its heading to the next heading of the same level, as plain
# text: the heading underlined, code fences and backticks gone.
set(heading "## Sound bank tools")
file(READ ${README} readme)
string(REPLACE "\r\n" "\n" readme "\n${readme}")
string(FIND "${readme}" "\n${heading}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "windows_zip.cmake: ${README} has no section \"${heading}\"")
endif()
string(LENGTH "\n${heading}\n" heading_length)
math(EXPR start "${start} + ${heading_length}")
string(SUBSTRING "${readme}" ${start} -1 text)
string(FIND "${text}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${text}" 0 ${end} text)
endif()
string(REGEX REPLACE "(^|\n)```[^\n]*" "" text "${text}")
string(REPLACE "`" "" text "${text}")
string(STRIP "${text}" text)
string(REGEX REPLACE "." "=" underline "Sound bank tools")
set(text "Sound bank tools\n${underline}\n\n${text}\n")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${STAGING}/README.txt "${text}")

file(READ ${LICENCE} licence)
string(REPLACE "\r\n" "\n" licence "${licence}")
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${STAGING}/LICENSE.txt "${licence}")

file(REMOVE ${ZIP})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${programs} README.txt LICENSE.txt
  WORKING_DIRECTORY ${STAGING}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windows_zip.cmake: could not write ${ZIP}")
endif()
