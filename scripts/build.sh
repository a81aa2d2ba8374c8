#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh <build-dir> [targets...]      (no target: everything)
# Extra CMake settings come in KETAWAZA_CMAKE_ARGS, e.g. "-DKETAWAZA_SANITIZE=ON".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build"}
shift || true
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KETAWAZA_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j2 "${targets[@]}"
