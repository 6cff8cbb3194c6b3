# Thin wrapper over the CMake presets; every goal installs what is missing first.
.PHONY: setup build run test asan bench package fuzz clean

JOBS ?= $(shell nproc)

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	bash scripts/run.sh build/release

test: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	python3 bench/ratio.py build/release/bench/compose_bench
	bash bench/huge_input.sh build/release
	bash bench/startup.sh build/release

FUZZ_SECONDS ?= 60
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz/compose_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  build/fuzz/corpus fuzz/corpus

package: build
	cmake --build --preset release --target package

clean:
	rm -rf build
