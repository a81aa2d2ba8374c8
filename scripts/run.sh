#!/usr/bin/env bash
# Sets up, builds, stages the demo installation and starts the program on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" ketawaza make_demo_wavs
exe=$("$root/scripts/stage_demo.sh" "$root/build" | tail -n 1)
# Without any sound device the program would rightly stop after four silent answers (it tells the
# pupil to call the teacher); a machine without one plays the sounds on SDL's silent driver instead.
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] && [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export SDL_AUDIODRIVER=dummy
  echo "No sound device here: the sounds play silently (SDL_AUDIODRIVER=dummy)."
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
There is no display here (DISPLAY is not set). The demo installation is staged at:
  $exe
Run it under a virtual screen, for example:
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' "$exe"
or start it from a desktop session.
MSG
  exit 0
fi
exec "$exe"
