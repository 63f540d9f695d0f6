# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan soak format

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

bench: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
