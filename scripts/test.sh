#!/usr/bin/env bash
# The README's test command: installs what is missing, builds and runs every
# test: the engine tests and the checks against independent dBASE readers,
# then the engine again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets over their stored inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

echo "== Build and tests"
"$root/scripts/build.sh" "$root/build" -DBUILD_TESTING=ON
(cd "$root/build" && ctest -j"$jobs" --output-on-failure)

echo "== Engine under AddressSanitizer + UndefinedBehaviorSanitizer"
# The engine libraries as unity sources, as the run command builds them: a
# helper name used in two sources of one library fails here, not only there.
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBER_SANITIZE=ON -DBER_ENGINE_ONLY=ON -DBUILD_TESTING=ON \
  -DBER_UNITY=ON
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -j"$jobs" --output-on-failure)

if [ -f "$root/tests/fuzz/CMakeLists.txt" ]; then
  echo "== Fuzz targets over their stored inputs"
  CXX=clang++ "$root/scripts/build.sh" "$root/build-fuzz" -DBER_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
  for target in "$root"/build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$root/tests/fuzz/corpus/$name"
    [ -d "$corpus" ] || continue
    "$target" -runs=0 "$corpus" >/dev/null 2>&1 || { echo "$name failed on its stored inputs"; "$target" -runs=0 "$corpus"; exit 1; }
    echo "$name: $(ls "$corpus" | wc -l) stored inputs pass"
  done
fi
echo "== All tests passed"
