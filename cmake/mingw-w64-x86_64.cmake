# Cross-compilation to Windows x86-64 with Debian's mingw-w64 toolchain
# (package g++-mingw-w64-x86-64).
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The -posix compilers are used: their thread model is the one GoogleTest
# needs. Everything is linked statically, so libOrv_tle.dll and the test
# programs import nothing but KERNEL32.dll and msvcrt.dll (no libstdc++,
# libgcc or winpthread DLL has to be shipped beside them). Test programs run
# under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
#
# ERFA and pugixml, cross-built from Debian's source packages by
# scripts/windows/dependencies.sh, are found in the prefix named by
# -DORV_WINDOWS_DEPENDENCIES=<build>/dependencies/prefix; without it the host
# library is built without its geometry and its XML reader.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORV_MINGW_TRIPLET}-windres)
set(CMAKE_STRIP ${ORV_MINGW_TRIPLET}-strip CACHE FILEPATH "strip of the cross toolchain")

set(ORV_WINDOWS_DEPENDENCIES "" CACHE PATH
  "Prefix of ERFA and pugixml cross-built by scripts/windows/dependencies.sh")
set(CMAKE_FIND_ROOT_PATH /usr/${ORV_MINGW_TRIPLET} ${ORV_WINDOWS_DEPENDENCIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The same floating-point contract as the native build: no contraction into
# fused multiply-adds, no fast-math, no errno.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off -fno-fast-math -fno-math-errno")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off -fno-fast-math -fno-math-errno")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Runs the Windows test programs. The Debian wrapper "wine" picks the 64-bit
# loader; WINEPREFIX and WINEDEBUG come from the environment (see
# scripts/stages/windows.sh).
find_program(ORV_WINE NAMES wine wine64)
if(ORV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV_WINE})
endif()
