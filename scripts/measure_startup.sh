#!/usr/bin/env bash
# Measures the time from starting the program to its name screen being on the screen (the window
# mapped), under Xvfb, on the staged demo installation: the median of 10 starts (or $1 starts).
# A bare Qt program with the same 100 ms splash (tools/startup_floor.cpp) is started in turn with
# it; its median is printed beside the program's, as the floor, with the ratio of the two.
#   scripts/measure_startup.sh [runs] [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-"$root/build"}
"$root/scripts/setup.sh"
if ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends python3-xlib >/dev/null
fi
"$root/scripts/build.sh" "$build" ketawaza make_demo_wavs startup_floor
exe=$("$root/scripts/stage_demo.sh" "$build" | tail -n 1)
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s '-screen 0 1024x768x24' /usr/bin/python3 "$root/tools/startup_timer.py" \
  --floor "$build/startup_floor" "$runs" "$exe"
