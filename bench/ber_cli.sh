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

# stored_year DIR N: the generated employer of N people with the whole year
# stored (run-month 01..12) under DIR; sets `work` to its working directory.
stored_year() {
  TMPDIR="$1" /usr/bin/python3 "$root/bench/payroll_year.py" --cli "$cli" --employees "$2" --fill-only >/dev/null
  work=$(ls -d "$1"/ber-payroll-year-*/n"$2")
  local m
  for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
    "$cli" --workdir "$work" payroll run-month --month "$m" >/dev/null 2>&1 || true
  done
}
