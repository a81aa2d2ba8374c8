#!/usr/bin/env bash
# Development build shared by everyone working in this tree: one build directory (build-dev), and
# builds are taken one at a time under a lock, so parallel work never compiles the same file twice.
#   scripts/dev_build.sh [targets...]      (no target: everything)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-dev"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
exec flock /tmp/ketawaza-dev-build.lock bash -c '
  [ -f "$1/build.ninja" ] || cmake -S "$0" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  shift 0
  dir="$1"; shift
  cmake --build "$dir" -j2 "$@"
' "$root" "$dir" "${targets[@]}"
