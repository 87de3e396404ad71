#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""accessible_cancel.py PROGRAM REGISTER: through the accessibility bus, as a screen reader would,
while the register window works REGISTER out: how long the window takes to answer a query (the
Year field's value and the window's children), at most and at the median; then presses Cancel
through its action and tells how long the run took to stop and how many rows the table shows
after it. Run it on a display and session bus with the accessibility bus (see
bench/register_window/accessible)."""
import os
import statistics
import subprocess
import sys
import time

import pyatspi


def find(node, predicate, depth=0):
    if node is None or depth > 12:
        return None
    if predicate(node):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), predicate, depth + 1)
        if found is not None:
            return found
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main() -> int:
    program, register = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program, register, "--year-end", "31/03", "--first-year",
                                "months", "--year", "2025"], env=environment)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        title = os.path.basename(register) + " – Depreciation"
        frame = None
        while frame is None:
            frame = find(desktop, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name == title)
            time.sleep(0.05)
        cancel = find(frame, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and n.name == "Cancel")
        year = find(frame, lambda n: n.getRole() == pyatspi.ROLE_SPIN_BUTTON and n.name == "Year")
        table = find(frame, lambda n: n.getRole() == pyatspi.ROLE_TABLE and n.name == "Assets")
        answers = []
        started = time.monotonic()
        while showing(cancel) and time.monotonic() - started < 3:
            asked = time.monotonic()
            _ = year.queryValue().currentValue, frame.childCount, table.queryTable().nRows
            answers.append((time.monotonic() - asked) * 1000)
            time.sleep(0.02)
        print(f"{len(answers)} queries while the register was read: longest "
              f"{max(answers):.0f} ms, median {statistics.median(answers):.0f} ms")
        pressed = time.monotonic()
        cancel.queryAction().doAction(0)
        while showing(cancel):
            time.sleep(0.01)
        stopped = (time.monotonic() - pressed) * 1000
        print(f"Cancel stopped the run in {stopped:.0f} ms; "
              f"rows shown after it: {table.queryTable().nRows}")
    finally:
        process.terminate()
        process.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
