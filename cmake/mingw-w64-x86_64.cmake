# Cross-compiles for 64-bit Windows with the mingw-w64 compilers of Debian's
# g++-mingw-w64-x86-64 package. Used by the "windows" preset of CMakePresets.json.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(standings_mingw_target x86_64-w64-mingw32)
# The POSIX thread model: the win32 one of GCC 12 has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${standings_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${standings_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${standings_mingw_target}-windres)

# Headers and libraries come from the target's tree only, never from the build machine's
# /usr/include; programs (cmake, python) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${standings_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: the C++ runtime, libgcc and winpthread linked in, so that they run
# on a bare Windows, or under Wine, without DLLs of the compiler's beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
