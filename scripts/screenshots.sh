#!/usr/bin/env bash
# Pictures of every screen of the desktop program with the demo employer,
# taken under a virtual display (Xvfb): docs/screenshots/*.png, or the
# folder given as the first argument.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs/screenshots"}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DBUILD_TESTING=ON >/dev/null
ninja -C "$root/build" ber-cli ui_screenshots

cli="$root/build/src/app/ber-cli"
# A working directory of a fixed name (its path shows on the home screen
# and in "Program infó."), made afresh each time.
work="$root/build/minta-kepekhez"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
"$cli" --workdir "$work" employer create minta --name "Minta Kereskedelmi Kft." \
  --tax-number 12345676-2-41 --irsz 9021 --varos Győr --kozter-nev Árpád --kozter-jelleg út --hazszam 12 >/dev/null
"$root/scripts/demo-staff.sh" "$cli" "$work" minta >/dev/null 2>&1
xvfb-run -a -s "-screen 0 1400x1000x24" env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
  "$root/build/tests/ui/ui_screenshots" "$work" "$out"
# A stored payslip of the demo employer as printed (first page).
pdf="$work/berjegyzek.pdf"
elso=$("$cli" --workdir "$work" --data "$work/minta" employee list | head -n 1 | cut -f 1)
"$cli" --workdir "$work" --data "$work/minta" print payslip --month 03 --employee "$elso" --pdf "$pdf" >/dev/null
pdftoppm -png -r 80 -singlefile "$pdf" "$out/payslip"
echo "$out/payslip.png"
# The occasional payments' printouts of the demo employer: a voucher, a
# certificate, the year's list, and the first page of the employee list.
W=(--workdir "$work" --data "$work/minta")
"$cli" "${W[@]}" occasional print voucher 1 --pdf "$work/bizonylat.pdf" >/dev/null
"$cli" "${W[@]}" occasional print certificate 8429214658 --pdf "$work/igazolas.pdf" >/dev/null
"$cli" "${W[@]}" occasional print list --from 2026.01.01. --to 2026.12.31. --pdf "$work/eseti_lista.pdf" >/dev/null
"$cli" "${W[@]}" print employees --pdf "$work/dolgozok.pdf" >/dev/null
for f in bizonylat igazolas eseti_lista dolgozok; do
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/$f.pdf" "$out/$f"
  echo "$out/$f.png"
done
# The pay-out printouts and the cards of the demo's March: the pay sheet's
# first site page, the transfers, a wage card and the monthly summary.
"$cli" "${W[@]}" print pay-sheet --month 03 --pdf "$work/fizetesi_jegyzek.pdf" >/dev/null
"$cli" "${W[@]}" print transfers --month 03 --pdf "$work/utalasok_lista.pdf" >/dev/null
"$cli" "${W[@]}" print wage-card --employee 8406431318 --pdf "$work/berkarton.pdf" >/dev/null
"$cli" "${W[@]}" print monthly-summary --month 03 --pdf "$work/havi_osszesito.pdf" >/dev/null
pdftoppm -png -r 60 -f 2 -l 2 -singlefile "$work/fizetesi_jegyzek.pdf" "$out/fizetesi_jegyzek"
echo "$out/fizetesi_jegyzek.png"
for f in utalasok_lista berkarton havi_osszesito; do
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/$f.pdf" "$out/$f"
  echo "$out/$f.png"
done
# The leaving certificates of the demo's leaver (out on 2026.03.31.), with
# an unpaid leave typed in: the job seeker's certificate and the employment
# certificate, first pages.
"$cli" "${W[@]}" certificate print 8443395389 --kinds job-seeker,employment --date 2026.04.10. \
  --set fnsz1_kezdete=2025.03.01. --set fnsz1_vege=2025.05.31. --pdf "$work/igazolasok.pdf" >/dev/null 2>&1
pdftoppm -png -r 66 -f 1 -l 1 -singlefile "$work/igazolasok.pdf" "$out/igazolas_munkanelkuli"
pdftoppm -png -r 66 -f 3 -l 3 -singlefile "$work/igazolasok.pdf" "$out/igazolas_foglalkoztatoi"
echo "$out/igazolas_munkanelkuli.png"
echo "$out/igazolas_foglalkoztatoi.png"
