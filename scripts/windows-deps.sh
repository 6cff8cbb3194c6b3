#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Builds what the Windows build links, once per machine, into a cache outside
# the repository: static qtbase and libjpeg-turbo from Debian's own source
# packages (the same versions as the host's), and GoogleTest from Debian's
# /usr/src copy, all for x86_64-w64-mingw32.
#
# Each piece lives in a folder keyed by its version, the compiler's version
# and the options below, so changing any of them builds that piece again and
# leaves the others alone. The last step writes deps.cmake, which the
# toolchain file cmake/mingw-w64.cmake reads. The Debian source packages
# themselves (.dsc and tarballs) are kept too: the downloads carry them, as
# Qt's LGPL and our GPL ask.
#
#   bash scripts/windows-deps.sh          build what is missing
#   bash scripts/windows-deps.sh --fetch-only
#                                         only fetch, check and unpack the
#                                         sources (CI does so from an empty cache)
#   KORVENA_WIN_DEPS=DIR                  use another cache folder
set -euo pipefail
# The static Qt is built from the host's own qtbase source package, with the
# options and patches checked on Debian 12's Qt 6.4 and MinGW-w64 only.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$codename" != bookworm ]; then
  echo "make windows needs Debian 12 (bookworm); this system is $(. /etc/os-release && echo "$PRETTY_NAME")." >&2
  echo "Build the Windows downloads on a Debian 12 machine or chroot; make run, make test and make package work here." >&2
  exit 1
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${KORVENA_WIN_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/korvena-win}"
jobs="${JOBS:-$(nproc)}"
fetch_only=0
[ "${1:-}" = --fetch-only ] && fetch_only=1
toolchain="$here/cmake/mingw-w64.cmake"
mkdir -p "$cache/src"

bash "$here/scripts/setup.sh" windows

say() { printf '[windows-deps] %s\n' "$*"; }

# Two builds on one machine (two clones, or CI beside a developer) share the
# cache: one building a piece while the other removes its build folder broke
# both. The second waits for the first, and says so.
exec 9>"$cache/.lock"
if ! flock -n 9; then
  say "another build is using $cache; waiting for it to finish"
  flock 9
  say "the other build is done; going on"
fi
key_of() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }
pkg_version() { dpkg-query -W -f='${Version}' "$1"; }

# What the pieces are compiled with: clang through our wrapper, on GCC's
# MinGW-w64 runtime and libstdc++.
compiler="$(clang-14 --version | head -n 1); gcc $(x86_64-w64-mingw32-g++-posix -dumpfullversion); $(sha256sum < "$here/cmake/mingw-clang/x86_64-w64-mingw32-clang++")"
triple=x86_64-w64-mingw32

# Downloads a Debian source package (.dsc, upstream and Debian tarballs) into
# $cache/src/debian/NAME-VERSION, checked against the signed archive index,
# using a deb-src entry that exists only for this call.
keep_source_package() {
  local name="$1" version="$2"
  local dest="$cache/src/debian/$name-$version"
  ls "$dest"/*.dsc >/dev/null 2>&1 && return 0
  local lists="$cache/src/apt"
  mkdir -p "$lists/parts" "$lists/lists/partial"
  local suite
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  cat > "$lists/parts/src.list" <<EOF
deb-src http://deb.debian.org/debian $suite main
deb-src http://deb.debian.org/debian $suite-updates main
deb-src http://deb.debian.org/debian-security $suite-security main
EOF
  local opts=(-o "Dir::Etc::SourceParts=$lists/parts" -o Dir::Etc::SourceList=/dev/null
              -o "Dir::State::Lists=$lists/lists" -o APT::Sandbox::User=root)
  say "fetching Debian's source package $name $version"
  apt-get "${opts[@]}" -qq update
  rm -rf "$dest.tmp" && mkdir -p "$dest.tmp"
  (cd "$dest.tmp" && apt-get "${opts[@]}" -qq source --download-only "$name=$version" >/dev/null)
  mv "$dest.tmp" "$dest"
}

# Unpacks a kept source package with Debian's patches applied.
fetch_source() {
  local name="$1" version="$2" dest="$3"
  keep_source_package "$name" "$version"
  [ -d "$dest" ] && return 0
  rm -rf "$dest.tmp"
  dpkg-source -q -x "$cache/src/debian/$name-$version"/*.dsc "$dest.tmp" >/dev/null
  mv "$dest.tmp" "$dest"
}

# --- libjpeg-turbo -----------------------------------------------------------
jpeg_version="$(pkg_version libjpeg62-turbo-dev)"
# No SIMD: its dispatch links the encoder's routines too, some 200 KB, and
# the program decodes two pictures of a few thousand pixels each.
jpeg_opts=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
           -DWITH_SIMD=OFF -DCMAKE_BUILD_TYPE=MinSizeRel)
jpeg_prefix="$cache/jpeg-$(key_of "$jpeg_version" "$compiler" "${jpeg_opts[@]}")"
if [ $fetch_only = 0 ] && [ ! -f "$jpeg_prefix/.done" ]; then
  say "libjpeg-turbo $jpeg_version: about a minute"
  src="$cache/src/libjpeg-turbo-$jpeg_version"
  fetch_source libjpeg-turbo "$jpeg_version" "$src"
  rm -rf "$cache/build-jpeg"
  cmake -S "$src" -B "$cache/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" "${jpeg_opts[@]}" >/dev/null
  nice cmake --build "$cache/build-jpeg" -j "$jobs"
  cmake --install "$cache/build-jpeg" >/dev/null
  touch "$jpeg_prefix/.done"
  rm -rf "$cache/build-jpeg"
fi

# --- GoogleTest --------------------------------------------------------------
gtest_version="$(pkg_version googletest)"
gtest_opts=(-DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
            -DCMAKE_BUILD_TYPE=MinSizeRel)
gtest_prefix="$cache/gtest-$(key_of "$gtest_version" "$compiler" "${gtest_opts[@]}")"
if [ $fetch_only = 0 ] && [ ! -f "$gtest_prefix/.done" ]; then
  say "GoogleTest $gtest_version: under a minute"
  rm -rf "$cache/build-gtest"
  cmake -S /usr/src/googletest -B "$cache/build-gtest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
    "${gtest_opts[@]}" >/dev/null
  nice cmake --build "$cache/build-gtest" -j "$jobs"
  cmake --install "$cache/build-gtest" >/dev/null
  touch "$gtest_prefix/.done"
  rm -rf "$cache/build-gtest"
fi

# --- qtbase ------------------------------------------------------------------
# Built for size: -Oz (Qt's size option under clang), as LLVM bitcode that
# the program's link optimises together with its own code (link-time
# optimisation, which removes what no window reaches far better than
# function sections do). Only what the program and its tests use;
# docs/windows.md says why each switch below goes. Qt's own JPEG reader
# stays out: the program links libjpeg itself, and two copies would clash.
qt_version="$(pkg_version qt6-base-dev)"
qt_features_off=(
  # modules and platform parts no window touches
  network sql printsupport dbus opengl dynamicgl concurrent xml vulkan
  # Qt's image readers the program does not use
  jpeg gif movie imageformat_ppm imageformat_xbm pdf
  # core services
  mimetype sharedmemory systemsemaphore process filesystemwatcher timezone
  jalalicalendar hijricalendar islamiccivilcalendar sha3-fast
  identityproxymodel transposeproxymodel concatenatetablesproxymodel
  sortfilterproxymodel tabletevent systemtrayicon
  # text formats: the windows show plain text only
  textmarkdownreader textmarkdownwriter textodfwriter
  undocommand undostack undogroup filesystemmodel
  # styles other than the Windows ones, and style sheets
  style-fusion style-stylesheet
  # painting into 16-bit-per-channel and floating-point images: every
  # picture, pixmap and window of the program has 8 bits a channel
  raster-64bit raster-fp
  # HTML and its style sheets in text documents, and parsing dates from
  # text: every text of the program is plain and it reads no date
  texthtmlparser cssparser datetimeparser
  # widgets and dialogs neither window has; what Qt's own code needs stays:
  # the accessibility code names the message box (and with it the dialog),
  # the Windows styles draw every standard widget, and Qt 6.4 builds no
  # widgets without the main window, tool bar, menu bar and button group
  treewidget listwidget tablewidget columnview datawidgetmapper fscompleter
  undoview datetimeedit calendarwidget textbrowser splashscreen splitter
  formlayout lcdnumber fontcombobox toolbox mdiarea statusbar dial scroller
  graphicsview graphicseffect syntaxhighlighter keysequenceedit colordialog
  filedialog fontdialog progressdialog errormessage wizard
)
qt_opts=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
  -DFEATURE_optimize_size=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_jpeg=OFF
  # Reproducible: the prefix is found beside the executable instead of being
  # this cache's path written into QtCore, and no source path is kept.
  -DFEATURE_relocatable=ON
  # PCRE2 without its JIT compiler (150 KB): nothing matches a regular
  # expression often enough to gain from it.
  "-DCMAKE_C_FLAGS=-flto -ffile-prefix-map=$cache=. -DPCRE2_DISABLE_JIT"
  # HarfBuzz without Apple's own layout tables (AAT): no Windows font has
  # them, and OpenType shaping, which every Windows font uses, stays.
  "-DCMAKE_CXX_FLAGS=-flto -ffile-prefix-map=$cache=. -DHB_NO_AAT"
)
for feature in "${qt_features_off[@]}"; do
  qt_opts+=("-DFEATURE_${feature//-/_}=OFF")
done
# Our own patches to Debian's source (scripts/qt-patches, each says why),
# applied after Debian's; they are part of the key.
qt_patches=("$here"/scripts/qt-patches/*.patch)
qt_patch_key=$(cat "${qt_patches[@]}" | sha256sum | cut -c1-12)
patched_qt_source() {
  local dest=$1
  [ -d "$dest" ] && return 0
  rm -rf "$dest.unpacked"
  fetch_source qt6-base "$qt_version" "$dest.unpacked"
  local p
  for p in "${qt_patches[@]}"; do
    patch -d "$dest.unpacked" -p1 --quiet --forward < "$p"
  done
  mv "$dest.unpacked" "$dest"
}
qt_prefix="$cache/qt-$(key_of "$qt_version" "$compiler" "$qt_patch_key" "${qt_opts[@]}")"
if [ $fetch_only = 0 ] && [ ! -f "$qt_prefix/.done" ]; then
  say "qtbase $qt_version for Windows: a one-time build of about 950 steps,"
  say "roughly 12 minutes on 2 free cores (20 on a busy machine)"
  src="$cache/src/qtbase-$qt_version-$qt_patch_key"
  patched_qt_source "$src"
  build="$cache/build-qt"
  # A configured tree of the same key is reused, so a broken-off build goes on.
  if [ "$(cat "$build/.key" 2>/dev/null)" != "$qt_prefix" ]; then
    rm -rf "$build"
    mkdir -p "$build"
    say "configuring qtbase (about 2 minutes)"
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$qt_prefix" -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      "${qt_opts[@]}" > "$build/configure.log" 2>&1 ||
      { tail -n 40 "$build/configure.log"; exit 1; }
    # A switch can take others with it through Qt's dependencies; these the
    # windows need (the drop-down boxes complete while typing, the text boxes
    # pan on a touch screen).
    for feature in accessibility combobox completer lineedit textedit label slider tooltip \
                   contextmenu clipboard draganddrop gestures desktopservices translation \
                   style-windows style-windowsvista freetype pushbutton sessionmanager; do
      grep -q "^QT_FEATURE_${feature//-/_}:INTERNAL=ON\$" "$build/CMakeCache.txt" ||
        { echo "qtbase was configured without '$feature', which the program needs" >&2; exit 1; }
    done
    echo "$qt_prefix" > "$build/.key"
  fi
  # Ninja's own [done/total] line is the progress. Qt's resource compiler
  # dates the pictures it embeds by SOURCE_DATE_EPOCH: here the source
  # package's own date, not when it was unpacked.
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp) \
    nice cmake --build "$build" -j "$jobs"
  cmake --install "$build" >/dev/null
  touch "$qt_prefix/.done"
  rm -rf "$build"
fi

# --- Gumbo --------------------------------------------------------------------
# The page reader's HTML parser: plain C, compiled by the program's own build.
# From Debian 13's source package, checked against its signed index
# (scripts/debian-source.sh): Debian 12's is the older Google release, and
# this archive no longer serves its files.
gumbo_src="$cache/src/gumbo-parser-trixie"
bash "$here/scripts/debian-source.sh" trixie gumbo-parser "$gumbo_src" "$cache/src/debian/gumbo-parser"

# What the downloads' notices and source archive are made from; a cache
# built before the packages were kept gets them now.
jpeg_src="$cache/src/libjpeg-turbo-$jpeg_version"
qt_src="$cache/src/qtbase-$qt_version-$qt_patch_key"
fetch_source libjpeg-turbo "$jpeg_version" "$jpeg_src"
patched_qt_source "$qt_src"

if [ $fetch_only = 1 ]; then
  for f in "$jpeg_src/CMakeLists.txt" "$qt_src/CMakeLists.txt" "$gumbo_src/src/parser.c"; do
    [ -f "$f" ] || { echo "windows-deps: $f is missing after the fetch" >&2; exit 1; }
  done
  say "sources fetched and unpacked: $cache/src"
  exit 0
fi
cat > "$cache/deps.cmake" <<EOF
# Written by scripts/windows-deps.sh
set(KORVENA_QT_SOURCE "$qt_src")
set(KORVENA_JPEG_SOURCE "$jpeg_src")
set(KORVENA_GUMBO_SOURCE "$gumbo_src")
set(KORVENA_SOURCE_PACKAGES "$cache/src/debian/qt6-base-$qt_version;$cache/src/debian/libjpeg-turbo-$jpeg_version;$cache/src/debian/gumbo-parser")
set(KORVENA_WIN_PREFIXES "$qt_prefix;$jpeg_prefix;$gtest_prefix")
set(CMAKE_PREFIX_PATH "$qt_prefix;$jpeg_prefix;$gtest_prefix")
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
EOF
say "ready: $cache"
