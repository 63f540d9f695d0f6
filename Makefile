# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan soak fuzz format

deps:
	@scripts/install-deps.sh

run: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix
	scripts/run-game.sh build/release/tumbrix $(ARGS)

# The suite, then the same suite under the address and undefined-behaviour sanitizers.
test: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug
	ctest --preset debug
	$(MAKE) asan

# The strict matrix CI adds to the tests: GCC and clang, Debug and Release (-O3), warnings as errors.
STRICT_PRESETS := gcc-release clang-debug clang-release
ci: deps
	@for p in $(STRICT_PRESETS); do \
	  echo "== $$p"; \
	  cmake --preset $$p >/dev/null && cmake --build --preset $$p && ctest --preset $$p || exit 1; \
	done

asan: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan
	ctest --preset asan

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
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz $$t"; \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/findings; \
	  build/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t \
	    >build/fuzz/$$t.log 2>&1; rc=$$?; \
	  grep -E "number_of_executed_units|SUMMARY|ERROR" build/fuzz/$$t.log; \
	  test $$rc -eq 0 || { tail -40 build/fuzz/$$t.log; exit 1; }; \
	done

bench: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
