#!/usr/bin/env bash
# Card and summary benchmark: builds ber-cli in Release, makes an employer of
# N made-up employees (default 1000) with bench/payroll_year.py, stores the
# whole year (run-month 01..12), then times the annual summary, the wage
# cards of everybody in one PDF and the monthly summary of June, each a
# process of its own under GNU time, three times; the table gives the
# fastest and the median wall time, CPU time and peak memory of each, and
# the pages written.
#   bash bench/cards.sh [N]
# BER_BENCH_BUILD picks the build directory (default build-bench/); BER_CLI
# names an already built ber-cli and skips the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n="${1:-1000}"

. "$root/bench/ber_cli.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-cards-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
stored_year "$tmp" "$n"
sync
sleep 5

run() {  # name, then the ber-cli arguments
  local name=$1
  shift
  : >"$tmp/runs"
  for i in 1 2 3; do
    /usr/bin/time -f '%e %M %U %S' -o "$tmp/time" "$cli" --workdir "$work" "$@" >/dev/null 2>"$tmp/err" ||
      { cat "$tmp/err"; exit 1; }
    cat "$tmp/time" >>"$tmp/runs"
  done
  local pdf=${*: -1}
  local pages
  pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages/ {print $2}')
  awk -v name="$name" -v f="$(sort -n "$tmp/runs" | sed -n 1p)" -v m="$(sort -n "$tmp/runs" | sed -n 2p)" \
    -v p="$pages" 'BEGIN { split(f, a, " "); split(m, b, " ");
      printf "| %s | %.2f | %.2f | %.2f | %.1f | %s |\n", name, a[1], b[1], a[3] + a[4], a[2] / 1024, p }'
}

echo "| printout ($n employees, 12 months) | wall s (fastest of 3) | wall s (median) | CPU s | peak MB | pages |"
echo "|---|---:|---:|---:|---:|---:|"
run "annual summary" print annual-summary --pdf "$tmp/eves.pdf"
run "wage cards, everybody" print wage-card --all --pdf "$tmp/kartonok.pdf"
run "monthly summary (June)" print monthly-summary --month 06 --pdf "$tmp/havi.pdf"
