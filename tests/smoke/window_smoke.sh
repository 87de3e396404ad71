#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a real X display (Xvfb), types the worked example, presses Return in the
# value field, checks that rows appeared in the list (its area of the screen changed), saves a
# screenshot, closes the window and expects the program to end with status 0.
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
# The list's place in the layout (in twips) at the window's scale: left, top, width, height.
read -r list_x list_y list_w list_h < <(awk -v w="$WIDTH" 'BEGIN {
  s = w / 517 / 15; printf "%d %d %d %d\n", 120 * s, 840 * s, 7575 * s, 1695 * s }')
list_area() { convert "$1" -crop "${list_w}x${list_h}+${list_x}+${list_y}" +repage "$2"; }

xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5
xdotool type --delay 30 "15/03/2003"
xdotool key Tab
xdotool type --delay 30 "10000"
sleep 0.3
work=$(mktemp -d)
import -window "$window" "$work/before.png"
# Return in the value field calculates, as the button does.
xdotool key Return
sleep 1
import -window "$window" "$screenshot"
echo "screenshot saved in $screenshot"

list_area "$work/before.png" "$work/list-before.png"
list_area "$screenshot" "$work/list-after.png"
changed=$(compare -metric AE "$work/list-before.png" "$work/list-after.png" null: 2>&1 || true)
rm -rf "$work"
echo "$changed pixels of the list changed"
# Six rows of figures change far more than a focus frame or a caret would.
if ! awk -v n="$changed" -v area=$((list_w * list_h)) 'BEGIN { exit !(n + 0 > area / 50) }'; then
  echo "no rows appeared in the list"
  exit 1
fi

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
