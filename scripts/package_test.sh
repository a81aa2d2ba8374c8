#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root and runs it there, as a school's PC
# would meet it:
#   1. builds the package (scripts/package.sh, which also runs lintian and the validators);
#   2. makes a minimal bookworm root with debootstrap from this machine's Debian mirror, or unpacks
#      the copy of it cached as build-package/bookworm-root.tar (a rerun needs no debootstrap);
#   3. inside it (chroot): apt-get install ./ketawaza_*.deb (no recommended packages: what the
#      package declares must be enough), then ketawaza --version, a new installation made with
#      ketawaza --new-installation, ketawaza --check on it, and the window program started for a
#      few seconds on the offscreen platform (a missing library or plugin ends it at once).
# Needs root (debootstrap, chroot, mounts) and the Debian mirror. Without them it says why and
# exits with 77 ("skipped"), never 0; any failure exits 1.
#   scripts/package_test.sh [output-folder]      (default build-package/)
#   KETAWAZA_PACKAGE=build-package/ketawaza_1.0.0_amd64.deb scripts/package_test.sh   (no build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build-package"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
skip() {
  echo "package_test.sh: SKIPPED: $*" >&2
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "it must run as root (debootstrap, chroot and mounts)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/setup.sh installs it)"

# This machine's Debian mirror and security mirror, from its apt sources (deb822 or one-line form).
sources=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null || true)
uris=$(printf '%s\n' "$sources" | grep -oE 'https?://[^ ]+' | sed 's,/*$,,' || true)
mirror=$(printf '%s\n' "$uris" | grep -E '/debian$' | head -n 1 || true)
security=$(printf '%s\n' "$uris" | grep -E '/debian-security$' | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}

# Can the mirror be reached? (apt in the root needs it even when the root comes from the cache.)
host=$(printf '%s\n' "$mirror" | sed -E 's,^[a-z]+://([^/:]+).*,\1,')
port=80
case "$mirror" in https://*) port=443 ;; esac
if ! timeout 15 bash -c "exec 3<>/dev/tcp/$host/$port" 2>/dev/null; then
  skip "the Debian mirror $mirror cannot be reached from here (no network?)"
fi

# KETAWAZA_PACKAGE names a .deb already built by scripts/package.sh, to test it without building.
if [ -n "${KETAWAZA_PACKAGE:-}" ]; then
  deb=$(cd "$(dirname "$KETAWAZA_PACKAGE")" && pwd)/$(basename "$KETAWAZA_PACKAGE")
else
  # Its report (lintian, the validators) is shown; its last line is the package's path.
  "$root/scripts/package.sh" "$out" | tee "$out/package.log" >&2
  deb=$(tail -n 1 "$out/package.log")
fi
[ -f "$deb" ] || { echo "package_test.sh: the package was not built" >&2; exit 1; }

cache="$out/bookworm-root.tar"
chroot_dir="$out/fresh-root"
cleanup() {
  for m in dev/pts dev proc; do
    mountpoint -q "$chroot_dir/$m" 2>/dev/null && umount -l "$chroot_dir/$m"
  done
  return 0
}
trap cleanup EXIT
cleanup
rm -rf "$chroot_dir"
if [ -f "$cache" ]; then
  echo "== fresh Debian 12 root from the cached $cache"
  mkdir -p "$chroot_dir"
  tar -xpf "$cache" -C "$chroot_dir"
else
  echo "== debootstrap bookworm from $mirror"
  if ! debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$out/debootstrap.log" 2>&1; then
    tail -n 20 "$out/debootstrap.log"
    echo "package_test.sh: debootstrap failed (see $out/debootstrap.log)" >&2
    exit 1
  fi
  tar -cpf "$cache.part" -C "$chroot_dir" . && mv "$cache.part" "$cache"
fi

cat > "$chroot_dir/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$chroot_dir/proc"
mount --bind /dev "$chroot_dir/dev"
mount --bind /dev/pts "$chroot_dir/dev/pts"
cp "$deb" "$chroot_dir/tmp/"
name=$(basename "$deb")

in_root() {
  chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== apt-get install ./$name (in the fresh root)"
in_root apt-get update -q
in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$name"

echo "== ketawaza --version"
in_root ketawaza --version

echo "== ketawaza --new-installation /srv/juku --school テスト塾"
in_root ketawaza --new-installation /srv/juku --school テスト塾

echo "== ketawaza --check"
set +e
in_root ketawaza --check
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "package_test.sh: ketawaza --check exited with $status on a new installation" >&2
  exit 1
fi

echo "== the program started for 5 s (offscreen, silent)"
set +e
in_root QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 5 ketawaza
status=$?
set -e
# timeout's 124: the program was still running after 5 s, on its name screen.
if [ "$status" -ne 124 ]; then
  echo "package_test.sh: the program ended at once with status $status in the fresh root" >&2
  exit 1
fi
echo "package_test.sh: the package installs and runs in a fresh Debian 12 root"
