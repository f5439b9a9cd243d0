# The version resource of a Windows program, with version information from
# cmake/Version.cmake, and for the windowed programs the editor's icon at 16 to
# 256 pixels (made from editor/art with ImageMagick at build time).

# "1.40.0" -> "1,40,0,0"
string(REPLACE "." "," CVX_RC_VERSION_COMMAS "${CVX_VERSION}")
string(REGEX MATCHALL "," cvx_commas "${CVX_RC_VERSION_COMMAS}")
list(LENGTH cvx_commas cvx_comma_count)
while(cvx_comma_count LESS 3)
  string(APPEND CVX_RC_VERSION_COMMAS ",0")
  math(EXPR cvx_comma_count "${cvx_comma_count} + 1")
endwhile()

enable_language(RC)
set(cvx_icon ${CMAKE_BINARY_DIR}/corvatex.ico)

# The rule that makes corvatex.ico, once, for the first program that shows it.
function(cvx_program_icon_rule)
  if(TARGET cvx_program_icon)
    return()
  endif()
  find_program(CVX_IMAGEMAGICK_CONVERT NAMES convert REQUIRED)
  set(art ${CVX_SOURCE_ROOT}/editor/art)
  add_custom_command(
    OUTPUT ${cvx_icon}
    COMMAND ${CVX_IMAGEMAGICK_CONVERT} ${art}/corvatex-256.png
            "(" -clone 0 -resize 16x16 ")" "(" -clone 0 -resize 24x24 ")" ${art}/corvatex.png
            ${art}/corvatex-48.png "(" -clone 0 -resize 64x64 ")" "(" -clone 0 -resize 128x128 ")"
            ${cvx_icon}
    DEPENDS ${art}/corvatex-256.png ${art}/corvatex-48.png ${art}/corvatex.png
    COMMENT "Making the program icon corvatex.ico"
    VERBATIM)
  add_custom_target(cvx_program_icon DEPENDS ${cvx_icon})
endfunction()

# cvx_program_resources(<target> <description> [NO_ICON]): the version resource,
# whose FileDescription is <description>, and the icon unless NO_ICON is given
# (the console tools show the console's own).
function(cvx_program_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "NO_ICON" "" "")
  set(CVX_RC_NAME ${target})
  set(CVX_RC_DESCRIPTION ${description})
  if(arg_NO_ICON)
    set(CVX_RC_ICON_LINE "")
  else()
    cvx_program_icon_rule()
    set(CVX_RC_ICON_LINE "1 ICON \"${cvx_icon}\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(NOT arg_NO_ICON)
    add_dependencies(${target} cvx_program_icon)
  endif()
endfunction()
