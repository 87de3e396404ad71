#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started with no display, and with a display that does not exist, the program prints one line
# naming the problem and ends with status 1 (not a crash).
# Usage: no_display.sh PROGRAM
set -uo pipefail
program=$1
failed=0

expect_one_line() {
  local what=$1
  shift
  local output status
  output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 </dev/null)
  status=$?
  echo "$what: status $status, said: $output"
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] ||
    [[ "$output" != *"no display to open the window on"* ]]; then
    echo "  expected status 1 and one line saying there is no display"
    failed=1
  fi
}

expect_one_line "no DISPLAY" -u DISPLAY
expect_one_line "a DISPLAY that does not exist" DISPLAY=:987
exit "$failed"
