# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Thin wrapper over the CMake presets; every goal first installs the Debian
# packages it needs, and only those.
.PHONY: run build test asan bench package fuzz orca debian12 debian13 windows windows-test windows-wine10 windows-bench reproducible empty-cache \
        web web-run web-test web-bench clean

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PORT ?= 8000
# Gumbo's source, Debian 13's, fetched once (scripts/debian-source.sh): every
# build's reader is built from it, so that the desktop, Windows and the web
# parse alike.
GUMBO_SOURCE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/korvena-web/gumbo-parser-trixie
GUMBO_FETCH = bash scripts/debian-source.sh trixie gumbo-parser $(GUMBO_SOURCE)
# html5lib-tests' encoding cases, in Debian's html5lib source, for the web tests.
HTML5LIB_WEB ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/korvena-web/html5lib-trixie
MEMO_FUZZ_RUNS ?= 200000

# `make run` checks for a screen before it installs or builds anything, and
# says so as the last line a newcomer sees.
ifneq ($(filter run,$(MAKECMDGOALS)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM),)
$(error no screen to open the window on (DISPLAY is not set). On a machine without one, `xvfb-run -a make run` checks that it starts)
endif
endif

run: build
	@bash scripts/run.sh build/release

build:
	@bash scripts/setup.sh run
	$(GUMBO_FETCH)
	cmake --preset release -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset release -j $(JOBS)

test:
	@bash scripts/setup.sh test
	$(GUMBO_FETCH)
	cmake --preset dev -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan:
	@bash scripts/setup.sh test fuzz
	$(GUMBO_FETCH)
	cmake --preset asan -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench:
	@bash scripts/setup.sh bench
	$(GUMBO_FETCH)
	cmake --preset bench -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset bench -j $(JOBS)
	python3 bench/ratio.py build/bench/bench/compose_bench
	bash bench/huge_input.sh build/bench
	bash bench/reader.sh build/bench
	build/bench/bench/save_pages_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	bash bench/startup.sh build/bench

fuzz:
	@bash scripts/setup.sh fuzz
	$(GUMBO_FETCH)
	cmake --preset fuzz -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/memo-corpus
	build/fuzz/fuzz/compose_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  build/fuzz/corpus fuzz/corpus
	build/fuzz/fuzz/memo_fuzz -runs=$(MEMO_FUZZ_RUNS) -print_final_stats=1 \
	  build/fuzz/memo-corpus fuzz/memo-corpus
	mkdir -p build/fuzz/reader-corpus
	build/fuzz/fuzz/reader_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  build/fuzz/reader-corpus fuzz/reader-corpus
	mkdir -p build/fuzz/writer-corpus
	build/fuzz/fuzz/writer_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  build/fuzz/writer-corpus fuzz/writer-corpus

# One whole request by keyboard with the Orca screen reader listening; what
# Orca said lands in build/screen-reader-transcript.txt.
orca:
	@bash scripts/setup.sh orca
	$(GUMBO_FETCH)
	cmake --preset release -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset release -j $(JOBS)
	bash tests/screen_reader_session.sh build/release/app/korvena build/screen-reader-transcript.txt

# The Debian source package and the .deb, made by dpkg-buildpackage from
# debian/ and checked by lintian, in build/package.
package:
	@bash scripts/setup.sh package
	bash scripts/debian-package.sh build/package

# `make test` and `make package` from a fresh clone in a fresh Debian 13
# chroot (mmdebstrap, as root), and the package installed there.
debian13:
	bash scripts/fresh-debian.sh trixie

# The package alone (dpkg-buildpackage, lintian, autopkgtest) in a fresh
# Debian 12 chroot.
debian12:
	bash scripts/fresh-debian.sh bookworm package

# Windows: korvena.exe, the installer and the zip, cross-built with clang on
# MinGW-w64 against a static Qt that the first run builds once (see README).
# A build folder configured for another compiler is configured afresh.
windows:
	@bash scripts/windows-deps.sh
	cmake --preset windows $$(grep -qs /cmake/mingw-clang/ build/windows/CMakeFiles/*/CMakeCXXCompiler.cmake || echo --fresh)
	cmake --build --preset windows -j $(JOBS)
	cmake --build --preset windows --target windows-dist

windows-test: windows
	bash tests/windows/run.sh build/windows

# What a Windows screen reader hears under Debian 13's Wine 10, in a fresh
# Debian 13 tree (as root): every control held to tests/announced.tsv.
windows-wine10: windows
	bash tests/windows/wine10.sh build/windows

# Each download built a second time elsewhere and compared byte for byte.
reproducible: package windows
	@bash scripts/setup.sh reproducible
	bash scripts/reproducible.sh deb
	bash scripts/reproducible.sh windows

# Every download and unpack step once more from an empty cache, as on a
# machine that never built here (the tree part as root).
empty-cache:
	@bash scripts/setup.sh web-test windows
	bash scripts/empty-cache.sh

windows-bench: windows
	@bash scripts/setup.sh bench
	bash bench/startup-wine.sh build/windows

# The web page: build/web/site, a static folder for any web server, and its
# zip in build/web/dist. Debian 12's emscripten runs its optimiser under node,
# which finds Debian's JavaScript modules only when told where they are.
web: export NODE_PATH := /usr/share/nodejs
web:
	@bash scripts/setup.sh web
	$(GUMBO_FETCH)
	emcmake cmake --preset web -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset web -j $(JOBS)
	@echo "make web: the site is build/web/site, its zip is in build/web/dist"

web-run: web
	python3 web/serve.py build/web/site --port $(PORT)

# The npm packages of the web tests and benchmark, as the lock file pins them.
web/node_modules/.package-lock.json: web/package-lock.json
	@bash scripts/setup.sh web-test
	npm ci --prefix web --no-audit --no-fund --ignore-scripts

web-test: web web/node_modules/.package-lock.json
	@bash scripts/setup.sh web-test
	$(GUMBO_FETCH)
	cmake --preset web-native -DKORVENA_GUMBO_SOURCE=$(GUMBO_SOURCE)
	cmake --build --preset web-native -j $(JOBS)
	bash scripts/debian-source.sh trixie html5lib $(HTML5LIB_WEB)
	KORVENA_HTML5LIB=$(HTML5LIB_WEB) node --test web/test/*.test.mjs
	KORVENA_BROWSER=firefox node --test web/test/page.test.mjs web/test/site.test.mjs web/test/reader.test.mjs web/test/writing.test.mjs
	KORVENA_BROWSER=webkit node --test web/test/page.test.mjs web/test/site.test.mjs web/test/reader.test.mjs web/test/writing.test.mjs

web-bench: web web/node_modules/.package-lock.json
	node web/bench/web-bench.mjs

clean:
	rm -rf build
