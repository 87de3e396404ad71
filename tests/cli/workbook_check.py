#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs depreciation-schedule for CSV and for xlsx with the same arguments, reads the workbook
back with openpyxl and compares every cell's value and type with the CSV: amounts are numbers
shown as "#,###.00", Year and Day whole numbers, the rest text, empty cells blank. Also checks
the bold, frozen heading row, that a failed run replaces no workbook (it keeps the assets that
did not fail as STEM.incomplete.xlsx) and that a failed workbook leaves no file behind. With
--explain, the Working column is text, as wide as its widest working up to 80 characters. Every
workbook prints landscape, one page wide, its heading row on every page, a page header naming it
and "Page N of M" at the foot, the Total row alone bold."""
import csv
import datetime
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


def page_header(arguments):
    """What the printed pages of the run's workbook say at the top."""
    if arguments[0] == "report":
        end = arguments[arguments.index("--year-end") + 1] if "--year-end" in arguments else "31/12"
        year = arguments[arguments.index("--year") + 1]
        return f"Movement report, fiscal year {year}, year end {end}, {arguments[1]}"
    if arguments[0] == "register":
        return f"Depreciation schedule, {arguments[1]}"
    return "Depreciation schedule"


def check_printing(name, sheet, arguments, rows):
    """Landscape, one page wide, the heading row on every page, the header and the page numbers,
    the Total row alone bold below the headings."""
    setup = sheet.page_setup
    expect(setup.orientation == "landscape" and setup.fitToWidth == 1 and setup.fitToHeight == 0
           and sheet.sheet_properties.pageSetUpPr.fitToPage, f"{name}: page setup {setup}")
    expect(sheet.print_title_rows in ("1:1", "$1:$1"), f"{name}: print titles "
           f"{sheet.print_title_rows!r}")
    expect(sheet.oddHeader.center.text == page_header(arguments),
           f"{name}: page header {sheet.oddHeader.center.text!r}")
    expect(sheet.oddFooter.center.text == "Page &P of &N",
           f"{name}: page footer {sheet.oddFooter.center.text!r}")
    for r, row in enumerate(sheet.iter_rows(min_row=2), start=1):
        total = rows[r][0] == "Total"
        expect(all(cell.font.b == total for cell in row if cell.value is not None),
               f"{name} row {r + 1}: bold only in the Total row")


def compare(name, arguments, stdin_text, folder, assets_kept=0):
    text = run(arguments + ["--format", "csv"], stdin_text)
    asked = os.path.join(folder, name + ".xlsx")
    book = run(arguments + ["--format", "xlsx", "--output", asked], stdin_text)
    expect(book.returncode == text.returncode, f"{name}: status {book.returncode} against "
           f"{text.returncode}")
    expect(book.stdout == b"", f"{name}: the workbook run wrote to standard output")
    # A failed run leaves the workbook of the assets that did not fail beside the file asked for.
    path = asked
    told = text.stderr
    if book.returncode != 0:
        expect(not os.path.exists(asked), f"{name}: a failed run wrote {asked}")
        path = os.path.join(folder, name + ".incomplete.xlsx")
        told += (f"depreciation-schedule: the assets that did not fail ({assets_kept}) are in "
                 f"{path}; {asked} is left as it was\n").encode()
    expect(book.stderr == told, f"{name}: standard error differs: {book.stderr!r}")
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
    check_printing(name, sheet, arguments, rows)
    for c, heading in enumerate(headings):
        letter = chr(ord("A") + c)
        widest = max(len(row[c]) for row in rows)
        width = sheet.column_dimensions[letter].width
        expect(width is not None and width >= widest, f"{name}: column {letter} narrower than "
               f"its text ({width} for {widest})")


with tempfile.TemporaryDirectory() as folder:
    compare("single", ["--date", "15/03/2003", "--value", "10000"], "", folder)
    compare("register", ["register", "-"], REGISTER, folder, assets_kept="4 of 5")
    compare("year", ["register", "-", "--year", "2004"], REGISTER, folder, assets_kept="4 of 5")
    compare("report", ["report", "-", "--year", "2004"], REGISTER, folder, assets_kept="4 of 5")
    compare("report-by-life", ["report", "-", "--year", "2004", "--group-by", "LIFE"], REGISTER,
            folder, assets_kept="4 of 5")
    compare("report-in-detail", ["report", "-", "--year", "2004", "--detail", "--year-end",
                                 "30/06"], REGISTER, folder, assets_kept="4 of 5")
    compare("explain", ["--date", "15/03/2003", "--value", "10000", "--residual", "1000",
                        "--year-end", "30/06", "--first-year", "months", "--explain"], "", folder)
    compare("explain-year", ["register", "-", "--year", "2004", "--explain"], REGISTER, folder,
            assets_kept="4 of 5")

    # A working past 80 characters (a capped charge of large amounts) leaves the column at 80.
    capped = os.path.join(folder, "capped.xlsx")
    capped_run = run(["--date", "01/01/2003", "--value", "9999999999999.99", "--life", "7",
                      "--explain", "--format", "xlsx", "--output", capped], "")
    expect(capped_run.returncode == 0, f"capped: status {capped_run.returncode}")
    if capped_run.returncode == 0:
        sheet = openpyxl.load_workbook(capped).active
        longest = max(len(row[6]) for row in sheet.iter_rows(min_row=2, values_only=True))
        width = sheet.column_dimensions["G"].width
        expect(sheet["G1"].value == "Working" and longest > 80 and 82 <= width < 84,
               f"capped: Working column {width} wide for a working of {longest}")
    os.remove(capped)

    # A single asset that fails has no asset that did not: no workbook at all.
    failed_single = run(["--date", "15/03/9998", "--value", "1234567.89", "--format", "xlsx",
                         "--output", os.path.join(folder, "failed-single.xlsx")], "")
    expect(failed_single.returncode == 1, f"failed-single: status {failed_single.returncode}")
    expect(not any(n.startswith("failed-single") for n in os.listdir(folder)),
           f"failed-single: left {os.listdir(folder)}")

    # A workbook that cannot be completed (past the file size limit) leaves nothing behind, not
    # even over an older workbook of the same name.
    path = os.path.join(folder, "too-long.xlsx")
    with open(path, "w") as old:
        old.write("older workbook")
    too_long = "Asset,Purchase Date,Value,Life\n" + "A,01/01/0100,1,9899\n" * 20
    failed = subprocess.run(["/bin/sh", "-c", 'ulimit -f 256; exec "$@"', "sh", PROGRAM,
                             "register", "-", "--format", "xlsx", "--output", path, "--jobs", "4"],
                            input=too_long.encode(), capture_output=True)
    expect(failed.returncode == 1, f"too-long: status {failed.returncode}")
    expect(failed.stderr.startswith(b"depreciation-schedule: cannot write " + path.encode()),
           f"too-long: {failed.stderr!r}")
    expect(open(path).read() == "older workbook", "too-long: the older workbook was replaced")
    leftovers = sorted(set(os.listdir(folder)) - {"single.xlsx", "register.incomplete.xlsx",
                                                  "year.incomplete.xlsx", "too-long.xlsx",
                                                  "explain.xlsx",
                                                  "explain-year.incomplete.xlsx",
                                                  "report.incomplete.xlsx",
                                                  "report-by-life.incomplete.xlsx",
                                                  "report-in-detail.incomplete.xlsx"})
    expect(leftovers == [], f"too-long: left behind {leftovers}")

    # Control characters a workbook cannot carry are written escaped, as messages escape them;
    # tab and line ends are kept. The largest amount a spreadsheet holds exactly reads back exact.
    cells_path = os.path.join(folder, "cells.xlsx")
    cells_run = run(["register", "-", "--format", "xlsx", "--output", cells_path],
                    "Asset,Purchase Date,Value,Life\n"
                    "\"Nul\x00name\",01/01/2003,\"9,999,999,999,999.99\",1\n"
                    "\"Esc\x1b[31m\ttab\nline\",01/01/2003,.01,1\n")
    expect(cells_run.returncode == 0, f"cells: status {cells_run.returncode} {cells_run.stderr!r}")
    if cells_run.returncode == 0:
        rows = list(openpyxl.load_workbook(cells_path).active.iter_rows(values_only=True))
        expect(rows[1][0] == "Nul\\x00name", f"cells: NUL read back as {rows[1][0]!r}")
        expect(rows[1][2] == 9999999999999.99 and
               Decimal(repr(rows[1][2])) == Decimal("9999999999999.99"),
               f"cells: the largest amount read back as {rows[1][2]!r}")
        expect(rows[3][0] == "Esc\\x1b[31m\ttab\nline", f"cells: read back as {rows[3][0]!r}")
    os.remove(cells_path)

    # A register workbook's Residual and Disposal Date columns are read as its Value and Purchase
    # Date columns are: date cells as dd/mm/yyyy, number cells as numbers, texts with the
    # decimal comma of --decimal-comma, an error value failing its asset.
    ruled = openpyxl.Workbook()
    sheet = ruled.active
    sheet.title = "Assets"
    sheet.append(["Asset", "Purchase Date", "Value", "Life", " residual", "Disposal Date"])
    sheet.append(["Van", datetime.date(2003, 3, 15), 10000, 5, 1000, datetime.date(2006, 4, 30)])
    sheet.append(["Desk", datetime.date(2004, 2, 29), 1234.56, 7, None, None])
    sheet.append(["Lathe", "15/03/2003", "10000", 5, "1.000,5", "2007-01-31"])
    sheet.append(["Bad", datetime.date(2003, 3, 15), 10000, 5, "#DIV/0!", None])
    sheet.append(["Sold", datetime.date(2003, 3, 15), 10000, 5, 0.5, "14.03.2008"])
    ruled_path = os.path.join(folder, "ruled-register.xlsx")
    ruled.save(ruled_path)
    from_book = run(["register", ruled_path, "--decimal-comma", "--year-end", "30/06",
                     "--format", "csv"], "")
    from_csv = run(["register", "-", "--year-end", "30/06", "--format", "csv"],
                   "Asset,Purchase Date,Value,Life,Residual,Disposal Date\n"
                   "Van,15/03/2003,10000,5,1000,30/04/2006\n"
                   "Desk,29/02/2004,1234.56,7,,\n"
                   "Lathe,15/03/2003,10000,5,1000.5,31/01/2007\n"
                   "Sold,15/03/2003,10000,5,0.5,14.03.2008\n")
    expect(from_csv.returncode == 0, f"ruled register: the CSV run failed: {from_csv.stderr!r}")
    expect(from_book.stdout == from_csv.stdout,
           f"ruled register: {from_book.stdout!r} against {from_csv.stdout!r}")
    expect(from_book.returncode == 1 and from_book.stderr ==
           (f"depreciation-schedule: {ruled_path}:Assets:5: asset \"Bad\": conversion error: "
            "residual: cell E5 holds #DIV/0!, not a number\n"
            "depreciation-schedule: 1 of 5 assets failed\n").encode(),
           f"ruled register: {from_book.returncode} {from_book.stderr!r}")
    os.remove(ruled_path)

    missing = run(["--date", "1/1/2000", "--value", "1", "--format", "xlsx", "--output",
                   os.path.join(folder, "no-such-folder", "x.xlsx")], "")
    expect(missing.returncode == 1 and missing.stderr.startswith(b"depreciation-schedule: "),
           f"unwritable: {missing.returncode} {missing.stderr!r}")

for failure in failures:
    print("FAILED:", failure)
print(f"workbook checks: {'1 failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
