#!/usr/bin/env bash
# Fills the demo employer with a living staff: modifier catalogue, sites,
# a dozen employees of different kinds, dependents and standing modifiers.
# Usage: demo-staff.sh BER-CLI WORKDIR EMPLOYER-DIR
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
b() { "$cli" --workdir "$workdir" --data "$data" "$@" >/dev/null; }
workdir=$2
data=$3

b site save '{"kod": "TH", "megnevezes": "Győr - központ"}'
b site save '{"kod": "TH", "megnevezes": "Mosonmagyaróvár - raktár"}'
b site save '{"kod": "KH", "megnevezes": "Iroda"}'
b site save '{"kod": "KH", "megnevezes": "Raktár"}'

# Catalogue: codes 1-2 are the seeded housing allowance and SZÉP card.
b catalogue save '{"megnevezes": "Prémium", "osszeg": 50000, "tipus": "0110001010100000000001"}'           # 3
b catalogue save '{"megnevezes": "Túlóra 50%", "szazalek": 150, "szaz_kod": 31, "tipus": "0110101010010000000001"}'  # 4
b catalogue save '{"megnevezes": "Műszakpótlék 30%", "szazalek": 30, "szaz_kod": 1, "tipus": "1110101010000000000001"}'  # 5
b catalogue save '{"megnevezes": "Letiltás (bírósági)", "szazalek": 33, "szaz_kod": 32, "tipus": "00000001"}'     # 6
b catalogue save '{"megnevezes": "Szakszervezeti tagdíj", "szazalek": 1, "szaz_kod": 9, "tipus": "00000001"}'      # 7
b catalogue save '{"megnevezes": "Munkába járás (bérlet)", "osszeg": 12000, "tipus": "00001000000000000000"}'     # 8 (tax-free, paid out)
b commission save 80 '{"megnevezes": "Értékesítési jutalék", "savok": [{"ertek2": 1000000, "szoveg": "3"}, {"ertek2": 5000000, "szoveg": "5"}, {"ertek2": 99999999, "szoveg": "7"}]}'
# The employer's own account, which the bank transfer file is paid from.
"$cli" --workdir "$workdir" --data "$data" ini set "CEG ADATOK" "bankszámla" "11773016-11111018-00000000" >/dev/null
b calendar set 2026.01.02. Szombat
b calendar set 2026.01.10. Péntek

"$cli" --workdir "$workdir" --data "$data" --yes employee import "$here/demo/dolgozok.jsonl" >/dev/null

# Szabó Éva: two children; Farkas Anna: one (under-30 mother).
b dependent add 8437291682 '{"adojel": "8538136127", "nev": "Szabó Lili", "szul_datum": "2014.05.03.", "szul_hely": "Győr", "anyja_neve": "Szabó Éva", "minoseg": "1", "jogosult": "a", "kedvezmeny": "1"}'
b dependent add 8437291682 '{"adojel": "8551106503", "nev": "Szabó Máté", "szul_datum": "2017.11.20.", "szul_hely": "Győr", "anyja_neve": "Szabó Éva", "minoseg": "1", "jogosult": "a", "kedvezmeny": "1"}'
b dependent add 8479244275 '{"adojel": "8573846860", "nev": "Farkas Noémi", "szul_datum": "2024.02.11.", "szul_hely": "Győr", "anyja_neve": "Farkas Anna", "minoseg": "1", "jogosult": "a", "kedvezmeny": "5", "kedv_30": "1"}'

# Standing modifiers.
b modifier add 8406431318 6                     # Kovács János: garnishment
b modifier edit 8406431318 1 '{"bankszamla": "10032000-01234567-00000000", "maximum": 150000}'
b modifier add 8406431318 7                     # union dues
b modifier add 8456842052 5                     # Tóth Péter: shift allowance
b modifier add 8429214658 8                     # Balogh Tamás: season ticket
b modifier add 8498923166 2                     # Varga Bence: SZÉP card

# Szabó Éva's family allowance for two children (133330 a child a month).
b catalogue save '{"megnevezes": "Családi kedvezmény", "osszeg": -266660, "tipus": "000000000000000001"}'  # 10
b modifier add 8437291682 10

# The first quarter of 2026 stored: every month the whole staff, then the
# employees with absences or one-off pay stored again with them.
month() { "$cli" --workdir "$workdir" --data "$data" payroll run-month --month "$1" >/dev/null 2>&1; }
sheet() { "$cli" --workdir "$workdir" --data "$data" payroll store "$1" --month "$2" --sheet "$3" >/dev/null 2>&1; }
month 01
sheet 8406431318 01 '[{"kieso": "-3 - Szabadság", "tol": 12, "ig": 16}]'
month 02
sheet 8437291682 02 '[{"kieso": "11 - Táppénz", "tol": 9, "ig": 13}]'
sheet 8456842052 02 '[{"modosito": 4, "mennyiseg": 10}]'
month 03
sheet 8406431318 03 '[{"modosito": 3}]'
sheet 8470592424 03 '[{"kieso": "-3 - Szabadság", "tol": 23, "ig": 27}, {"kieso": "11 - Táppénz", "tol": 30, "ig": 31}]'

# Occasional payments: a fee taxed on 90 % of the gross, a day of casual work
# under simplified employment, and a dividend; the fee is paid, the others
# wait for their payment date.
occ() { "$cli" --workdir "$workdir" --data "$data" --yes occasional add "$1" >/dev/null 2>&1; }
occ '{"adojel": "8429214658", "mod": 1, "brutto": 150000, "onallo": "I", "feor": "2511", "koltseghely": 1, "kezd": "2026.02.02.", "veg": "2026.02.13.", "kifizetes": "2026.02.20.", "megjegyzes": "Leltározás"}'
occ '{"adojel": "8443395389", "mod": 5, "jelleg": "Alkalmi munka", "brutto": 18000, "kezd": "2026.03.14.", "veg": "2026.03.14.", "kozepfoku": false, "kifizetes": "", "koltseghely": 2}'
occ '{"adojel": "8334042795", "mod": 7, "brutto": 400000, "szoc_ado_kulcs": "13", "feor": "1120", "kezd": "2026.03.31.", "veg": "2026.03.31.", "kifizetes": ""}'
