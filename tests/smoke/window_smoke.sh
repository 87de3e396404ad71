#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a real X display (Xvfb), types the worked example, clicks "Calulate",
# saves a screenshot, closes the window and expects the program to end with status 0.
# Usage: window_smoke.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  SMOKE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Depreciation$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Depreciation appeared"; exit 1; }
echo "window $window appeared"

eval "$(xdotool getwindowgeometry --shell "$window")"
# The button's centre, from its place in the layout (in twips), at the window's scale.
button_x=$(awk -v w="$WIDTH" 'BEGIN { printf "%d", (5760 + 1335 / 2) / 15 * w / 517 }')
button_y=$(awk -v w="$WIDTH" 'BEGIN { printf "%d", (240 + 495 / 2) / 15 * w / 517 }')

xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
xdotool type --delay 30 "15/03/2003"
xdotool key Tab
xdotool type --delay 30 "10000"
xdotool mousemove --window "$window" "$button_x" "$button_y" click 1
sleep 1

import -window "$window" "$screenshot"
echo "screenshot saved in $screenshot"

python3 "$here/close_window.py" "$window"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end when its window was closed"
  exit 1
fi
trap - EXIT
status=0
wait "$pid" || status=$?
echo "the program ended with status $status"
[ "$status" -eq 0 ]
