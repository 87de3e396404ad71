#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs depreciation-schedule for CSV and for xlsx with the same arguments, reads the workbook
back with openpyxl and compares every cell's value and type with the CSV: amounts are numbers
shown as "#,###.00", Year and Day whole numbers, the rest text, empty cells blank. Also checks
the bold, frozen heading row and that a failed workbook leaves no file behind."""
import csv
import io
import os
import subprocess
import sys
import tempfile
from decimal import Decimal

import openpyxl

PROGRAM = sys.argv[1]
AMOUNT_HEADINGS = {"B/F", "Depreciation", "Accumulate", "C/F", "Cost B/F", "Additions",
                   "Disposals", "Cost C/F", "Depreciation B/F", "Charge", "On Disposals",
                   "Depreciation C/F", "NBV B/F", "NBV C/F"}
WHOLE_HEADINGS = {"Year", "Day"}
REGISTER = (
    "Asset,Purchase Date,Value,Life\n"
    "Car,15/03/2003,10000,5\n"
    "\"Van, blue\",29/02/2004,\"1,600.00\",3\n"
    "Gabelstapler Müller,01/01/2004,.91,1\n"
    "Bad,31/02/2003,100,1\n"
    "Return,15/03/2003,-400,2\n"
)
failures = []


def run(arguments, stdin_text):
    return subprocess.run([PROGRAM] + arguments, input=stdin_text.encode(), capture_output=True)


def expect(condition, what):
    if not condition:
        failures.append(what)


def compare(name, arguments, stdin_text, folder):
    text = run(arguments + ["--format", "csv"], stdin_text)
    path = os.path.join(folder, name + ".xlsx")
    book = run(arguments + ["--format", "xlsx", "--output", path], stdin_text)
    expect(book.returncode == text.returncode, f"{name}: status {book.returncode} against "
           f"{text.returncode}")
    expect(book.stderr == text.stderr, f"{name}: standard error differs")
    expect(book.stdout == b"", f"{name}: the workbook run wrote to standard output")
    rows = list(csv.reader(io.StringIO(text.stdout.decode(), newline="")))
    sheet = openpyxl.load_workbook(path).active
    cells = [list(row) for row in sheet.iter_rows()]
    expect(len(cells) == len(rows), f"{name}: {len(cells)} rows against {len(rows)}")
    headings = rows[0]
    for r, (csv_row, sheet_row) in enumerate(zip(rows, cells)):
        expect(len(sheet_row) == len(csv_row), f"{name} row {r + 1}: width")
        for c, (text_cell, cell) in enumerate(zip(csv_row, sheet_row)):
            where = f"{name} {cell.coordinate} ({text_cell!r}, {cell.value!r})"
            if r == 0:
                expect(cell.value == text_cell and cell.font.b, where + ": heading")
            elif text_cell == "":
                expect(cell.value is None, where + ": blank")
            elif headings[c] in AMOUNT_HEADINGS:
                exact = Decimal(text_cell.replace(",", "") or "0")
                expect(cell.data_type == "n" and cell.number_format == "#,###.00"
                       and Decimal(repr(float(cell.value))) == exact, where + ": amount")
            elif headings[c] in WHOLE_HEADINGS:
                expect(cell.data_type == "n" and cell.value == int(text_cell)
                       and isinstance(cell.value, int), where + ": whole number")
            else:
                expect(cell.data_type == "s" and cell.value == text_cell, where + ": text")
    expect(sheet.freeze_panes == "A2", f"{name}: heading row not frozen")
    for c, heading in enumerate(headings):
        letter = chr(ord("A") + c)
        widest = max(len(row[c]) for row in rows)
        width = sheet.column_dimensions[letter].width
        expect(width is not None and width >= widest, f"{name}: column {letter} narrower than "
               f"its text ({width} for {widest})")


with tempfile.TemporaryDirectory() as folder:
    compare("single", ["--date", "15/03/2003", "--value", "10000"], "", folder)
    compare("failed-single", ["--date", "15/03/9998", "--value", "1234567.89"], "", folder)
    compare("register", ["register", "-"], REGISTER, folder)
    compare("year", ["register", "-", "--year", "2004"], REGISTER, folder)
    compare("report", ["report", "-", "--year", "2004"], REGISTER, folder)
    compare("report-by-life", ["report", "-", "--year", "2004", "--group-by", "LIFE"], REGISTER,
            folder)

    # A workbook that cannot be completed (more rows than a sheet holds) leaves nothing behind,
    # not even over an older workbook of the same name.
    path = os.path.join(folder, "too-long.xlsx")
    with open(path, "w") as old:
        old.write("older workbook")
    too_long = "Asset,Purchase Date,Value,Life\n" + "A,01/01/0100,1,9899\n" * 106
    failed = run(["register", "-", "--format", "xlsx", "--output", path, "--jobs", "4"], too_long)
    expect(failed.returncode == 1, f"too-long: status {failed.returncode}")
    expect(failed.stderr.startswith(b"depreciation-schedule: cannot write " + path.encode()),
           f"too-long: {failed.stderr!r}")
    expect(open(path).read() == "older workbook", "too-long: the older workbook was replaced")
    leftovers = sorted(set(os.listdir(folder)) - {"single.xlsx", "failed-single.xlsx",
                                                  "register.xlsx", "year.xlsx", "too-long.xlsx",
                                                  "report.xlsx", "report-by-life.xlsx"})
    expect(leftovers == [], f"too-long: left behind {leftovers}")

    missing = run(["--date", "1/1/2000", "--value", "1", "--format", "xlsx", "--output",
                   os.path.join(folder, "no-such-folder", "x.xlsx")], "")
    expect(missing.returncode == 1 and missing.stderr.startswith(b"depreciation-schedule: "),
           f"unwritable: {missing.returncode} {missing.stderr!r}")

for failure in failures:
    print("FAILED:", failure)
print(f"workbook checks: {'1 failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
