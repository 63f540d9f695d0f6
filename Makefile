# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan soak fuzz format web web-run web-test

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

# Random presses under the sanitizers, SOAK_FRAMES for each of eight seeds in a row (SEED=N runs
# that one alone), SOAK_JOBS at a time, each with the remote switches drawn from its seed and a
# leaderboard server of its own; eight seeds in a row draw every level-end set-up between them.
# Each seed's report and tape are kept in build/asan/monkey-SEED.out and .tape; at the end, the
# screens the seeds reached together.
SOAK_SEEDS ?= $(if $(SEED),$(SEED),1 2 3 4 5 6 7 8)
SOAK_FRAMES ?= 300000
SOAK_JOBS ?= 3
soak: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan -j4 --target tumbrix tumbrix-server
	@$(MAKE) --no-print-directory -k -j$(SOAK_JOBS) --output-sync=target \
	  $(addprefix soaked-,$(SOAK_SEEDS)); rc=$$?; \
	  scripts/soak-screens.sh build/asan $(SOAK_SEEDS) && exit $$rc

soaked-%:
	@echo "== soak seed $*"
	@scripts/soak.sh build/asan $(SOAK_FRAMES) $* >build/asan/monkey-$*.out 2>&1; rc=$$?; \
	  cat build/asan/monkey-$*.out; exit $$rc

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

# The game for browsers (WebAssembly): the libraries from Debian's source packages, cached in
# ~/.cache/tumbrix-web, then the page in build/web/site.
web:
	scripts/build-web-deps.sh
	cmake --preset web >/dev/null && cmake --build --preset web

# Serves the page and the leaderboard from one server, for phones on the same network.
WEB_PORT ?= 6088
web-run: web deps
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix-server
	scripts/web-run.sh build/release/tumbrix-server build/web/site $(WEB_PORT)

# The page played in headless Chromium against a real server; screenshots in build/web-test.
web-test: web deps
	scripts/build-web-deps.sh --browser
	node --no-experimental-fetch build/web/std_compat_test.js
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix-server
	tests/web/browser_test.py --site build/web/site --server build/release/tumbrix-server \
	  --out build/web-test
