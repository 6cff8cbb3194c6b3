# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Cross-compiling for 64-bit Windows with Debian's clang and lld on Debian's
# MinGW-w64 (its headers, runtime and GCC's libstdc++, posix threads, which
# Qt needs). Clang, not GCC, because the program is linked with link-time
# optimisation, which GCC 12's MinGW-w64 port cannot do (docs/windows.md).
# The static Qt, libjpeg and GoogleTest for this target come from
# scripts/windows-deps.sh; its cache folder is found through
# KORVENA_WIN_DEPS (environment or cache variable) or the default place.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CMAKE_CURRENT_LIST_DIR}/mingw-clang/${_triple}-clang)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/mingw-clang/${_triple}-clang++)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_STRIP ${_triple}-strip CACHE FILEPATH "")
set(CMAKE_ASM_NASM_COMPILER nasm)
# Every object is LLVM bitcode, optimised again as one program at the link.
set(CMAKE_C_FLAGS_INIT "-flto")
set(CMAKE_CXX_FLAGS_INIT "-flto")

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
# linked in, so nothing but Windows' own DLLs is needed beside it. GCC's
# driver would add winpthreads after libstdc++ by itself; lld takes
# archives in any order.
file(GLOB _gcc_dir /usr/lib/gcc/${_triple}/*-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -flto -fuse-ld=lld -L${_gcc_dir} -lpthread")
