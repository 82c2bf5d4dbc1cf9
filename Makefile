# The two everyday commands: `make run` and `make test`.
BUILD := build
SANITIZE_BUILD := build-sanitize
BENCH_BUILD := build-bench
PACKAGE_BUILD := build-package
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
# Ninja and CTest run as many jobs as make was given (-jN); without -j, CMAKE_BUILD_PARALLEL_LEVEL
# when set, else one a core. Make reads -j only once it runs recipes, hence `=`.
PARALLEL_FROM_ENV := $(CMAKE_BUILD_PARALLEL_LEVEL)
JOBS ?= $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(PARALLEL_FROM_ENV),$(shell nproc))
export CMAKE_BUILD_PARALLEL_LEVEL = $(JOBS)
CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build run test test-sanitize bench-build bench bench-save fuzz-build fuzz fuzz-ci \
        deps-run deps-test deps-package deps-bench deps-fuzz deps-format format format-check \
        install install-strip uninstall package clean configure-test powercut deps-powercut

all: build

# What each job needs, installed when missing (scripts/install-deps names the packages).
deps-run deps-test deps-package deps-bench deps-fuzz deps-format deps-powercut:
	@scripts/install-deps $(patsubst deps-%,%,$@)

# build/ is made for running; `make test` turns the tests on in it, so that running golf never
# needs the test tools.
$(BUILD)/build.ninja: | deps-run
	$(CONFIGURE) -B $(BUILD) -DGOLF_TESTS=OFF

configure-test: | deps-test
	@grep -qx 'GOLF_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2> /dev/null && [ -f $(BUILD)/build.ninja ] || \
	  $(CONFIGURE) -B $(BUILD) -DGOLF_TESTS=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD)

# Builds the three programs and starts golf on the sample club in run/ (GOLF.DAT made from
# sample/club.txt when missing), so that golf-export and golf-import are there to try beside it.
RUN_PROGRAMS := golf golf-export golf-import
run: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target $(RUN_PROGRAMS) make_sample_club
	@mkdir -p run
	@[ -f run/GOLF.DAT ] || $(BUILD)/make_sample_club sample/club.txt run/GOLF.DAT
	cd run && ../$(BUILD)/golf

test: configure-test
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# A power cut at every change an Add, a posting, an import and a purge make, on a FUSE file
# system that forgets what was not synced (tests/powercut/run.sh); not part of `make test`.
powercut: configure-test | deps-powercut
	cmake --build $(BUILD) --target golf golf-export golf-import make_sample_club power_fs powercut_golf
	tests/powercut/run.sh $(BUILD)

# Into $(PREFIX) (default /usr/local); a DESTDIR is put in front of every path. uninstall takes
# away what install put there, given the same PREFIX and DESTDIR.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

install-strip: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall: build
	DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD) "$(PREFIX)"

# A Debian package, golf_<version>_<arch>.deb in this folder: `apt install ./golf_*.deb`. A
# Release build with Debian's hardening; the package is checked, lintian included, before it is
# handed over. GOLF_MAINTAINER (when set at the first configure) names its maintainer.
$(PACKAGE_BUILD)/build.ninja: | deps-package
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLF_TESTS=OFF

package: $(PACKAGE_BUILD)/build.ninja | deps-package
	cmake --build $(PACKAGE_BUILD)
	rm -f golf_*.deb
	tests/install/package_test.sh $(PACKAGE_BUILD) --release --out .

$(SANITIZE_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGOLF_SANITIZE=ON

# The memory tests measure the programs' own memory and bound their address space; under the
# sanitizers the shadow memory is most of it, so those run in `make test` alone.
test-sanitize: $(SANITIZE_BUILD)/build.ninja | deps-test
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -E '^(Import|Export)Memory\.'

$(BENCH_BUILD)/build.ninja: | deps-bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_TESTS=OFF -DGOLF_BENCH=ON

# The benchmarks time build/golf, the binary that `make run` starts.
bench-build: build $(BENCH_BUILD)/build.ninja | deps-bench
	cmake --build $(BENCH_BUILD)

bench: bench-build
	GOLF_BINARY=$(CURDIR)/$(BUILD)/golf bench/run $(BENCH_BUILD)

bench-save: bench-build
	GOLF_BINARY=$(CURDIR)/$(BUILD)/golf bench/run $(BENCH_BUILD) --save bench/results.md

# libFuzzer targets (clang, installed here when missing) over the data file loader and index
# build, the entries' number and item parser, the journal reader, POSTED.LOG's reader, and
# golf-import's CSV, DELETED.DTA and JSON readers, and the reading and posting of a results sheet.
fuzz-build: | deps-fuzz
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DGOLF_TESTS=OFF -DGOLF_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_data_file fuzz_entries fuzz_journal \
	  fuzz_posting_log fuzz_csv_import fuzz_deleted_import fuzz_json_import fuzz_score_sheet

# Each target for FUZZ_SECONDS on its kept corpus, then the monkey test over a million keys.
fuzz: fuzz-build configure-test
	cmake --build $(BUILD) --target reliability_tests
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)
	GOLF_MONKEY_KEYS=1000000 $(BUILD)/tests/reliability_tests --gtest_filter='*Monkey*'

# The short pass CI makes: a fixed seed, an empty corpus, 5 seconds a target.
fuzz-ci: fuzz-build
	tests/fuzz/run $(FUZZ_BUILD) 5 1

format: | deps-format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any file that clang-format would change.
format-check: | deps-format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD)
