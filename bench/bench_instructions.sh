#!/bin/sh
# Instructions per frame under callgrind (repeatable on a shared machine):
# counted only inside one frame's function, divided by the frames played.
#   bench/bench_instructions.sh BUILD_DIR OUT.json
#
# Each program is counted the same way: collection is on only inside its frame
# function (zel::runMainLoopFrame for the game, Floor::frame for the floor).
# --toggle-collect must name that one function: a pattern matching every
# function ('*') flips collection at each nested call and return, so it
# counts a varying part of the work (about half of the workload's frame).
set -e
command -v valgrind >/dev/null || { echo "bench-instructions needs valgrind (apt-get install valgrind)" >&2; exit 1; }
build=$1; out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0 XDG_DATA_HOME="$tmp"
count() {  # count FUNCTION PROGRAM ARGS... -> instructions collected inside FUNCTION ('*': all of them)
    fn=$1; shift
    # A toggle flips collection at every entry of a matching function, so '*'
    # would count only every other level of calls: it means no toggle at all.
    if [ "$fn" = '*' ]; then
        valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" "$@" >/dev/null 2>&1
    else
        valgrind --tool=callgrind --toggle-collect="$fn" --callgrind-out-file="$tmp/cg" "$@" >/dev/null 2>&1
    fi
    sed -n 's/^summary: *//p' "$tmp/cg"
}
frames() {  # per frame of the game binary, frame 1 left out: (N frames - 1 frame) / (N - 1)
    n=$1; shift
    rm -rf "$tmp/data"; mkdir "$tmp/data"
    a=$(count 'zel::runMainLoopFrame*' "$build/src/zelvorin" --headless --data-dir "$tmp/data" --frames "$n" "$@")
    rm -rf "$tmp/data"; mkdir "$tmp/data"
    b=$(count 'zel::runMainLoopFrame*' "$build/src/zelvorin" --headless --data-dir "$tmp/data" --frames 1 "$@")
    echo $(( (a - b) / (n - 1) ))
}
sea=$(frames 3000 --scene SeaCity --autoplay --seed 12345)
# The workload and its floor in their benchmark programs, the same harness
# (three runs of 3000 frames each), each counted inside its frame function.
traffic=$(count 'zel::runMainLoopFrame*' "$build/bench/BenchTrafficBench" --benchmark_filter='BM_BenchTraffic/')
traffic=$(( traffic / 9000 ))
floor=$(count '*Floor::frame*' "$build/bench/BulletFloorBench" --benchmark_filter='BM_BulletFloor/')
floor=$(( floor / 9000 ))  # three runs of 3000 frames
# The whole of a headless start: loading, relocation, the scene and its first frame, and the exit.
start=$(count '*' "$build/src/zelvorin" --headless --data-dir "$tmp/start" --frames 1 --scene SeaCity --autoplay)
printf '{"BenchTraffic": %s, "SeaCity": %s, "BulletFloor": %s, "SeaCityStart": %s}\n' "$traffic" "$sea" "$floor" "$start" > "$out"
cat "$out"
