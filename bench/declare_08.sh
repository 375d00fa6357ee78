#!/usr/bin/env bash
# Monthly declaration benchmark: builds ber-cli in Release, makes employers
# of N made-up employees with bench/payroll_year.py (--fill-only), stores
# January for all of them, then times `ber-cli declare 08 --month 01`: the 08
# file with its main sheet and one employee sheet per person, and the
# declarations 58. Every size is filled first; then the sizes are timed in
# turn, five rounds (each run a process of its own under GNU time, opening
# the employer included), so that a shared machine's slow spells fall on all
# sizes alike. The table gives each size's fastest and median wall time, the
# fastest run's CPU time and peak resident memory, the sheets and the file
# size, and the ratio of the largest size's fastest run to the smallest's.
#   bash bench/declare_08.sh [N ...]          (default 1000 2000)
# BER_BENCH_BUILD picks the build directory (default build-bench/); BER_CLI
# names an already built ber-cli and skips the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 2000)

. "$root/bench/ber_cli.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-declare-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# The employers, January stored.
declare -A work
for n in "${sizes[@]}"; do
  mkdir -p "$tmp/fill$n"
  TMPDIR="$tmp/fill$n" /usr/bin/python3 "$root/bench/payroll_year.py" --cli "$cli" --employees "$n" --fill-only >/dev/null
  work[$n]=$(ls -d "$tmp/fill$n"/ber-payroll-year-*/n"$n")
  "$cli" --workdir "${work[$n]}" payroll run-month --month 01 >/dev/null 2>&1 || true
  mkdir -p "$tmp/nav$n"
done
sync
sleep 5

# Five rounds over the sizes: "wall peak-kB user sys" per run.
for round in 1 2 3 4 5; do
  for n in "${sizes[@]}"; do
    /usr/bin/time -f '%e %M %U %S' -o "$tmp/time" "$cli" --workdir "${work[$n]}" declare 08 --month 01 \
      --out "$tmp/nav$n" --json >"$tmp/out$n.json" 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
    cat "$tmp/time" >>"$tmp/runs$n"
  done
done

echo "| employees | sheets (08 + 58) | wall s (fastest of 5) | wall s (median) | CPU s | peak MB | NAV2608.xml kB |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
first=""
last=""
for n in "${sizes[@]}"; do
  fastest=$(sort -n "$tmp/runs$n" | sed -n 1p)
  median=$(sort -n "$tmp/runs$n" | sed -n 3p)
  sheets=$(/usr/bin/python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(f\"{r['munkavallaloi_lapok']} + {len(r['bevallas58'])}\")" "$tmp/out$n.json")
  kb=$(du -k "$tmp/nav$n/NAV2608.xml" | cut -f1)
  awk -v n="$n" -v s="$sheets" -v t="$fastest" -v m="$median" -v kb="$kb" \
    'BEGIN { split(t, a, " "); split(m, b, " ");
             printf "| %d | %s | %.3f | %.3f | %.2f | %.1f | %d |\n", n, s, a[1], b[1], a[3] + a[4], a[2] / 1024, kb }'
  if [ -z "$first" ]; then first="$n ${fastest%% *}"; else last="$n ${fastest%% *}"; fi
done
if [ -n "$last" ]; then
  awk -v a="$first" -v b="$last" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "\nwall time %d / %d employees: %.2f\n", y[1], x[1], (x[2] > 0 ? y[2] / x[2] : 0) }'
fi
