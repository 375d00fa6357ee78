#!/usr/bin/env bash
# Start-up benchmark: how long `ber-cli` takes to start and end, against
# /bin/true, for the help, a command that reads one table, and a command of
# the module (the printouts; it loads Qt). Each is run ROUNDS times RUNS
# times (default 5 x 100), the programs taking turns round by round; the
# table gives the fastest round's time per run and its ratio to /bin/true.
# Timed with `perf stat -r` where perf is installed (task clock and elapsed
# time of the program alone), else with a shell loop (which adds the
# shell's own fork to every program alike).
#   bash bench/start.sh [RUNS [ROUNDS]]
# BER_CLI names an already built ber-cli (its module beside it) and skips
# the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs="${1:-100}"
rounds="${2:-5}"

. "$root/bench/ber_cli.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-start-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$cli" --workdir "$tmp" employer create ceg --name "Próba Kft." --tax-number 12345676-2-41 >/dev/null 2>&1
"$cli" --workdir "$tmp" print employees --pdf "$tmp/x.pdf" >/dev/null 2>&1  # the module once, into the page cache

labels=("/bin/true" "ber-cli --help" "ber-cli table dump csoporto.dbf" "ber-cli print employees (module)")
cmds=("/bin/true"
      "$cli --help"
      "$cli --workdir $tmp table dump csoporto.dbf"
      "$cli --workdir $tmp print employees --pdf $tmp/x.pdf")

use_perf=0
if command -v perf >/dev/null 2>&1 && perf stat -r 2 /bin/true >/dev/null 2>&1; then use_perf=1; fi

# one_round CMD: "elapsed-ms task-ms" per run.
one_round() {
  if [ "$use_perf" = 1 ]; then
    # shellcheck disable=SC2086
    LC_ALL=C perf stat -e task-clock -r "$runs" $1 2>"$tmp/stat" >/dev/null
    awk '/task-clock/ { t = $1 } /seconds time elapsed/ { e = 1000 * $1 } END { printf "%.3f %.3f\n", e, t }' "$tmp/stat"
  else
    local s e i
    s=$EPOCHREALTIME
    for ((i = 0; i < runs; i++)); do
      # shellcheck disable=SC2086
      $1 >/dev/null 2>&1
    done
    e=$EPOCHREALTIME
    awk -v s="$s" -v e="$e" -v n="$runs" 'BEGIN { printf "%.3f -\n", 1000 * (e - s) / n }'
  fi
}

declare -a best_el best_task
for ((r = 0; r < rounds; r++)); do
  for i in "${!cmds[@]}"; do
    read -r el task < <(one_round "${cmds[$i]}")
    if [ -z "${best_el[$i]:-}" ] || awk -v a="$el" -v b="${best_el[$i]}" 'BEGIN { exit !(a < b) }'; then
      best_el[$i]=$el
      best_task[$i]=$task
    fi
  done
done

echo
echo "| program | ms per run (fastest of $rounds x $runs) | ratio to /bin/true | task clock ms |"
echo "|---|---:|---:|---:|"
for i in "${!cmds[@]}"; do
  awk -v l="${labels[$i]}" -v t="${best_el[$i]}" -v b="${best_el[0]}" -v c="${best_task[$i]}" \
    'BEGIN { printf "| %s | %.2f | %.1f | %s |\n", l, t, t / b, c }'
done
echo
if [ "$use_perf" = 1 ]; then echo "timed with perf stat -r $runs"; else echo "timed with a shell loop"; fi
