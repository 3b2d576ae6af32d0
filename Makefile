# Zorvane: `make run` builds and starts the program, `make test` builds the trees and
# runs every test. Both install what is missing on a Debian machine first. `make fuzz`
# runs each fuzz target for FUZZ_SECONDS.
SHELL := /bin/bash
NATIVE := build/native
WINDOWS := build/windows
ASAN := build/native-asan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build native asan windows test test-native test-asan \
	test-windows fuzz run dist reproducible format clean

all: build

deps:
	@tools/install-deps

native: deps
	@[ -f $(NATIVE)/build.ninja ] || cmake --preset native
	cmake --build --preset native

# The native tree again with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@[ -f $(ASAN)/build.ninja ] || cmake --preset native-asan
	cmake --build --preset native-asan

windows: deps
	@[ -f $(WINDOWS)/build.ninja ] || cmake --preset windows
	cmake --build --preset windows

build: native asan windows

# The Windows tests run one at a time: they share one Wine session and one virtual desktop,
# and most of them are window tests that must run alone anyway. Their CTest fixture starts
# that session before the first and stops Wine and the display after the last.
test: build
	@status=0; \
	ctest --preset native -j4 || status=1; \
	ctest --preset native-asan -j4 || status=1; \
	ctest --preset windows || status=1; \
	exit $$status

test-native: native
	ctest --preset native -j4

test-asan: asan
	ctest --preset native-asan -j4

test-windows: windows
	ctest --preset windows

# libFuzzer (clang) on every target in tests/fuzz, FUZZ_SECONDS each; new inputs and any
# crash go to build/fuzz/, the committed seeds stay as they are.
fuzz:
	@tools/install-deps fuzz
	@[ -f $(FUZZ)/build.ninja ] || cmake --preset fuzz
	cmake --build --preset fuzz
	@tools/run-fuzz $(FUZZ) $(FUZZ_SECONDS)

run: deps
	@tools/run-zorvane

# The release packages, from both trees: build/dist/zorvane-VERSION-win64.zip,
# zorvane-VERSION-linux-x86_64.tar.gz, zorvane_VERSION_amd64.deb and the web page,
# zorvane-VERSION-web.zip.
dist: build
	@rm -rf build/dist $(NATIVE)/web-dist
	cpack --config $(NATIVE)/CPackConfig.cmake -B build/dist
	cpack --config $(WINDOWS)/CPackConfig.cmake -B build/dist
	@rm -rf build/dist/_CPack_Packages
	cmake --build --preset native --target zorvane_web_zip
	cp $(NATIVE)/web-dist/*.zip build/dist/
	@ls -l build/dist

# Two fresh builds in two folders, compared byte for byte (also a test in the native tree).
reproducible: deps
	@tools/check-reproducible

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
