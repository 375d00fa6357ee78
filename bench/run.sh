#!/usr/bin/env bash
# Builds dbf_bench in Release (build-bench/) and runs it: our table engine
# against shapelib on the employee table layout. Google Benchmark's own
# output comes first, then the summary table (records per second for both
# engines and their ratio, the cost of one posting). Arguments go to
# dbf_bench, e.g. --benchmark_filter=post. The raw results are also written
# to build-bench/dbf_bench.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" dbf_bench

echo
echo "Running dbf_bench (about 3-4 minutes; the shapelib search alone takes over a minute)..."
echo
"$build/bench/dbf_bench" --benchmark_out="$build/dbf_bench.json" --benchmark_out_format=json "$@"
