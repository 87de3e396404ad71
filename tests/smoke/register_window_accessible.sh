#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs register_window_accessible.py on a real X display (Xvfb) in a session bus of its own, with
# the accessibility bus started in it; skipped (status 77) without pyatspi.
# Usage: register_window_accessible.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "no pyatspi (python3-pyatspi)"; exit 77; }
if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  SMOKE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$@"
fi
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "no at-spi-bus-launcher (at-spi2-core)"; exit 77; }
"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT
sleep 1
/usr/bin/python3 "$here/register_window_accessible.py" "$1"
