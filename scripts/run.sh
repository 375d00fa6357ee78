#!/usr/bin/env bash
# The README's run command: installs what is missing, builds, creates the demo
# working directory with a demo employer on first use and opens it in the
# desktop program. Without a display it says so and does the same main job
# with ber-cli: opens the demo employer, stores its next month and prints
# where the results are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# A build of its own with only the two programs, made for a short first build:
# Release without debug information, -O2 as the tested build (GCC 12 at -O3
# reports a false dangling pointer in a screen), without the tests (those
# build in build/, scripts/test.sh), the Qt headers precompiled and the engine
# libraries compiled as unity sources.
build="$root/build-run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DBUILD_TESTING=OFF -DBER_PCH=ON -DBER_UNITY=ON >/dev/null
# velkor too: "Program frissítés" starts it from beside ber.
ninja -C "$build" ber-cli ber velkor

cli="$build/src/app/ber-cli"
workdir=${BER_HOME:-"$root/demo"}
if [ ! -d "$workdir/minta" ]; then
  "$cli" --workdir "$workdir" employer create minta --name "Minta Kereskedelmi Kft." \
    --tax-number 12345676-2-41 --irsz 9021 --varos Győr --kozter-nev Árpád --kozter-jelleg út --hazszam 12
  "$root/scripts/demo-staff.sh" "$cli" "$workdir" minta
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/app/ber" --workdir "$workdir"
fi

echo
echo "Nincs grafikus megjelenítő (DISPLAY), ezért a program ablaka nem nyitható meg."
echo "Ugyanezt a fő munkát a parancssori változat (ber-cli) végzi el:"
echo
"$cli" --workdir "$workdir" --data minta open
# The demo ships January to March stored. The main job computes April; run
# again, it computes the same month again (storing a period again replaces
# it), so repeated runs do not walk through the year.
utolso=0
for m in 01 02 03 04 05 06 07 08 09 10 11 12; do
  if [ -e "$workdir/minta/ber26${m}p.dbf" ]; then utolso=$((10#$m)); fi
done
echo
if [ "$utolso" -ge 4 ]; then
  honap=$utolso
  szoveg="újra (már tárolva volt, a tárolt eredmény helyére kerül)"
else
  honap=$((utolso + 1))
  szoveg="először"
fi
next=$(printf '%02d' "$honap")
echo "A 2026.${next}. hónap bérszámfejtése minden dolgozóra, ${szoveg}:"
echo "(az elutasított dolgozók az okkal együtt, és a program figyelmeztetései is itt látszanak)"
"$cli" --workdir "$workdir" --data minta payroll run-month --month "$next" 2>&1 || true
echo
echo "Az eredmények: $workdir/minta/ber26${next}p.dbf (a dolgozók havi lapjai) és tb26.dbf (éves göngyölítés)."
echo "Megtekintés:   $cli --workdir \"$workdir\" --data minta table dump ber26${next}p.dbf"
echo "Egy dolgozóé:  $cli --workdir \"$workdir\" --data minta payroll preview 8406431318 --month $next"
echo
echo "Munkakönyvtár: $workdir"
echo "Parancsok: $cli --workdir \"$workdir\" help"
