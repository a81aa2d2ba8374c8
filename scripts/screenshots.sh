#!/usr/bin/env bash
# Takes the README's screenshots: the program walked on the demo installation under Xvfb at
# 1024 x 768. Writes docs/screenshots/*.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" ketawaza make_demo_wavs take_screenshots
exe=$("$root/scripts/stage_demo.sh" "$root/build")
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' \
  "$root/build/take_screenshots" "$(dirname "$exe")" "$root/docs/screenshots"
