# The two entry points. Each installs what it needs first.
#   make play  - build and start the game
#   make test  - build and run every test (sanitizer build)
#   make soak  - 2 000 kill trials on the store (release build) and 100 sanitizer
#                runs with restarts (tools/soak.py; a 50-trial kill run is in make test)
#   make bench - build and run the benchmarks on two pinned cores, then the table
#   make bench-instructions - instructions per frame under callgrind (for the table)
#   make fuzz  - build the libFuzzer targets (clang-14) and run each for
#                FUZZ_SECONDS (default 60) on its corpus; make fuzz-ci: 10 s each

.PHONY: play test deps bench bench-instructions soak fuzz fuzz-ci fuzz-build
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

BENCH_OUT := build/bench/results
PIN := $(shell command -v taskset >/dev/null && echo taskset -c 2,3)

bench: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@mkdir -p $(BENCH_OUT)
	@for b in build/bench/bench/*Bench; do \
		$(PIN) $$b --benchmark_out=$(BENCH_OUT)/$$(basename $$b).json --benchmark_out_format=json || exit 1; done
	@python3 bench/bench_table.py $(BENCH_OUT) build/bench/src/zelvorin

bench-instructions: deps
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench
	@mkdir -p $(BENCH_OUT)
	@sh bench/bench_instructions.sh build/bench $(BENCH_OUT)/instructions.json

soak: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	python3 tools/soak.py kill --zelvorin build/release/src/zelvorin --trials 2000
	python3 tools/soak.py runs --zelvorin build/asan/src/zelvorin --runs 100

fuzz-build: deps
	@sh tools/setup-deps.sh --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

fuzz: fuzz-build
	@sh tools/run_fuzz.sh $(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	@sh tools/run_fuzz.sh 10

# Windowed figures on Mesa's llvmpipe (first frame cold / warm shader cache,
# SeaCity 540x960 frame times, peak RSS); needs DISPLAY or Xvfb (bench/windowed.py).
.PHONY: bench-windowed
bench-windowed: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release
	@$(PIN) python3 bench/windowed.py build/release/src/zelvorin
