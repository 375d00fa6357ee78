#!/usr/bin/env bash
# The README's run command: installs what is missing, builds, creates the demo
# working directory with a demo employer on first use and opens it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
ninja -C "$root/build" ber-cli

cli="$root/build/src/app/ber-cli"
workdir=${BER_HOME:-"$root/demo"}
if [ ! -d "$workdir/minta" ]; then
  "$cli" --workdir "$workdir" employer create minta --name "Minta Kereskedelmi Kft." \
    --tax-number 12345676-2-41 --irsz 9021 --varos Győr --kozter-nev Árpád --kozter-jelleg út --hazszam 12
  "$root/scripts/demo-staff.sh" "$cli" "$workdir" minta
fi
echo
"$cli" --workdir "$workdir" --data minta open
echo
echo "Munkakönyvtár: $workdir"
echo "Parancsok: $cli --workdir \"$workdir\" help"
