# Sourced by the benchmark scripts (with `root` set to the project): sets
# `cli` to the ber-cli to time. BER_CLI names one already built; otherwise
# a Release build in BER_BENCH_BUILD (default build-bench/) is made now.
if [ -n "${BER_CLI:-}" ]; then
  cli=$(cd "$(dirname "$BER_CLI")" && pwd)/$(basename "$BER_CLI")
else
  build="${BER_BENCH_BUILD:-$root/build-bench}"
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
  ninja -C "$build" ber-cli >/dev/null
  cli="$build/src/app/ber-cli"
fi
