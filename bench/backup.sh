#!/usr/bin/env bash
# Backup benchmark: builds ber-cli in Release (or takes BER_CLI), makes an
# employer of N made-up employees (default 1000) with bench/payroll_year.py,
# stores the whole year (run-month 01..12), then times, each a process of its
# own under GNU time, three rounds of:
#   - reading the same bytes: `cat` of the files a backup holds to /dev/null;
#   - `ber-cli backup list`: the process start and the opening of the
#     employer that every ber-cli command pays;
#   - `ber-cli backup create` (pack, flush, read back and compare, rename);
#   - `ber-cli --yes backup restore` of that archive (safety archive of the
#     current data, unpack, check every table, one commit).
# The table gives the fastest and the median wall time, CPU time and peak
# resident memory of each, the data and archive sizes and the ratio of the
# backup to the plain read.
#   bash bench/backup.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
n="${1:-1000}"

. "$root/bench/ber_cli.sh"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ber-backup-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
stored_year "$tmp" "$n"
data=$(ls -d "$work"/*/ | head -1)
data=${data%/}
files=()
while IFS= read -r f; do files+=("$f"); done < <(cd "$data" && ls | grep -iE '\.(db[^.]*|ini)$' | grep -v '^~')
bytes=$(cd "$data" && cat "${files[@]}" | wc -c)
sync
sleep 3

stats() {  # name, extra column, then the runs file
  awk -v name="$1" -v extra="$2" -v f="$(sort -n "$3" | sed -n 1p)" -v m="$(sort -n "$3" | sed -n 2p)" \
    'BEGIN { split(f, a, " "); split(m, b, " ");
      printf "| %s | %.3f | %.3f | %.2f | %.1f | %s |\n", name, a[1], b[1], a[3] + a[4], a[2] / 1024, extra }'
}
timed() {  # runs file, then the command
  local out=$1
  shift
  /usr/bin/time -f '%e %M %U %S' -o "$tmp/time" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; exit 1; }
  cat "$tmp/time" >>"$out"
}

: >"$tmp/read"; : >"$tmp/start"; : >"$tmp/create"; : >"$tmp/restore"
for i in 1 2 3; do
  (cd "$data" && timed "$tmp/read" cat "${files[@]}")
  timed "$tmp/start" "$cli" --workdir "$work" --data "$data" backup list
  timed "$tmp/create" "$cli" --workdir "$work" --data "$data" backup create
done
archive=$(ls "$data"/mentés/ment*.zip | head -1)
asize=$(stat -c %s "$archive")
for i in 1 2 3; do
  timed "$tmp/restore" "$cli" --workdir "$work" --data "$data" --yes backup restore "$archive"
done

echo "$n employees, 12 months stored: ${#files[@]} files, $((bytes / 1024)) kB; archive $((asize / 1024)) kB"
echo
echo "| run | wall s (fastest of 3) | wall s (median) | CPU s | peak MB | |"
echo "|---|---:|---:|---:|---:|---|"
stats "reading the same bytes (cat)" "" "$tmp/read"
stats "ber-cli start and opening (backup list)" "" "$tmp/start"
stats "backup create" "archive $((asize / 1024)) kB" "$tmp/create"
stats "backup restore" "" "$tmp/restore"
awk -v r="$(sort -n "$tmp/read" | sed -n 1p)" -v s="$(sort -n "$tmp/start" | sed -n 1p)" \
  -v c="$(sort -n "$tmp/create" | sed -n 1p)" 'BEGIN { split(r, a, " "); split(s, b, " "); split(c, d, " ");
    printf "\nbackup / (opening + reading the bytes): %.2f\n", d[1] / (b[1] + a[1]) }'
