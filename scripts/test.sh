#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test and
# each benchmark once briefly. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-test" -DKETAWAZA_SANITIZE=ON
cd "$root/build-test"
ctest --output-on-failure -j2 --timeout 900
