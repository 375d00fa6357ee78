#!/usr/bin/env bash
# Occasional payment benchmark: builds ber-cli in Release (build-bench/),
# enters 1,000 and then 10,000 made-up occasional payments through
# `ber-cli occasional add --batch` into fresh employers under $TMPDIR and
# prints the list of the year as one PDF; reports records per second, the
# computation per entry, the list's time and memory, and how linear the list
# is. Arguments go to bench/occasional_batch.py, e.g. --payments 2000
# (repeatable), --keep. The figures are also written to
# build-bench/occasional_batch.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" ber-cli

/usr/bin/python3 "$root/bench/occasional_batch.py" --cli "$build/src/app/ber-cli" --json "$build/occasional_batch.json" "$@"
