#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the program and its tests
# need and this machine lacks. Safe to run again: it installs nothing when
# everything is present.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # libraries
  nlohmann-json3-dev libsodium-dev qt6-base-dev
  # backups (ZIP archives)
  libarchive-dev
  # scanning documents (the tests use its test scanner)
  libsane-dev
  # the updater's connection (FTP/FTPS/HTTPS)
  libcurl4-openssl-dev
  # the desktop program's fonts ("Arial" and "Courier New" resolve to their metric twins)
  fonts-liberation2
  # Qt's own dialogs and buttons in Hungarian
  qt6-translations-l10n
  # tests
  libgtest-dev libgmock-dev clang python3 python3-dbfread python3-dbf poppler-utils libxml2-utils
  # the update tests' FTP server with TLS (its certificate made by openssl)
  python3-pyftpdlib python3-openssl openssl
  # screens under a virtual display (screenshots; the run command without a display)
  xvfb xauth
  # benchmarks
  libbenchmark-dev libshp-dev eatmydata strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Telepítendő csomagok: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
