# The two entry points. Each installs what it needs first.
#   make play  - build and start the game
#   make test  - build and run every test (sanitizer build)
#   make fuzz  - build the libFuzzer targets (clang-14) and run each for
#                FUZZ_SECONDS (default 60) on its corpus; make fuzz-ci: 10 s each

.PHONY: play test deps bench fuzz fuzz-ci fuzz-build
FUZZ_SECONDS ?= 60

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

fuzz-build: deps
	@sh tools/setup-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

fuzz: fuzz-build
	@sh tools/run_fuzz.sh $(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	@sh tools/run_fuzz.sh 10
