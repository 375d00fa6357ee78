#!/usr/bin/env bash
# Payroll year benchmark: builds ber-cli in Release (build-bench/), fills a
# fresh employer with 1000 and then 2000 made-up employees in a new directory
# under $TMPDIR, runs `payroll run-month` for 01..12 in order and prints the
# wall time, CPU time and peak resident memory of each month's process, the
# totals and the ratios. Arguments go to bench/payroll_year.py, e.g.
# --employees 500 (repeatable), --keep, --detail-limit K.
# The figures are also written to build-bench/payroll_year.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" ber-cli

/usr/bin/python3 "$root/bench/payroll_year.py" --cli "$build/src/app/ber-cli" --json "$build/payroll_year.json" "$@"
