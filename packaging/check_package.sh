#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder and checks what it holds: the programs, the
# desktop entry, the icons, and dependencies taken from the shared libraries.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/depreciation_*.deb)
echo "built $(basename "$deb")"
contents=$(dpkg-deb -c "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

status=0
for path in ./usr/bin/depreciation ./usr/bin/depreciation-schedule ./usr/share/applications/depreciation.desktop \
            ./usr/share/icons/hicolor/16x16/apps/depreciation.xpm \
            ./usr/share/icons/hicolor/32x32/apps/depreciation.xpm "$@"; do
  [ "$path" = "$build" ] && continue
  if ! grep -q " $path\$" <<<"$contents"; then
    echo "missing from the package: $path"
    status=1
  fi
done
for library in libqt6widgets6 libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || { echo "no dependency on $library"; status=1; }
done
exit $status
