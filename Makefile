# Shortcuts over the CMake presets.
.PHONY: deps run test bench asan format

deps:
	@scripts/install-deps.sh

run: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target tumbrix
	scripts/run-game.sh build/release/tumbrix $(ARGS)

test: deps
	cmake --preset debug >/dev/null && cmake --build --preset debug
	ctest --preset debug

asan: deps
	cmake --preset asan >/dev/null && cmake --build --preset asan
	ctest --preset asan

bench: deps
	cmake --preset release >/dev/null && cmake --build --preset release --target bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
