#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test and
# each benchmark once briefly; then builds the fuzz targets with clang in their own tree and runs
# each for a few seconds, so that they keep building and running; last, when debootstrap is there,
# builds the Debian package and installs it into a fresh Debian 12 root (scripts/package_test.sh).
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
KETAWAZA_CMAKE_ARGS="-DKETAWAZA_SANITIZE=ON" "$root/scripts/build.sh" "$root/build-test"
cd "$root/build-test"
ctest --output-on-failure -j2 --timeout 900
KETAWAZA_SKIP_SETUP=1 "$root/scripts/fuzz.sh" "${KETAWAZA_FUZZ_SECONDS:-5}"

# The package test. CI runs this script as root on Debian 12 with the network, and the setup above
# installs debootstrap, so CI builds the .deb (lintian, desktop-file-validate, appstreamcli), makes a
# minimal bookworm root from the machine's mirror and runs the installed program there: about 4 to
# 8 minutes (the compile of the program without sanitizers, debootstrap ~1 min, the install of Qt
# into the root ~1 min). Where debootstrap is missing it is not run; where it cannot run (not
# root, no network) it says why and the rest of the run stands.
if command -v debootstrap >/dev/null; then
  set +e
  KETAWAZA_SKIP_SETUP=1 "$root/scripts/package_test.sh" "$root/build-package"
  status=$?
  set -e
  if [ "$status" -eq 77 ]; then
    echo "test.sh: the package test was SKIPPED (see its reason above)"
  elif [ "$status" -ne 0 ]; then
    echo "test.sh: the package test failed" >&2
    exit "$status"
  fi
else
  echo "test.sh: debootstrap is not installed; the package test was not run"
fi
