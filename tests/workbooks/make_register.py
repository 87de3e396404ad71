# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the fixture register as an openpyxl workbook: FILE [1904] [formulas]. With "formulas"
# the Press asset's value and the Broken asset's #DIV/0! are formulas (openpyxl saves no value
# for them; LibreOffice works them out when it converts the workbook); without, they are a
# number and an error value, and a formula stands in the Note column, which the register ignores.
import datetime
import sys

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

path = sys.argv[1]
options = sys.argv[2:]
book = openpyxl.Workbook()
if "1904" in options:
    book.epoch = CALENDAR_MAC_1904
sheet = book.active
sheet.title = "Assets"
formulas = "formulas" in options
sheet.append([])  # an empty row above the headings
sheet.append(["Asset", "Purchase Date", "Value", "Life", "Note"])
for row in [
    ["Van", datetime.date(2003, 3, 15), 10000, 5, "plain"],
    ["Desk, oak", datetime.date(2004, 2, 29), 1234.56, 7, None],
    ["Lathe", datetime.date(2000, 1, 1), 0.005, 3, None],
    ["Press", datetime.date(1999, 12, 31), "=C3*2" if formulas else 20000, 4,
     "formula" if formulas else "=C3*2"],
    ["Broken", datetime.date(2003, 3, 15), "=1/0" if formulas else "#DIV/0!", 5, "error"],
    [],  # an empty row between assets
    ["Crane", datetime.date(2010, 7, 1), 250000.75, 10, None],
]:
    sheet.append(row)
for (cell,) in sheet.iter_rows(min_row=3, min_col=2, max_col=2):
    cell.number_format = "DD/MM/YYYY"
book.save(path)
