#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""register_window_accessible.py PROGRAM: reads the register window through the accessibility bus,
as a screen reader would, on the display and session bus it is started on: every control
named, the Assets table's cells and figures, the line of failed assets; closes the window."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

REGISTER = ("Asset,Purchase Date,Value,Life\n"
            "Car,15/03/2023,10000,5\n"
            "Van,01/07/2022,24000,4\n"
            "Broken,31/02/2023,500,3\n")


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    if predicate(node):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), predicate, depth + 1)
        if found is not None:
            return found
    return None


def wait_for(what, probe, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"not found on the accessibility bus: {what}")


def main() -> int:
    program = sys.argv[1]
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "assets.csv")
    with open(path, "w", encoding="utf-8") as file:
        file.write(REGISTER)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    process = subprocess.Popen([program, path, "--year-end", "31/03", "--first-year", "months",
                                "--year", "2025"], env=environment)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        frame = wait_for("the window", lambda: find(
            desktop, lambda n: n.getRole() == pyatspi.ROLE_FRAME
            and n.name == "assets.csv – Depreciation"))
        print("window found:", frame.name)
        # A field is named by its label (a combo box's own name is its text on this bus).
        for name in ("Year end", "First year", "Year", "Group by"):
            label = wait_for(name, lambda name=name: find(
                frame, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == name))
            targets = [relation.getTarget(0) for relation in label.getRelationSet()
                       if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
            assert targets and targets[0].getRole() in (
                pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON), (name, targets)
        assert find(frame, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX
                    and n.name == "31/03"), "Year end is not 31/03"
        failed = wait_for("the failed line", lambda: find(
            frame, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.endswith("assets failed")))
        print("failed line:", failed.name)
        assert failed.name == "1 of 3 assets failed", failed.name
        table = find(frame, lambda n: n.getRole() == pyatspi.ROLE_TABLE and n.name == "Assets")
        cells = table.queryTable()
        headings = [cells.getColumnDescription(c) or
                    (cells.getColumnHeader(c).name if cells.getColumnHeader(c) else "")
                    for c in range(cells.nColumns)]
        print("headings:", headings)
        charge = headings.index("Charge")
        started = time.monotonic()
        texts = [cells.getAccessibleAt(0, c).name for c in range(cells.nColumns)]
        print(f"first row: {texts} ({(time.monotonic() - started) * 1000:.0f} ms)")
        assert texts[0] == "Car", texts
        assert texts[charge] == "2,000.00", texts
        problem = cells.getAccessibleAt(2, headings.index("Problem")).name
        assert ":4: asset \"Broken\"" in problem, problem
        print("the Assets table reads as the command line works it out")
    finally:
        process.terminate()
        process.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
