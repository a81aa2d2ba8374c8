#!/usr/bin/env bash
# Stages the demo installation inside a build tree, never in the repository:
#   <build>/demo-install/ケタワザ/ketawaza           the program folder
#   <build>/demo-install/パスデータ.txt              names the data root "data/", relative to itself
#   <build>/demo-install/data/                        the data tree with the program's own sounds
# The tree is laid out by the program's own `--new-installation`, as a school's is; then the demo's
# roster, criteria, pages and configuration (demo/data) are copied over it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-"$root/build"}" && pwd)
stage="$build/demo-install"
rm -rf "$stage"
# Its report goes to the terminal, not into the program path this script prints.
"$build/ketawaza" --new-installation "$stage" --school "ケタワザ塾" --code 01234 --start-month 4 >&2
cp -r "$root/demo/data/." "$stage/data/"
# A sound for every name the demo's role file gives, should it name others than the program's own.
"$build/make_demo_wavs" "$stage/data/音フォルダ" >&2
"$stage/ケタワザ/ketawaza" --check >&2
echo "$stage/ケタワザ/ketawaza"
