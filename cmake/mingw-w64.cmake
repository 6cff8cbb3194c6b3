# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# which Qt needs). The static Qt, libjpeg and GoogleTest for this target come
# from scripts/windows-deps.sh; its cache folder is found through
# KORVENA_WIN_DEPS (environment or cache variable) or the default place.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${_triple}-strip CACHE FILEPATH "")
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT KORVENA_WIN_DEPS)
  if(DEFINED ENV{KORVENA_WIN_DEPS})
    set(KORVENA_WIN_DEPS "$ENV{KORVENA_WIN_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KORVENA_WIN_DEPS "$ENV{XDG_CACHE_HOME}/korvena-win")
  else()
    set(KORVENA_WIN_DEPS "$ENV{HOME}/.cache/korvena-win")
  endif()
endif()
# The deps file lists the prefixes that the build script made; a toolchain
# file is read more than once, so it only sets variables.
if(KORVENA_WIN_DEPS AND EXISTS "${KORVENA_WIN_DEPS}/deps.cmake")
  include("${KORVENA_WIN_DEPS}/deps.cmake")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${KORVENA_WIN_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: the C and C++ runtimes and winpthreads are
# linked in, so nothing but Windows' own DLLs is needed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
