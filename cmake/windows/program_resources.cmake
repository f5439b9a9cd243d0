# The icon and version resource of a Windows program: the editor's icon at
# 16 to 256 pixels (made from editor/art with ImageMagick at build time) and
# version information from cmake/Version.cmake.

find_program(CVX_IMAGEMAGICK_CONVERT NAMES convert REQUIRED)
set(cvx_icon ${CMAKE_BINARY_DIR}/corvatex.ico)
set(cvx_art ${CVX_SOURCE_ROOT}/editor/art)
add_custom_command(
  OUTPUT ${cvx_icon}
  COMMAND ${CVX_IMAGEMAGICK_CONVERT} ${cvx_art}/corvatex-256.png
          "(" -clone 0 -resize 16x16 ")" "(" -clone 0 -resize 24x24 ")" ${cvx_art}/corvatex.png
          ${cvx_art}/corvatex-48.png "(" -clone 0 -resize 64x64 ")" "(" -clone 0 -resize 128x128 ")"
          ${cvx_icon}
  DEPENDS ${cvx_art}/corvatex-256.png ${cvx_art}/corvatex-48.png ${cvx_art}/corvatex.png
  COMMENT "Making the program icon corvatex.ico"
  VERBATIM)

# "1.40.0" -> "1,40,0,0"
string(REPLACE "." "," CVX_RC_VERSION_COMMAS "${CVX_VERSION}")
string(REGEX MATCHALL "," cvx_commas "${CVX_RC_VERSION_COMMAS}")
list(LENGTH cvx_commas cvx_comma_count)
while(cvx_comma_count LESS 3)
  string(APPEND CVX_RC_VERSION_COMMAS ",0")
  math(EXPR cvx_comma_count "${cvx_comma_count} + 1")
endwhile()

add_custom_target(cvx_program_icon DEPENDS ${cvx_icon})
enable_language(RC)

# cvx_program_resources(<target> <description>)
function(cvx_program_resources target description)
  set(CVX_RC_NAME ${target})
  set(CVX_RC_DESCRIPTION ${description})
  set(CVX_RC_ICON ${cvx_icon})
  set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} cvx_program_icon)
endfunction()
