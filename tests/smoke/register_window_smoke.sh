#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a register on a real X display (Xvfb), waits for the register window
# titled after the file, checks that its table was painted (the window's middle is no longer
# blank), saves a screenshot, closes the window and expects the program to end with status 0.
# Usage: register_window_smoke.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  SMOKE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
printf '%s\n' "Asset,Purchase Date,Value,Life" "Car,15/03/2023,10000,5" \
  "Van,01/07/2022,24000,4" >"$work/assets.csv"
"$program" "$work/assets.csv" --year-end 31/03 --first-year months --year 2025 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# The dash between name and program is matched as any characters: xdotool reads the title in
# the locale's encoding, and in the C locale the dash's three bytes are three characters.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^assets\.csv .+ Depreciation$' |
  head -n 1)
[ -n "$window" ] || { echo "no window titled assets.csv – Depreciation appeared"; exit 1; }
echo "window $window appeared"
sleep 1
import -window "$window" "$screenshot"
echo "screenshot saved in $screenshot"
# The table's rows: more colours than a blank table in its top left quarter.
colours=$(convert "$screenshot" -gravity northwest -crop 50%x25%+0+90 +repage -format %k info:)
echo "$colours colours in the top left of the window"
[ "$colours" -gt 2 ] || { echo "the table was not painted"; exit 1; }

python3 "$here/close_window.py" "$window"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end when its window was closed"
  exit 1
fi
status=0
wait "$pid" || status=$?
echo "the program ended with status $status"
[ "$status" -eq 0 ]
