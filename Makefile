# Thin driver over the CMake presets. `make run` and `make test` are the two commands a
# newcomer needs; both install what is missing first.

JOBS ?= $(shell nproc)
# ccache: a clone in another folder hits the same cache entries.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: all deps configure build run test bench asan-test fuzz-build format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset dev >/dev/null

build: configure
	@cmake --build --preset dev -j $(JOBS)

run: build
	@scripts/run-app

test: build
	@ctest --preset dev -j $(JOBS)

bench: configure
	@cmake --build --preset dev -j $(JOBS) --target bench-run

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The fuzz targets built for AFL++ in build-fuzz/fuzz (see docs/fuzzing.md).
fuzz-build:
	@scripts/install-deps --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Rewrites the C++ sources in the house format (ctest's "format" test checks it).
format:
	@scripts/check-format --fix

clean:
	@rm -rf build build-release build-asan build-fuzz
