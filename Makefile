# Shortcuts over the CMake presets.
.PHONY: deps run test ci bench asan format

deps:
	@scripts/install-deps.sh

run: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix
	scripts/run-game.sh build/release/tumbrix $(ARGS)

test: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug
	ctest --preset debug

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

bench: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
