# The two entry points. Each installs what it needs first.
#   make play  - build and start the game
#   make test  - build and run every test (sanitizer build)
#   make soak  - 2 000 kill trials on the store (release build) and 100 sanitizer
#                runs with restarts (tools/soak.py; a 50-trial kill run is in make test)

.PHONY: play test deps bench soak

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

soak: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	python3 tools/soak.py kill --zelvorin build/release/src/zelvorin --trials 2000
	python3 tools/soak.py runs --zelvorin build/asan/src/zelvorin --runs 100
