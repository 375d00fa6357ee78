#!/usr/bin/env bash
# Monthly declaration benchmark: builds ber-cli in Release, makes employers
# of N made-up employees with bench/payroll_year.py (--fill-only), stores
# January for all of them, then times `ber-cli declare 08 --month 01`: the 08
# file with its main sheet and one employee sheet per person, and the
# declarations 58. Each size is timed three times (each run a process of its
# own under GNU time, opening the employer included); the table gives the
# median wall time, its peak resident memory, the sheets and the file size,
# and the ratio of the largest size to the smallest.
#   bash bench/declare_08.sh [N ...]          (default 1000 2000)
# BER_BENCH_BUILD picks the build directory (default build-bench/); BER_CLI
# names an already built ber-cli and skips the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BER_BENCH_BUILD:-$root/build-bench}"
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 2000)

if [ -n "${BER_CLI:-}" ]; then
  cli=$(cd "$(dirname "$BER_CLI")" && pwd)/$(basename "$BER_CLI")
else
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBER_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
  ninja -C "$build" ber-cli >/dev/null
  cli="$build/src/app/ber-cli"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-declare-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

echo "| employees | sheets (08 + 58) | wall s (median of 3) | peak MB | NAV2608.xml kB |"
echo "|---:|---:|---:|---:|---:|"
first=""
for n in "${sizes[@]}"; do
  TMPDIR="$tmp" /usr/bin/python3 "$root/bench/payroll_year.py" --cli "$cli" --employees "$n" --fill-only >/dev/null
  work=$(ls -d "$tmp"/ber-payroll-year-*/n"$n" | tail -1)
  "$cli" --workdir "$work" payroll run-month --month 01 >/dev/null 2>&1 || true
  out="$tmp/nav$n"
  mkdir -p "$out"
  runs=()
  for i in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$tmp/time" "$cli" --workdir "$work" declare 08 --month 01 --out "$out" --json \
      >"$tmp/out.json" 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
    runs+=("$(cat "$tmp/time")")
  done
  median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
  sheets=$(/usr/bin/python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(f\"{r['munkavallaloi_lapok']} + {len(r['bevallas58'])}\")" "$tmp/out.json")
  kb=$(du -k "$out/NAV2608.xml" | cut -f1)
  awk -v n="$n" -v s="$sheets" -v t="$median" -v kb="$kb" \
    'BEGIN { split(t, a, " "); printf "| %d | %s | %.3f | %.1f | %d |\n", n, s, a[1], a[2] / 1024, kb }'
  wall=${median%% *}
  if [ -z "$first" ]; then first="$n $wall"; else last="$n $wall"; fi
done
if [ -n "${last:-}" ]; then
  awk -v a="$first" -v b="$last" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "\nwall time %d / %d employees: %.2f\n", y[1], x[1], (x[2] > 0 ? y[2] / x[2] : 0) }'
fi
