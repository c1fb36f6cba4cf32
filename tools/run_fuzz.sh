#!/bin/sh
# Runs every fuzz target (or those named) for SECONDS each on its corpus in
# fuzz/corpus/<target>/; new inputs go to build/fuzz/corpus/<target>/, so the
# checked-in corpus changes only by hand. A finding stops with the input
# written to build/fuzz/findings/ and this script exits non-zero.
#   tools/run_fuzz.sh SECONDS [TARGET...]
set -eu
cd "$(dirname "$0")/.."
seconds=$1
shift
targets=${*:-"codec settings sound art scene script replay"}
bin=build/fuzz/fuzz
mkdir -p build/fuzz/findings
failed=""
for t in $targets; do
    mkdir -p "build/fuzz/corpus/$t"
    if ! "$bin/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=20 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t-" \
        "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1; then
        failed="$failed $t"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$t.log")
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s"
done
if [ -n "$failed" ]; then
    echo "fuzz: findings in$failed (build/fuzz/<target>.log, build/fuzz/findings/)" >&2
    exit 1
fi
