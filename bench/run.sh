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

# Debian packages the build needs (nlohmann-json3-dev because configuring the
# project configures ber-cli too).
packages=(g++ cmake ninja-build nlohmann-json3-dev libbenchmark-dev libshp-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" dbf_bench

echo
echo "Running dbf_bench (about 3-4 minutes; the shapelib search alone takes over a minute)..."
echo
"$build/bench/dbf_bench" --benchmark_out="$build/dbf_bench.json" --benchmark_out_format=json "$@"
