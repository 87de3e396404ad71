#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""workbook_sheets.py BOOK: reads BOOK back with openpyxl and writes each sheet as "sheet NAME",
its heading row's look ("frozen A2, bold, titles 1:1, landscape, one page wide" where it is
so: the heading row repeated on every printed page) and its columns' widths, then its rows as the register's CSV would write them: amounts (numbers
shown as "#,###.00") in that form, whole numbers as digits, texts as they are."""
import csv
import sys
from decimal import Decimal

import openpyxl


def amount_text(value):
    cents = int((Decimal(repr(float(value))) * 100).to_integral_value())
    whole, part = divmod(abs(cents), 100)
    grouped = f"{whole:,}" if whole else ""
    return ("-" if cents < 0 else "") + f"{grouped}.{part:02d}"


def cell_text(cell):
    if cell.value is None:
        return ""
    if cell.data_type == "n" and cell.number_format == "#,###.00":
        return amount_text(cell.value)
    if cell.data_type == "n" and isinstance(cell.value, int):
        return str(cell.value)
    if cell.data_type == "s":
        return cell.value
    return f"<{cell.data_type} {cell.value!r}>"


book = openpyxl.load_workbook(sys.argv[1])
out = csv.writer(sys.stdout, lineterminator="\n")
for sheet in book.worksheets:
    headings = next(sheet.iter_rows(max_row=1))
    look = [f"frozen {sheet.freeze_panes}"] if sheet.freeze_panes else []
    if all(cell.font.b for cell in headings):
        look.append("bold")
    # Printed with its heading row on every page, landscape and one page wide.
    if sheet.print_title_rows in ("1:1", "$1:$1"):
        look.append("titles 1:1")
    if sheet.page_setup.orientation == "landscape" and sheet.page_setup.fitToWidth == 1:
        look.append("landscape, one page wide")
    widths = [str(sheet.column_dimensions[chr(ord("A") + c)].width) for c in range(len(headings))]
    print(f"sheet {sheet.title}: {', '.join(look)}; widths {' '.join(widths)}")
    for row in sheet.iter_rows():
        out.writerow([cell_text(cell) for cell in row])
