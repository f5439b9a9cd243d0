# Included by the root build after every folder: the Windows programs, built in a
# second build tree (windows/CMakeLists.txt) with the mingw-w64 toolchain, and the
# Wine prefix that the tests labelled "wine" (windows/tests/) run them in.
#
# Sets CVX_WINDOWS_PROGRAMS (the tree is built, target windows_programs),
# CVX_WINDOWS_QT_PROGRAMS (corvatex.exe and corvatex-cli.exe are among them),
# CVX_WINDOWS_BIN_DIR (where the .exe files land), CVX_WINE_TESTS (Wine is
# there to run them) and CVX_WINE_TEST_PROPERTIES (test properties that every
# Wine test takes: the shared prefix fixture and its lock).
include(ExternalProject)

option(CVX_WINDOWS_BUILD "Cross-build the Windows programs with mingw-w64 when it is installed" ON)

set(CVX_WINDOWS_PROGRAMS FALSE)
set(CVX_WINE_TESTS FALSE)
if(NOT CVX_WINDOWS_BUILD)
  return()
endif()

find_program(CVX_MINGW_CXX_FOUND NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_program(CVX_MINGW_WINDRES_FOUND NAMES x86_64-w64-mingw32-windres)
find_program(CVX_GCAB_FOUND NAMES gcab)
if(NOT CVX_MINGW_CXX_FOUND OR NOT CVX_MINGW_WINDRES_FOUND OR NOT CVX_GCAB_FOUND)
  message(WARNING
    "The Windows programs (plexsetup.exe, bankdump.exe, bankbuild.exe) are NOT built, and their "
    "Wine tests do not run: the mingw-w64 cross compiler (x86_64-w64-mingw32-g++, -windres) or gcab "
    "is missing. Install g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64 and gcab "
    "(bash scripts/install-deps).")
  return()
endif()

set(CVX_WINDOWS_PROGRAMS TRUE)
set(CVX_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
set(CVX_WINDOWS_BIN_DIR ${CVX_WINDOWS_BINARY_DIR}/bin)

# The console tools join the Windows build when their folders are built too.
set(cvx_windows_tools "")
foreach(tool bankdump bankbuild)
  cvx_folder_enabled(${tool} tool_enabled)
  cvx_folder_enabled(soundbank soundbank_enabled)
  if(tool_enabled AND soundbank_enabled AND EXISTS ${PROJECT_SOURCE_DIR}/${tool}/main.cpp)
    list(APPEND cvx_windows_tools ${tool})
  endif()
endforeach()
string(REPLACE ";" "," cvx_windows_tools_arg "${cvx_windows_tools}")
cvx_folder_enabled(plexsetup cvx_windows_plexsetup)
# The editor core's Qt-free parts are compiled as well when their folders are built.
set(cvx_windows_core "")
foreach(folder catalogue import skin catalogue_search)
  cvx_folder_enabled(${folder} folder_enabled)
  if(folder_enabled)
    list(APPEND cvx_windows_core ${folder})
  endif()
endforeach()
if(NOT "catalogue" IN_LIST cvx_windows_core)
  set(cvx_windows_core "")  # the others stand on it
endif()
string(REPLACE ";" "," cvx_windows_core_arg "${cvx_windows_core}")

# The editor and corvatex-cli join the Windows build when the static Qt for mingw
# (scripts/build-qt-windows, which scripts/test runs first) is in its cache.
set(CVX_WINDOWS_QT_PREFIX "" CACHE PATH "Static Qt for mingw-w64; empty: the cache folder of scripts/build-qt-windows")
set(cvx_windows_qt_prefix "${CVX_WINDOWS_QT_PREFIX}")
if(NOT cvx_windows_qt_prefix)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows --print
                  OUTPUT_VARIABLE cvx_windows_qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE cvx_print_result ERROR_QUIET)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows --check
                  RESULT_VARIABLE cvx_check_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT cvx_print_result EQUAL 0 OR NOT cvx_check_result EQUAL 0)
    set(cvx_windows_qt_prefix "")
  endif()
endif()
set(CVX_WINDOWS_QT_PROGRAMS FALSE)
set(cvx_windows_qt_arg "")
if(cvx_windows_qt_prefix AND cvx_windows_core)
  set(CVX_WINDOWS_QT_PROGRAMS TRUE)
  set(cvx_windows_qt_arg "${cvx_windows_qt_prefix}")
else()
  message(WARNING
    "corvatex.exe and corvatex-cli.exe are NOT built, and their Wine tests do not run: the static Qt "
    "for mingw is not in its cache. Build it once with: bash scripts/build-qt-windows (scripts/test does).")
endif()

# For the packaging, which lies in another folder.
set_property(GLOBAL PROPERTY CVX_WINDOWS_QT_PROGRAMS ${CVX_WINDOWS_QT_PROGRAMS})

ExternalProject_Add(windows_programs
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/windows
  BINARY_DIR ${CVX_WINDOWS_BINARY_DIR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCVX_WINDOWS_TOOLS=${cvx_windows_tools_arg}
    -DCVX_WINDOWS_CORE=${cvx_windows_core_arg}
    -DCVX_WINDOWS_QT_PREFIX=${cvx_windows_qt_arg}
    -DCVX_WINDOWS_PLEXSETUP=${cvx_windows_plexsetup}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)

find_program(CVX_WINE NAMES wine wine64)
find_program(CVX_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine)
if(NOT CVX_WINE OR NOT CVX_WINESERVER)
  message(WARNING "Wine is not installed: the Windows programs are built but the tests labelled \"wine\" "
                  "do not run. Install wine and wine64 (bash scripts/install-deps).")
  return()
endif()
set(CVX_WINE_TESTS TRUE)

# One Wine prefix per test run, made by the fixture's setup test and whose
# wineserver the cleanup test shuts down. Wine tests share it, one at a time.
set(CVX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(cvx_wine_script ${PROJECT_SOURCE_DIR}/windows/tests/wine-prefix.sh)
# cvx_wine_prefix_fixture(<fixture> <prefix folder> [x11]): the setup and cleanup
# tests of the CTest fixture <fixture> for a Wine prefix (x11: keeping Wine's X11
# driver).
function(cvx_wine_prefix_fixture fixture prefix)
  add_test(NAME ${fixture}_prefix_setup COMMAND bash ${cvx_wine_script} setup ${prefix} ${ARGN})
  add_test(NAME ${fixture}_prefix_cleanup COMMAND bash ${cvx_wine_script} cleanup ${prefix})
  set_tests_properties(${fixture}_prefix_setup PROPERTIES
    LABELS wine FIXTURES_SETUP ${fixture} RESOURCE_LOCK cvx_wine TIMEOUT 240)
  set_tests_properties(${fixture}_prefix_cleanup PROPERTIES
    LABELS wine FIXTURES_CLEANUP ${fixture} RESOURCE_LOCK cvx_wine TIMEOUT 60)
endfunction()
cvx_wine_prefix_fixture(cvx_wine ${CVX_WINE_PREFIX})
set(CVX_WINE_TEST_PROPERTIES FIXTURES_REQUIRED cvx_wine RESOURCE_LOCK cvx_wine TIMEOUT 180)

