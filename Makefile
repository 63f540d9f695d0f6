# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan soak fuzz format

deps:
	@scripts/install-deps.sh

run: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix
	scripts/run-game.sh build/release/tumbrix $(ARGS)

# The suite, then the same suite under the address and undefined-behaviour sanitizers. The
# builds go one after another (each takes every core); a configuration's tests run while the
# next one builds.
test: deps
	$(MAKE) --no-print-directory -j2 IN_TURN=1 tested-debug tested-asan

# The strict matrix CI adds to the tests: GCC and clang, Debug and Release (-O3), warnings as errors.
STRICT_PRESETS := gcc-release clang-debug clang-release
ci: deps
	$(MAKE) --no-print-directory -j2 IN_TURN=1 $(addprefix tested-,$(STRICT_PRESETS))

# built-P configures and builds preset P; tested-P runs its tests, with their output in
# build/P/ctest.log (printed whole when a test fails).
built-%:
	@echo "== build $*"
	cmake --preset $* >/dev/null && cmake --build --preset $*
tested-%: built-%
	@echo "== test $* (build/$*/ctest.log)"
	@ctest --preset $* >build/$*/ctest.log 2>&1 || { cat build/$*/ctest.log; exit 1; }
	@grep -E "tests passed|Total Test time" build/$*/ctest.log | sed 's/^/   $*: /'
ifdef IN_TURN
built-asan: built-debug
built-clang-debug: built-gcc-release
built-clang-release: built-clang-debug
endif

asan: deps
	$(MAKE) --no-print-directory tested-asan

# A million frames of random presses under the sanitizers (SEED=N picks the run).
SEED ?= 1
soak: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan --target tumbrix
	d=$$(mktemp -d) && build/asan/tumbrix --monkey 1000000 --seed $(SEED) --data-dir $$d

# Each libFuzzer target for FUZZ_SECONDS from its seed corpus in fuzz/corpus/ (new inputs go
# to build/fuzz/corpus/, findings to build/fuzz/findings/).
FUZZ_SECONDS ?= 30
FUZZ_TARGETS := remote_values server_answers score_board settings data_tables tape
fuzz: deps
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
	$(MAKE) --no-print-directory -j$$(nproc) --output-sync=target $(addprefix fuzzed-,$(FUZZ_TARGETS))

fuzzed-%:
	@echo "== fuzz $*"
	@mkdir -p build/fuzz/corpus/$* build/fuzz/findings
	@build/fuzz/$*_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 \
	  -artifact_prefix=build/fuzz/findings/$*- build/fuzz/corpus/$* fuzz/corpus/$* \
	  >build/fuzz/$*.log 2>&1; rc=$$?; \
	  grep -E "number_of_executed_units|SUMMARY|ERROR" build/fuzz/$*.log; \
	  test $$rc -eq 0 || { tail -40 build/fuzz/$*.log; exit 1; }

bench: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
