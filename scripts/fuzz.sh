#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang++ and runs each one in
# turn for a while over a fresh copy of its seed corpus.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#
# Targets: fuzz_dbf fuzz_journal fuzz_ini fuzz_declaration (all by default). The grown corpus
# of the last run stays in build-fuzz/fuzz-run/<target>, crash reproducers in
# build-fuzz/fuzz-artifacts/<target>/. Exits non-zero when a target failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
secs=${1:-60}
[[ $# -gt 0 ]] && shift
if [[ ! $secs =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [seconds] [target ...]" >&2
    exit 2
fi
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_dbf fuzz_journal fuzz_ini fuzz_declaration)

build=$root/build-fuzz
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DBER_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

failed=0
for t in "${targets[@]}"; do
    seeds=$root/tests/fuzz/corpus/$t
    run=$build/fuzz-run/$t
    artifacts=$build/fuzz-artifacts/$t
    log=$build/fuzz-run/$t.log
    rm -rf "$run"
    mkdir -p "$run" "$artifacts"
    cp "$seeds"/* "$run"/
    echo "== $t: ${secs}s over $(ls "$seeds" | wc -l) seed files"
    status=0
    "$build/tests/fuzz/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$run" >"$log" 2>&1 || status=$?
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    secs_run=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || true)
    echo "$t: ${execs:-?} executions in ${secs_run:-?} s, corpus now $(ls "$run" | wc -l) files (exit $status)"
    if [[ $status -ne 0 ]]; then
        failed=1
        echo "$t FAILED; log: $log" >&2
        grep -E 'ERROR|SUMMARY|fuzz_[a-z]+:|Test unit written' "$log" | head -20 >&2 || true
    fi
done
exit $failed
