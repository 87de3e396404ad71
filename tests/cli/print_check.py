#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The workbooks as LibreOffice prints them: a register's schedules and a movement report of
many assets, turned into PDF by LibreOffice (Debian's libreoffice-calc-nogui) and read with
pdfinfo and pdftotext. Every page is landscape and one page wide (each holds the heading row to
its last column, so no page holds columns alone), has the page header naming what it is and the
register, and ends with "Page N of M"."""
import os
import re
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def register_file(folder):
    lines = ["Asset,Purchase Date,Value,Life,Disposal Date,Proceeds,Category"]
    for i in range(150):
        disposal = "30/11/2024,500" if i % 7 == 0 else ","
        lines.append(f"Machine {i},15/03/2020,{1000 + i * 37},5,{disposal},Group {i % 3}")
    path = os.path.join(folder, "plant.csv")
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    return path


def printed(folder, workbook):
    subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                    "--convert-to", "pdf", "--outdir", folder, workbook],
                   check=True, capture_output=True, timeout=300)
    pdf = os.path.splitext(workbook)[0] + ".pdf"
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    width, height = map(float, re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", info, re.M).groups())
    texts = [subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"],
                            check=True, capture_output=True, text=True).stdout
             for page in range(1, pages + 1)]
    return width, height, texts


def check(what, arguments, header, last_heading, folder):
    workbook = os.path.join(folder, what.replace(" ", "-") + ".xlsx")
    run = subprocess.run([PROGRAM] + arguments + ["--format", "xlsx", "--output", workbook],
                         capture_output=True)
    expect(run.returncode == 0, f"{what}: status {run.returncode} {run.stderr[:200]}")
    width, height, texts = printed(folder, workbook)
    expect(width > height, f"{what}: a page of {width} x {height} is not landscape")
    expect(len(texts) > 1, f"{what}: {len(texts)} page, too few to try the heading row on each")
    for number, text in enumerate(texts, 1):
        where = f"{what}, page {number} of {len(texts)}"
        expect(header in text, f"{where}: no page header {header!r}")
        expect(last_heading in text, f"{where}: no heading {last_heading!r}: not one page wide")
        expect(f"Page {number} of {len(texts)}" in text, f"{where}: no page number")


with tempfile.TemporaryDirectory() as folder:
    register = register_file(folder)
    check("movement report", ["report", register, "--year", "2024", "--group-by", "Category",
                              "--detail"],
          "Movement report, fiscal year 2024, year end 31/12, " + register, "Gain/Loss", folder)
    check("register schedules", ["register", register, "--year", "2024"],
          "Depreciation schedule, " + register, "C/F", folder)

for failure in failures:
    print("FAILED:", failure)
print(f"print checks: {'failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
