# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan soak fuzz format web web-run web-test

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
FUZZ_TARGETS := remote_values server_answers score_board settings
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
