#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""workbook_sheets_check.py PROGRAM SHEET_ROWS ASSETS: runs a register of ASSETS assets of 9,900
rows each, more than one sheet of PROGRAM's SHEET_ROWS rows holds (106 assets, 1,049,400 rows, on
sheets of 1,048,576; 5 assets on sheets of 20,000), as CSV and as xlsx, reads the workbook back
with openpyxl in read-only mode and checks that the rows go on from "Sheet1" to "Schedule 2" and
on, each sheet under the heading row and holding at most SHEET_ROWS rows, as many assets on each
as it holds, no asset's rows split between two, every cell equal to the CSV's.

Sheets of the full 1,048,576 rows take minutes: that run is skipped (exit status 77) unless the
environment has LONG=1."""
import csv
import io
import os
import subprocess
import sys
import tempfile
from decimal import Decimal

import openpyxl

PROGRAM = sys.argv[1]
SHEET_ROWS = int(sys.argv[2])
ASSETS = int(sys.argv[3])
ASSET_ROWS = 9_900
if SHEET_ROWS > 100_000 and os.environ.get("LONG") != "1":
    print(f"sheets of {SHEET_ROWS} rows: skipped (LONG=1 runs them)")
    sys.exit(77)
ASSETS_A_SHEET = (SHEET_ROWS - 1) // ASSET_ROWS
SHEETS = ["Sheet1"] + [f"Schedule {number}"
                       for number in range(2, -(-ASSETS // ASSETS_A_SHEET) + 1)]
AMOUNT_HEADINGS = {"B/F", "Depreciation", "Accumulate", "C/F"}
WHOLE_HEADINGS = {"Year", "Day"}
REGISTER = "Asset,Purchase Date,Value,Life\n" + "".join(
    f"A{number:03d},01/01/0100,1234567.89,9899\n" for number in range(ASSETS))
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
    return condition


def same(heading, text, value):
    if text == "":
        return value is None
    if heading in AMOUNT_HEADINGS:
        # A whole amount reads back as an int: "3118" is what the sheet writes of 3,118.00.
        return (isinstance(value, (int, float)) and not isinstance(value, bool)
                and Decimal(repr(float(value))) == Decimal(text.replace(",", "")))
    if heading in WHOLE_HEADINGS:
        return isinstance(value, int) and value == int(text)
    return value == text


with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "sheets.xlsx")
    book = subprocess.run([PROGRAM, "register", "-", "--format", "xlsx", "--output", path],
                          input=REGISTER.encode(), capture_output=True)
    text = subprocess.run([PROGRAM, "register", "-", "--format", "csv"],
                          input=REGISTER.encode(), capture_output=True)
    expect(book.returncode == 0 and book.stderr == b"", f"xlsx: {book.returncode} {book.stderr!r}")
    rows = csv.reader(io.StringIO(text.stdout.decode(), newline=""))
    headings = next(rows)
    if book.returncode == 0:
        workbook = openpyxl.load_workbook(path, read_only=True)
        expect(workbook.sheetnames == SHEETS, f"sheets {workbook.sheetnames}")
        last_asset = None
        for sheet in workbook.worksheets:
            count = 0
            for number, values in enumerate(sheet.iter_rows(values_only=True), 1):
                count = number
                if number == 1:
                    expect(list(values) == headings, f"{sheet.title}: headings {values!r}")
                    continue
                if number == 2:
                    expect(values[0] != last_asset, f"{sheet.title}: {values[0]} split")
                last_asset = values[0]
                expected = next(rows, None)
                if not expect(expected is not None, f"{sheet.title}:{number}: more rows than CSV"):
                    break
                if not expect(len(values) == len(expected) and all(
                        same(h, t, v) for h, t, v in zip(headings, expected, values)),
                        f"{sheet.title}:{number}: {values!r} against {expected!r}"):
                    break
            expect(count <= SHEET_ROWS, f"{sheet.title}: {count} rows")
            # Each sheet but the last as full as whole assets make it.
            if sheet.title != SHEETS[-1]:
                expect(count == 1 + ASSETS_A_SHEET * ASSET_ROWS, f"{sheet.title}: {count} rows")
        expect(next(rows, None) is None, "the workbook has fewer rows than the CSV")

for failure in failures:
    print("FAILED:", failure)
print(f"workbook sheets: {'failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
