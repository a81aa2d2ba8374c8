#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test and
# each benchmark once briefly; then builds the fuzz targets with clang in their own tree and runs
# each for a few seconds, so that they keep building and running. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
KETAWAZA_CMAKE_ARGS="-DKETAWAZA_SANITIZE=ON" "$root/scripts/build.sh" "$root/build-test"
cd "$root/build-test"
ctest --output-on-failure -j2 --timeout 900
KETAWAZA_SKIP_SETUP=1 "$root/scripts/fuzz.sh" "${KETAWAZA_FUZZ_SECONDS:-5}"
