#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test and
# each benchmark once briefly. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
KETAWAZA_CMAKE_ARGS="-DKETAWAZA_SANITIZE=ON" "$root/scripts/build.sh" "$root/build-test"
cd "$root/build-test"
ctest --output-on-failure -j2 --timeout 900
