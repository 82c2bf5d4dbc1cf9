# The two everyday commands: `make run` and `make test`.
BUILD := build
SANITIZE_BUILD := build-sanitize
BENCH_BUILD := build-bench
PACKAGE_BUILD := build-package
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
JOBS := $(shell nproc)

.PHONY: all build run test test-sanitize bench-build bench bench-save fuzz-build fuzz fuzz-ci deps \
        format format-check install package clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

# Starts the program on the sample club in run/ (GOLF.DAT made from sample/club.txt when missing).
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target golf make_sample_club
	@mkdir -p run
	@[ -f run/GOLF.DAT ] || $(BUILD)/make_sample_club sample/club.txt run/GOLF.DAT
	cd run && ../$(BUILD)/golf

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Into $(PREFIX) (default /usr/local); a DESTDIR is put in front of every path.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package, golf_<version>_<arch>.deb in this folder: `apt install ./golf_*.deb`.
$(PACKAGE_BUILD)/build.ninja:
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLF_TESTS=OFF

package: deps $(PACKAGE_BUILD)/build.ninja
	cmake --build $(PACKAGE_BUILD)
	rm -f $(PACKAGE_BUILD)/golf_*.deb
	cd $(PACKAGE_BUILD) && cpack
	cp $(PACKAGE_BUILD)/golf_*.deb .

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGOLF_SANITIZE=ON

test-sanitize: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_TESTS=OFF -DGOLF_BENCH=ON

# The benchmarks time build/golf, the binary that `make run` starts.
bench-build: build $(BENCH_BUILD)/build.ninja
	@GOLF_BENCH_PACKAGES=1 scripts/install-deps
	cmake --build $(BENCH_BUILD)

bench: bench-build
	GOLF_BINARY=$(CURDIR)/$(BUILD)/golf bench/run $(BENCH_BUILD)

bench-save: bench-build
	GOLF_BINARY=$(CURDIR)/$(BUILD)/golf bench/run $(BENCH_BUILD) --save bench/results.md

# libFuzzer targets (clang, installed here when missing) over the data file loader and index
# build, the entries' number and item parser, the journal reader, and golf-import's CSV and
# DELETED.DTA readers.
fuzz-build: deps
	@GOLF_FUZZ_PACKAGES=1 scripts/install-deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DGOLF_TESTS=OFF -DGOLF_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_data_file fuzz_entries fuzz_journal \
	  fuzz_csv_import fuzz_deleted_import

# Each target for FUZZ_SECONDS on its kept corpus, then the monkey test over a million keys.
fuzz: fuzz-build build
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)
	GOLF_MONKEY_KEYS=1000000 $(BUILD)/tests/reliability_tests --gtest_filter='*Monkey*'

# The short pass CI makes: a fixed seed, an empty corpus, 5 seconds a target.
fuzz-ci: fuzz-build
	tests/fuzz/run $(FUZZ_BUILD) 5 1

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any file that clang-format would change.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD)
