#!/usr/bin/env bash
# Payslip benchmark: builds ber-cli in Release, makes an employer of N
# made-up employees with bench/payroll_year.py (--fill-only), stores January
# for all of them, then times `ber-cli print payslip`: every payslip of the
# month into one PDF, and filed one PDF per employee (--archive). Prints the
# wall time (the fastest of three rounds), the time per payslip and the peak
# resident memory of each, their ratio, and the sizes of the files written.
#   bash bench/payslips.sh [N]          (default 1000)
# BER_BENCH_BUILD picks the build directory (default build-bench/); BER_CLI
# names an already built ber-cli and skips the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n="${1:-1000}"

. "$root/bench/ber_cli.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-payslips-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
TMPDIR="$tmp" /usr/bin/python3 "$root/bench/payroll_year.py" --cli "$cli" --employees "$n" --fill-only >/dev/null
work=$(ls -d "$tmp"/ber-payroll-year-*/n"$n")
"$cli" --workdir "$work" payroll run-month --month 01 2>/dev/null | tail -1
data=$(ls -d "$work"/*/ | head -1)

# One run under GNU time: "wall-seconds peak-kilobytes". The disk is
# flushed first, so that neither run waits for what was written before it
# (filing flushes the folder's whole file system once, see store::FileBatch).
measure() {
  sync
  /usr/bin/time -f '%e %M' -o "$tmp/time" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
  cat "$tmp/time"
}
# Three rounds, the two runs taking turns; the fastest of each counts.
faster() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); print (a == "" || y[1] < x[1]) ? b : a }'; }
one="" each=""
for round in 1 2 3; do
  one=$(faster "$one" "$(measure "$cli" --workdir "$work" print payslip --month 01 --pdf "$tmp/all.pdf")")
  rm -rf "$data/doku"
  each=$(faster "$each" "$(measure "$cli" --workdir "$work" print payslip --month 01 --archive)")
done
slips=$(ls "$data/doku" | wc -l)  # one per stored block

row() {
  awk -v l="$1" -v n="$slips" -v t="$2" \
    'BEGIN { split(t, a, " "); printf "| %s | %d | %.2f | %.2f | %.1f |\n", l, n, a[1], 1000 * a[1] / n, a[2] / 1024 }'
}
echo
echo "| run | payslips | wall s | ms per payslip | peak MB |"
echo "|---|---:|---:|---:|---:|"
row "one PDF (--pdf)" "$one"
row "one file each (--archive)" "$each"
awk -v a="$one" -v b="$each" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "\nfiled / one PDF, per payslip: %.2f\n", y[1] / x[1] }'
echo
echo "one PDF: $(du -k "$tmp/all.pdf" | cut -f1) kB, $(pdfinfo "$tmp/all.pdf" 2>/dev/null | awk '/^Pages/ {print $2}') pages"
echo "filed: $slips files, $(du -sk "$data/doku" | cut -f1) kB"
