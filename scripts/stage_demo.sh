#!/usr/bin/env bash
# Stages the demo installation inside a build tree, never in the repository:
#   <build>/demo-install/ケタワザ/ketawaza           the program folder
#   <build>/demo-install/パスデータ.txt              names the data root (CP932, CR LF)
#   <build>/demo-install/data/                        a fresh copy of demo/data with generated sounds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
stage="$build/demo-install"
rm -rf "$stage"
mkdir -p "$stage/ケタワザ"
cp "$build/ketawaza" "$stage/ケタワザ/ketawaza"
cp -r "$root/demo/data" "$stage/data"
# Its report goes to the terminal, not into the program path this script prints.
"$build/make_demo_wavs" "$stage/data/音フォルダ" >&2
# Ten items: the data root and nine further ones that the program reads and does not use.
printf '"%s/"\r\n0,0,0,0,0,0,0,0,0\r\n' "$stage/data" | iconv -f UTF-8 -t CP932 > "$stage/パスデータ.txt"
echo "$stage/ケタワザ/ketawaza"
