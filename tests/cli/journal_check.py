#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs depreciation-schedule's journal on registers and reads each format back with its own
program: hledger and ledger on the ledger journal, bean-check and bean-query on the beancount
journal (its accounts opened in a file of the test's own), Python's csv on the CSV. Each must
read every entry with its description as written, and the expense accounts' balance must equal
the Charge of the report of the same year, which must equal register --year's Total
Depreciation; every entry balances, the accumulated-depreciation accounts move by the report's
Depreciation C/F less B/F, the asset account falls by its Disposals and the gain or loss account
is minus its Gain/Loss. Also checks that names a format cannot carry fail their asset, never the meaning."""
import csv
import io
import os
import random
import subprocess
import sys
import tempfile
from decimal import Decimal

PROGRAM = sys.argv[1]
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(arguments, stdin_text=""):
    data = stdin_text if isinstance(stdin_text, bytes) else stdin_text.encode()
    return subprocess.run([PROGRAM] + arguments, input=data, capture_output=True)


def tool(arguments):
    done = subprocess.run(arguments, capture_output=True)
    expect(done.returncode == 0 and done.stderr == b"",
           f"{arguments[0]}: status {done.returncode}: {done.stderr.decode()[:500]}")
    return done.stdout.decode()


def amount(text):
    return Decimal(text.replace(",", "") or "0")


RULES = []  # the rules every run of the register is given


FIXED = "Assets:Fixed-Assets"
PROCEEDS = "Assets:Disposal-Proceeds"
GAIN_LOSS = "Income:Disposal-Gain-Loss"


def report_rows(register, year, group, detail=False):
    """The report's rows as {heading: figure} dicts, the first column under "name"."""
    extra = (["--group-by", group] if group else []) + (["--detail"] if detail else []) + RULES
    report = run(["report", "-", "--year", str(year), "--format", "csv"] + extra, register)
    rows = list(csv.reader(io.StringIO(report.stdout.decode(), newline="")))
    result = []
    for row in rows[1:]:
        figures = {heading: amount(text) for heading, text in zip(rows[0], row)
                   if heading not in (rows[0][0], "Asset")}
        figures["name"] = row[1] if detail else row[0]
        figures["group"] = row[0]
        figures.setdefault("Proceeds", Decimal(0))
        figures.setdefault("Gain/Loss",
                           figures["Proceeds"] - (figures["Disposals"] - figures["On Disposals"]))
        result.append(figures)
    return result, report.returncode


def report_charges(register, year, group):
    """The report's Charge for each group (or the Total alone), and the register's Total."""
    rows, status = report_rows(register, year, group)
    charges = {row["name"]: row["Charge"] for row in rows}
    totals = run(["register", "-", "--year", str(year), "--format", "csv"] + RULES, register)
    total_row = totals.stdout.decode().splitlines()[-1]
    expect(total_row.startswith("Total,"), f"register total {total_row}")
    register_total = amount(next(csv.reader([total_row]))[4])
    expect(charges["Total"] == register_total,
           f"{year}: report Charge {charges['Total']} against register Total {register_total}")
    return charges, rows[-1], status


def disposed(row):
    return any(row[column] != 0 for column in ("Disposals", "On Disposals", "Proceeds"))


def expected_descriptions(register, year, group):
    """The descriptions the journal should hold, in order: each asset or group with a charge, an
    asset disposed of in the year with its charge and its disposal, after the groups'."""
    # Without a group, the detail's assets are in the order of the file.
    in_order, _ = report_rows(register, year, None, detail=True)
    disposals = []
    for row in in_order[:-1]:
        if disposed(row):
            if row["Charge"] != 0:
                disposals.append(f"Depreciation {year}: {row['name']}")
            disposals.append(f"Disposal of {row['name']}")
    if group:
        assets, _ = report_rows(register, year, group, detail=True)
        assets = [row for row in assets if row["name"] != ""]
        sums = {}
        for row in assets:
            if not disposed(row):
                sums[row["group"]] = sums.get(row["group"], Decimal(0)) + row["Charge"]
        # The groups in the report's order: each placed by its first asset, even one that failed.
        groups, _ = report_rows(register, year, group)
        order = [row["name"] for row in groups[:-1]]
        return [f"Depreciation {year}: {name}" for name in order
                if sums.get(name, 0) != 0] + disposals
    descriptions = []
    for row in in_order[:-1]:
        if disposed(row):
            if row["Charge"] != 0:
                descriptions.append(f"Depreciation {year}: {row['name']}")
            descriptions.append(f"Disposal of {row['name']}")
        elif row["Charge"] != 0:
            descriptions.append(f"Depreciation {year}: {row['name']}")
    return descriptions


def add_to(balances, account, figure):
    balances[account] = balances.get(account, Decimal(0)) + figure


def check_csv(text, what):
    rows = list(csv.reader(io.StringIO(text, newline="")))
    expect(rows[0] == ["Date", "Description", "Account", "Debit", "Credit"], f"{what}: heading")
    balances = {}
    descriptions = []
    entry = []
    # An entry is the postings of one date and description in a row.
    for row in rows[1:] + [None]:
        if entry and (row is None or row[:2] != entry[0][:2]):
            total = sum(Decimal(r[3] or "0") - Decimal(r[4] or "0") for r in entry)
            expect(total == 0 and len(entry) >= 2, f"{what}: entry {entry} does not balance")
            descriptions.append(entry[0][1])
            entry = []
        if row is None:
            break
        expect((row[3] == "") != (row[4] == ""), f"{what}: sides {row}")
        expect(all(text.count(".") == 1 and len(text.split(".")[1]) == 2 and "," not in text
                   and not text.startswith("-") for text in (row[3], row[4]) if text),
               f"{what}: plain amounts {row}")
        add_to(balances, row[2], Decimal(row[3] or "0") - Decimal(row[4] or "0"))
        entry.append(row)
    return balances, descriptions


def check_ledger(path, what):
    hledger = list(csv.reader(io.StringIO(tool(["hledger", "-f", path, "register", "-O", "csv"]),
                                          newline="")))
    hledger_balances = {}
    for row in hledger[1:]:
        add_to(hledger_balances, row[4], Decimal(row[5].split(" ")[0]))
    ledger = tool(["ledger", "-f", path, "register", "--register-format",
                   "%(payee)\t%(account)\t%(quantity(amount))\n"]).splitlines()
    ledger_balances = {}
    for line in ledger:
        payee, account, figure = line.split("\t")
        add_to(ledger_balances, account, Decimal(figure))
    expect(hledger_balances == ledger_balances, f"{what}: hledger {hledger_balances}, ledger "
           f"{ledger_balances}")
    # One description an entry: ledger keeps the file's order, hledger sorts by date.
    descriptions = [line.split("\t")[0] for line in ledger]
    entries = [d for i, d in enumerate(descriptions) if i == 0 or descriptions[i - 1] != d]
    hledger_entries = []
    for row in hledger[1:]:
        if row[0] != "" and (not hledger_entries or hledger_entries[-1][0] != row[0]):
            hledger_entries.append((row[0], row[3]))
    expect(sorted(d for _, d in hledger_entries) == sorted(entries),
           f"{what}: descriptions differ")
    return ledger_balances, entries


def check_beancount(path, folder, what):
    accounts = set()
    for line in open(path, encoding="utf-8"):
        if line.startswith("  "):
            accounts.add(line.split()[0])
    main = os.path.join(folder, "main.beancount")
    with open(main, "w", encoding="utf-8") as file:
        for account in sorted(accounts):
            file.write(f"1900-01-01 open {account}\n")
        file.write(f'include "{os.path.basename(path)}"\n')
    tool(["bean-check", main])
    # bean-query pads its columns; each text's length gives back its trailing blanks.
    rows = list(csv.reader(io.StringIO(tool(
        ["bean-query", "-f", "csv", main, "SELECT narration, account, number"]), newline="")))
    balances = {}
    for row in rows[1:]:
        add_to(balances, row[1].strip(), Decimal(row[2].strip()))
    entries = [row for row in csv.reader(io.StringIO(tool(
        ["bean-query", "-f", "csv", main, "SELECT DISTINCT id, length(narration), narration"]),
        newline=""))][1:]
    entries = [entry[2][:int(entry[1])] for entry in entries]
    return balances, entries


def read_accounts(path, form, folder):
    """The accounts each reader of the format finds in the journal at path."""
    if form == "ledger":
        hledger = set(tool(["hledger", "-f", path, "accounts"]).split("\n")[:-1])
        ledger = set(tool(["ledger", "-f", path, "accounts"]).split("\n")[:-1])
        expect(hledger == ledger, f"{path}: hledger reads accounts {hledger}, ledger {ledger}")
        return hledger
    rows = list(csv.reader(io.StringIO(tool(
        ["bean-query", "-f", "csv", os.path.join(folder, "main.beancount"),
         "SELECT DISTINCT length(account), account"]), newline="")))
    return {row[1][:int(row[0])] for row in rows[1:]}


def check_journals(register, year, group, folder, what, accounts=None):
    extra = ["--group-by", group] if group else []
    charges, total, report_status = report_charges(register, year, group)
    descriptions = expected_descriptions(register, year, group)
    for form, currency in (("csv", None), ("ledger", None), ("ledger", "EUR"),
                           ("beancount", "EUR")):
        where = f"{what} {form}{' ' + currency if currency else ''}"
        arguments = ["journal", "-", "--year", str(year), "--format", form] + extra + RULES
        if currency:
            arguments += ["--currency", currency]
        journal = run(arguments, register)
        expect(journal.returncode == report_status, f"{where}: status {journal.returncode}")
        text = journal.stdout.decode()
        path = os.path.join(folder, f"journal.{form}")
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        if form == "csv":
            balances, read = check_csv(text, where)
        elif form == "ledger":
            balances, read = check_ledger(path, where)
        else:
            balances, read = check_beancount(path, folder, where)
        sums = {"expenses": Decimal(0), "accumulated": Decimal(0)}
        for account, balance in balances.items():
            if account.startswith("Expenses"):
                sums["expenses"] += balance
            elif account not in (FIXED, PROCEEDS, GAIN_LOSS):
                sums["accumulated"] += balance
        expect(sums["expenses"] == charges["Total"], f"{where}: balance {sums['expenses']}, "
               f"report's Charge {charges['Total']}")
        # The accumulated depreciation moves as the report's Depreciation C/F does; the asset
        # account falls by the cost disposed of, the gain or loss account is minus the gain.
        expect(sums["accumulated"] ==
               -(total["Depreciation C/F"] - total["Depreciation B/F"]),
               f"{where}: accumulated {sums['accumulated']}, report {total}")
        expect(balances.get(FIXED, 0) == -total["Disposals"], f"{where}: fixed assets "
               f"{balances.get(FIXED, 0)}, report's Disposals {total['Disposals']}")
        expect(balances.get(PROCEEDS, 0) == total["Proceeds"], f"{where}: proceeds")
        expect(balances.get(GAIN_LOSS, 0) == -total["Gain/Loss"], f"{where}: gain or loss "
               f"{balances.get(GAIN_LOSS, 0)}, report's {total['Gain/Loss']}")
        # The blank that ends an empty name's description is not kept by ledger's readers, and
        # not written; beancount sorts the entries by date.
        expected = [d[:-1] if form == "ledger" and d.endswith(": ") else d for d in descriptions]
        if form == "beancount":
            read, expected = sorted(read), sorted(expected)
        expect(read == expected, f"{where}: descriptions {read[:3]} against {expected[:3]}")
        if accounts is not None and form != "csv":
            found = read_accounts(path, form, folder)
            expect(found == accounts, f"{where}: accounts {sorted(found)} against "
                   f"{sorted(accounts)}")


REGISTER = (
    "Asset,Purchase Date,Value,Life,Category,Expense Account,Accumulated Account\n"
    "Car,15/03/2003,10000,5,Vehicles,,\n"
    "\"Van, \"\"blue\"\" | 2\",29/02/2004,\"1,600.00\",3,Vehicles,,\n"
    "Gabelstapler Müller \\ 1,01/01/2004,.91,1,Büro,Expenses:Büro,Assets:Acc-Büro\n"
    "Bad,31/02/2003,100,1,Broken,,\n"
    "Return,15/03/2003,-400,2,Büro,Expenses:Büro,Assets:Acc-Büro\n"
    "Largest,01/01/2004,99999999999999.99,1,,,\n"
)

CATEGORIES = ["Vehicles", "Office Furniture", "Plant", ""]


def random_register(count, seed):
    chooser = random.Random(seed)
    lines = ["Asset,Purchase Date,Value,Life,Category"]
    for number in range(count):
        value = Decimal(chooser.randint(-10**7, 10**9)) / 100
        lines.append(f"Asset {number},{chooser.randint(1, 28)}/{chooser.randint(1, 12)}/"
                     f"{chooser.randint(1995, 2025)},{value},{chooser.randint(1, 30)},"
                     f"{chooser.choice(CATEGORIES)}")
    return "\n".join(lines) + "\n"


with tempfile.TemporaryDirectory() as folder:
    for year in (2003, 2004, 2005):
        check_journals(REGISTER, year, None, folder, f"register {year}")
        check_journals(REGISTER.replace(",Büro,Expenses:Büro", ",Büro,Expenses:Bueroausstattung"),
                       year, "Category", folder, f"register {year} by Category")
    # Workbook registers, read from standard input as register reads them.
    workbooks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "workbooks")
    for name in ("libreoffice.xlsx", "gnumeric.ods"):
        with open(os.path.join(workbooks, name), "rb") as book:
            check_journals(book.read(), 2005, "Asset", folder, f"{name} by Asset")
    big = random_register(3000, 18)
    for year in (2001, 2015, 2024):
        check_journals(big, year, None, folder, f"random {year}")
        check_journals(big, year, "category", folder, f"random {year} by category")

# Under the rules: fiscal years ending 31/03, residual values, disposals, the first year by months.
RULES = ["--year-end", "31/03", "--first-year", "months"]
with tempfile.TemporaryDirectory() as folder:
    ruled = ("Asset,Purchase Date,Value,Life,Residual,Disposal Date,Category\n"
             "Car,15/03/2003,10000,5,,14/03/2008,Vehicles\n"
             "Press,15/03/2003,10000,3,1000,,Plant\n"
             "Lathe,15/05/2004,12000,3,,,Plant\n"
             "Old,15/03/2003,10000,5,,01/06/2005,Vehicles\n"
             "Return,31/03/2004,-400,2,-40,,Plant\n")
    for year in (2004, 2005, 2006, 2008):
        check_journals(ruled, year, None, folder, f"rules {year}")
        check_journals(ruled, year, "Category", folder, f"rules {year} by Category")
RULES = []


def lifecycle_register(count, seed):
    """Assets over their whole lives: land never depreciated, assets in service after their
    purchase, assets taken on part-depreciated, disposals with proceeds of either sign."""
    chooser = random.Random(seed)
    lines = ["Asset,Purchase Date,Value,Life,Residual,Disposal Date,In Service,Opening Year,"
             "Opening Accumulated,Proceeds,Category,Asset Account,Proceeds Account"]
    for number in range(count):
        year = chooser.randint(2000, 2022)
        value = Decimal(chooser.randint(-10**5, 10**8)) / 100
        life = "none" if chooser.random() < 0.1 else str(chooser.randint(1, 15))
        residual = in_service = opening_year = opening = ""
        if life != "none":
            if chooser.random() < 0.3:
                residual = str((value * chooser.randint(0, 30) / 100).quantize(Decimal("0.01")))
            if chooser.random() < 0.3:
                in_service = f"31/12/{year}"
            if chooser.random() < 0.3:
                opening_year = str(year + chooser.randint(0, 8))
                depreciable = value - Decimal(residual or "0")
                opening = str((depreciable * chooser.randint(0, 100) / 100).quantize(
                    Decimal("0.01")))
        disposal = proceeds = ""
        if chooser.random() < 0.4:
            after = int(opening_year) + 1 if opening_year else year + 1
            disposal = f"{chooser.randint(1, 28)}/{chooser.randint(1, 12)}/" \
                       f"{chooser.randint(after, after + 10)}"
            if chooser.random() < 0.8:
                proceeds = str(Decimal(chooser.randint(-10**4, 10**8)) / 100)
        account = "Assets:Plant" if chooser.random() < 0.2 else ""
        lines.append(f"Asset {number},{chooser.randint(1, 28)}/{chooser.randint(1, 12)}/{year},"
                     f"{value},{life},{residual},{disposal},{in_service},{opening_year},{opening},"
                     f"{proceeds},{chooser.choice(CATEGORIES)},{account},")
    return "\n".join(lines) + "\n"


# Disposals with proceeds, land, assets in service after their purchase and taken on: every
# entry balances, the accounts move as the report says (the Plant asset account among the
# others' fixed assets is left out of the sums by the Fixed-Assets check, so none here).
with tempfile.TemporaryDirectory() as folder:
    lifecycle = lifecycle_register(1500, 25).replace(",Assets:Plant,", ",,")
    for year in (2010, 2020, 2030):
        check_journals(lifecycle, year, None, folder, f"lifecycle {year}")
        check_journals(lifecycle, year, "Category", folder, f"lifecycle {year} by Category")

# A name or account the format cannot carry fails its asset; the other entries stay.
refused = "Asset,Purchase Date,Value,Expense Account\nDesk; oak,01/01/2004,100,\nCar,01/01/2004,100,\n"
ledger = run(["journal", "-", "--year", "2004", "--format", "ledger", "--life", "5"], refused)
expect(ledger.returncode == 1 and b'-:2: asset "Desk; oak": conversion error: Asset: "Desk; oak" '
       b'holds ";", which ends a description in hledger\n' in ledger.stderr
       and ledger.stdout.count(b"Depreciation 2004: ") == 1, f"ledger ';': {ledger}")
lower = refused.replace("Desk; oak,01/01/2004,100,", "Desk,01/01/2004,100,expenses:desk")
bean = run(["journal", "-", "--year", "2004", "--format", "beancount", "--currency", "EUR",
            "--life", "5"], lower)
expect(bean.returncode == 1 and b'-:2: asset "Desk": conversion error: Expense Account: '
       b'"expenses:desk" is not a beancount account' in bean.stderr
       and bean.stdout.count(b"Depreciation 2004: ") == 1, f"beancount account: {bean}")

# Names and accounts at the edges of what the formats carry, each read back exactly: spaces of
# every kind within a name, a name that begins with blanks, the longest name and account a
# ledger line has room for, capitals beyond ASCII beginning beancount components. The groups
# come in the report's order, even where a group's first asset fails.
LONG_NAME = "N" * 4000
LONG_ACCOUNT = "Expenses:" + "L" * 3991
EDGES = (
    "Asset,Purchase Date,Value,Life,Category,Expense Account,Accumulated Account\n"
    "Broken first,31/02/2003,100,1,Later,,\n"
    "Desk  \u00a0oak\u3000\u2003x,01/01/2004,100,2,Early,Expenses:\u00c9quipement,"
    "Assets:Acc-B\u00fcro:\u0660A\n"
    "  Lead | #1 =2 @3,01/01/2004,200,2,Later,,\n"
    f"{LONG_NAME},01/01/2004,300,2,Early \u00a0spaced,{LONG_ACCOUNT},\n"
    "Caf\u00e9 \u65e5\u672c\u200b,01/01/2004,400,2,,,\n"
)
EDGE_ACCOUNTS = {"Expenses:Depreciation", "Assets:Accumulated-Depreciation",
                 "Expenses:\u00c9quipement", "Assets:Acc-B\u00fcro:\u0660A", LONG_ACCOUNT}
with tempfile.TemporaryDirectory() as folder:
    check_journals(EDGES, 2004, None, folder, "edges", EDGE_ACCOUNTS)
    check_journals(EDGES.replace("Early,Expenses:\u00c9quipement,Assets:Acc-B\u00fcro:\u0660A",
                                 "Early,,").replace(f"Early \u00a0spaced,{LONG_ACCOUNT}",
                                                    "Early \u00a0spaced,"),
                   2004, "Category", folder, "edges by Category",
                   {"Expenses:Depreciation", "Assets:Accumulated-Depreciation"})
    grouped = run(["journal", "-", "--year", "2004", "--group-by", "Category"], EDGES.replace(
        "Early,Expenses:\u00c9quipement,Assets:Acc-B\u00fcro:\u0660A", "Early,,").replace(
        f"Early \u00a0spaced,{LONG_ACCOUNT}", "Early \u00a0spaced,"))
    order = [line.split(",")[1] for line in grouped.stdout.decode().splitlines()[1::2]]
    expect(order == ["Depreciation 2004: Later", "Depreciation 2004: Early",
                     "Depreciation 2004: Early \u00a0spaced", "Depreciation 2004: "],
           f"groups in the report's order: {order}")
    # A commodity of price and lot characters, in quotes, read back by both as written.
    for commodity in ("E@{R}=~#%", "\u20ac", "AB 1"):
        journal = run(["journal", "-", "--year", "2004", "--format", "ledger", "--currency",
                       commodity], EDGES)
        path = os.path.join(folder, "commodity.ledger")
        with open(path, "wb") as file:
            file.write(journal.stdout)
        read = {tool(["hledger", "-f", path, "commodities"]).strip(),
                tool(["ledger", "-f", path, "commodities"]).strip().strip('"')}
        expect(journal.returncode == 1 and read == {commodity},
               f"commodity {commodity!r}: read back as {read}")

# What a format cannot carry fails its asset with the column and the reason; the other entries
# are written and read back.
REFUSALS = [
    # (format, asset, expense account, message after 'conversion error: ')
    ("ledger", "Office", "Expenses::Office",
     'Expense Account: "Expenses::Office" has an empty component'),
    ("ledger", "Office", ":Expenses", 'Expense Account: ":Expenses" has an empty component'),
    ("ledger", "Office", "Expenses:A\u00a0B", "holds U+00A0, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u2003B", "holds U+2003, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u3000B", "holds U+3000, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u2009B", "holds U+2009, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u202fB", "holds U+202F, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u2028B", "holds U+2028, a space other than the plain blank"),
    ("ledger", "Office", "Expenses:A\u0085B", "holds a line end or another control character"),
    ("ledger", "Office \u009b", "", "holds a line end or another control character"),
    ("ledger", "Office ", "", 'Asset: "Office " ends with a blank, which hledger drops'),
    ("ledger", "N" * 4001, "", "is longer than the 4,000 bytes that a ledger journal has room"),
    ("ledger", "Office", "Expenses:" + "L" * 3992,
     "Expense Account: \"Expenses:LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\"... (4001 characters) is "
     "longer than the 4,000 bytes"),
    ("beancount", "Office", "Expenses:\u00e9quipement", "is not a beancount account"),
    ("beancount", "Office", "Expenses:A\u00a0B", "is not a beancount account"),
    ("beancount", "Office \u0085", "", "holds a line end or another control character"),
]
with tempfile.TemporaryDirectory() as folder:
    for form, asset, account, message in REFUSALS:
        register = ("Asset,Purchase Date,Value,Expense Account\n"
                    f'"{asset}",01/01/2004,100,{account}\nCar,01/01/2004,100,\n')
        arguments = ["journal", "-", "--year", "2004", "--life", "5", "--format", form]
        if form == "beancount":
            arguments += ["--currency", "EUR"]
        journal = run(arguments, register)
        error = journal.stderr.decode()
        expect(journal.returncode == 1 and "-:2: asset " in error and message in error
               and "1 of 2 assets failed" in error
               and journal.stdout.decode().count("Depreciation 2004: Car") == 1,
               f"{form} {account or asset[:20]!r}: {journal.returncode} {error[:300]}")
        path = os.path.join(folder, f"refused.{form}")
        with open(path, "wb") as file:
            file.write(journal.stdout)
        if form == "ledger":
            check_ledger(path, f"refused {account or asset[:20]!r}")
        else:
            check_beancount(path, folder, f"refused {account or asset[:20]!r}")

# Blanks that end a name are kept by CSV and beancount, which read them back; a ledger journal
# refuses the name (above).
with tempfile.TemporaryDirectory() as folder:
    trailing = "Asset,Purchase Date,Value\n\"Office  \",01/01/2004,100\n\" \",01/01/2004,100\n"
    journal = run(["journal", "-", "--year", "2004", "--life", "5", "--format", "beancount",
                   "--currency", "EUR"], trailing)
    path = os.path.join(folder, "trailing.beancount")
    with open(path, "wb") as file:
        file.write(journal.stdout)
    _, read = check_beancount(path, folder, "trailing blanks")
    expect(read == ["Depreciation 2004: Office  ", "Depreciation 2004:  "],
           f"beancount trailing blanks: {read}")
    _, read = check_csv(run(["journal", "-", "--year", "2004", "--life", "5"],
                            trailing).stdout.decode(), "trailing blanks")
    expect(read == ["Depreciation 2004: Office  ", "Depreciation 2004:  "],
           f"CSV trailing blanks: {read}")

# An option the format cannot carry is a usage error naming it, before anything is written.
for arguments, message in (
        (["--format", "ledger", "--currency", "EUR;"], '--currency: "EUR;" holds ";"'),
        (["--format", "ledger", "--currency", "E\\R"], "holds a backslash"),
        (["--format", "ledger", "--expense-account", "Expenses::X"],
         '--expense-account: "Expenses::X" has an empty component'),
        (["--format", "ledger", "--accumulated-account", "Assets:A\u00a0B"],
         "--accumulated-account: "),
        (["--format", "beancount", "--currency", "EUR", "--expense-account",
          "Expenses:\u00e9quipement"], "--expense-account: "),
):
    journal = run(["journal", "-", "--year", "2004"] + arguments,
                  "Asset,Purchase Date,Value\nCar,01/01/2004,100\n")
    expect(journal.returncode == 2 and journal.stdout == b""
           and message in journal.stderr.decode(), f"{arguments}: {journal}")

for failure in failures:
    print("FAILED:", failure)
print(f"journal checks: {'failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
