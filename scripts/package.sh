#!/usr/bin/env bash
# Builds the Debian package ketawaza_<version>_amd64.deb with debhelper (dpkg-buildpackage), the
# version being the project's VERSION in CMakeLists.txt, and checks it with lintian,
# desktop-file-validate and appstreamcli. Everything is written under the output folder
# (build-package/ by default), never into the repository:
#   build-package/ketawaza-<version>/     a copy of the source's tracked files, where it is built
#   build-package/ketawaza_<version>_amd64.deb   (and its .buildinfo and .changes)
#   scripts/package.sh [output-folder]
# The last line printed is the path of the .deb. Exits non-zero when the build fails or lintian
# reports an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/build-package"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

[ -n "${KETAWAZA_SKIP_SETUP:-}" ] || "$root/scripts/setup.sh"

version=$(sed -n 's/^project(ketawaza VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "package.sh: no project VERSION found in CMakeLists.txt" >&2
  exit 1
fi
appid=org.ketawaza.Ketawaza
if ! grep -q "<release version=\"$version\"" "$root/packaging/$appid.metainfo.xml"; then
  echo "package.sh: packaging/$appid.metainfo.xml has no <release version=\"$version\">; add the release there" >&2
  exit 1
fi

# The source as a clean clone holds it: the tracked files (with their changes in this working
# tree), nothing of the build folders.
src="$out/ketawaza-$version"
rm -rf "$src"
mkdir -p "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached | while IFS= read -r -d '' f; do
     [ -e "$f" ] && printf '%s\0' "$f"
   done | tar --null -T - -cf -) | tar -xf - -C "$src"
  when=$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)
else
  (cd "$root" && tar --exclude='./build*' --exclude='./.git' -cf - .) | tar -xf - -C "$src"
  when=$(date -R)
fi

# The changelog carries the version; it is written here so that CMakeLists.txt stays its one source.
cat > "$src/debian/changelog" <<EOF
ketawaza ($version) unstable; urgency=medium

  * ケタワザ筆算 $version.

 -- Ketawaza developers <ketawaza@example.org>  $when
EOF

# debhelper sets HOME to a folder of its own; keep ccache's store where it was.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=2}"
rm -f "$out"/ketawaza_"$version"_*.deb "$out"/ketawaza-dbgsym_"$version"_*.deb
(cd "$src" && dpkg-buildpackage -b -us -uc)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="$out/ketawaza_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }

# The checks a school's administrator or a distribution would run on it.
echo "== lintian"
lintian --tag-display-limit 0 -EvIL +pedantic "$deb" || true
if lintian --fail-on error "$deb" >/dev/null; then
  echo "lintian: no error"
else
  echo "package.sh: lintian reports errors on $deb" >&2
  exit 1
fi
echo "== desktop-file-validate and appstreamcli validate"
unpacked="$out/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/$appid.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$appid.metainfo.xml"
echo "$deb"
