# Toolchain for the Windows programs: 64-bit mingw-w64 (Debian's
# g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CVX_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(CVX_MINGW_CXX NAMES ${CVX_MINGW_TRIPLET}-g++-posix ${CVX_MINGW_TRIPLET}-g++)
find_program(CVX_MINGW_CC NAMES ${CVX_MINGW_TRIPLET}-gcc-posix ${CVX_MINGW_TRIPLET}-gcc)
find_program(CVX_MINGW_WINDRES NAMES ${CVX_MINGW_TRIPLET}-windres)
if(NOT CVX_MINGW_CXX OR NOT CVX_MINGW_CC OR NOT CVX_MINGW_WINDRES)
  message(FATAL_ERROR
    "The mingw-w64 cross compiler (${CVX_MINGW_TRIPLET}-g++, -gcc, -windres) was not found. "
    "Install g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64 (bash scripts/install-deps).")
endif()

set(CMAKE_C_COMPILER ${CVX_MINGW_CC})
set(CMAKE_CXX_COMPILER ${CVX_MINGW_CXX})
set(CMAKE_RC_COMPILER ${CVX_MINGW_WINDRES})

set(CMAKE_FIND_ROOT_PATH /usr/${CVX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: a program built without it needs libstdc++ and friends as
# DLLs beside it and, under Wine, exits silently when they are missing.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
