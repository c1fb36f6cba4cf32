# The two entry points. Each installs what it needs first.
#   make play  - build and start the game
#   make test  - build and run every test (sanitizer build)

.PHONY: play test deps bench

deps:
	@sh tools/setup-deps.sh

play: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	./build/release/src/zelvorin $(ARGS)

test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	ctest --preset asan

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@for b in build/bench/bench/*Bench; do $$b; done
