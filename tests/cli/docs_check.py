#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that --help, the manual page and the README say the same: each form's synopsis names
the same options with the same values, optional or required alike, in all three; every option
--help describes has its entry in the manual page's OPTIONS and is named in the README. Then runs
each example of the README (a "$ " line in an indented block, its output below it) in a folder
holding a copy of examples/, and compares what it writes with what the README shows, and the
manual page's examples likewise."""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PROGRAM = os.path.abspath(sys.argv[1])
SOURCE = sys.argv[2]
NAME = "depreciation-schedule"
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def synopsis_forms(lines):
    """The forms of a plain-text synopsis ("depreciation-schedule register FILE [--year YYYY]
    ...", continued on indented lines; RULES: the options that [RULES] stands for), each as
    {option: (value, optional)} under its command (register, report, journal, or asset for the
    single asset's form)."""
    forms, rules, current = {}, "", None
    for line in lines:
        text = re.sub(r"^\s*(Usage:|or:)?\s*", "", line)
        if text.startswith("RULES:"):
            rules = text[len("RULES:"):]
            current = None
        elif text.startswith(NAME):
            current = [text[len(NAME):]]
            forms[len(forms)] = current
        elif current is not None:
            current.append(text)
    parsed = {}
    for parts in forms.values():
        text = " ".join(parts).replace("[RULES]", rules)
        words = text.split()
        command = words[0] if words[0] in ("register", "report", "journal") else "asset"
        parsed[command] = options_of(text)
    return parsed


def options_of(text):
    """{option: (value, optional)} of a synopsis text: [--a VALUE] is optional, --b VALUE not."""
    options = {}
    optional_spans = [m.span() for m in re.finditer(r"\[[^\]]*\]", text)]
    for match in re.finditer(r"(--[a-z-]+)(?:[ =]([^\s\[\]-][^\s\[\]]*))?", text):
        optional = any(start <= match.start() < end for start, end in optional_spans)
        options[match.group(1)] = (match.group(2) or "", optional)
    return options


def roff_text(text):
    text = re.sub(r"\\f[RBIP]", "", text)
    for escape, character in (("\\-", "-"), ("\\(dq", '"'), ("\\(mu", "\u00d7"), ("\\e", "\\"),
                              ("\\~", " ")):
        text = text.replace(escape, character)
    return text


def man_forms(page):
    """The forms of the manual page's SYNOPSIS (.SY to .YS; .OP optional, .B and .I required)."""
    synopsis = page.split(".SH SYNOPSIS", 1)[1].split(".SH ", 1)[0]
    parsed = {}
    for block in re.findall(r"\.SY [^\n]*\n(.*?)\.YS", synopsis, re.S):
        command, options, last = "asset", {}, None
        for line in block.splitlines():
            macro, _, rest = line.partition(" ")
            rest = roff_text(rest).strip()
            if macro == ".B" and rest in ("register", "report", "journal"):
                command = rest
            elif macro == ".B" and rest.startswith("--"):
                last = rest
                options[last] = ("", False)
            elif macro == ".I" and last:
                options[last] = (rest, False)
                last = None
            elif macro == ".OP":
                option, _, value = rest.partition(" ")
                options[option] = (value, True)
                last = None
            else:
                last = None
        if "--help" not in options:
            parsed[command] = options
    return parsed


def readme_synopsis(readme):
    block = readme.split("## Command line", 1)[1]
    lines = block.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(f"    {NAME} --date"))
    end = next(i for i in range(start, len(lines)) if not lines[i].startswith("    "))
    return lines[start:end]


def compare(name, forms, reference):
    for command in sorted(set(forms) | set(reference)):
        mine, theirs = forms.get(command, {}), reference.get(command, {})
        for option in sorted(set(mine) | set(theirs)):
            expect(mine.get(option) == theirs.get(option),
                   f"{command}: {option} is {mine.get(option)} in {name}, "
                   f"{theirs.get(option)} in --help")


help_text = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True).stdout
help_lines = help_text.splitlines()
synopsis_end = next(i for i, line in enumerate(help_lines) if line.startswith("RULES:"))
help_forms = synopsis_forms(help_lines[:synopsis_end + 1])
expect(set(help_forms) == {"asset", "register", "report", "journal"},
       f"--help's forms: {sorted(help_forms)}")

with open(os.path.join(SOURCE, "packaging", "man", f"{NAME}.1"), encoding="utf-8") as file:
    page = file.read()
with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as file:
    readme = file.read()
compare("the manual page", man_forms(page), help_forms)
compare("the README", synopsis_forms(readme_synopsis(readme)), help_forms)

# Every option --help describes has an entry in the manual page and is named in the README.
described = set(re.findall(r"^\s+(?:-h, )?(--[a-z-]+)", help_text, re.M))
described |= {option for form in help_forms.values() for option in form}
options_section = page.split(".SH OPTIONS", 1)[1].split(".SH ", 1)[0]
entries = set()
for entry in re.findall(r"^\.TP\n([^\n]*)", options_section, re.M):
    entries |= set(re.findall(r"--[a-z-]+", roff_text(entry)))
expect(described == entries, f"options in --help but not the manual page's OPTIONS: "
       f"{sorted(described - entries)}; in the manual page alone: {sorted(entries - described)}")
for option in sorted(described):
    expect(re.search(f"(?<![a-z-]){option}(?![a-z-])", readme), f"the README names no {option}")

# The README's examples, run as shown.
def examples(text):
    """(command, output) of each "$ " line of an indented block, with its continuation lines."""
    lines = text.splitlines()
    found = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith("    $ "):
            i += 1
            continue
        command = lines[i][len("    $ "):]
        while command.endswith("\\"):
            i += 1
            command = command[:-1] + " " + lines[i].strip()
        i += 1
        output = []
        while i < len(lines) and not lines[i].startswith("    $ ") and (
                lines[i].startswith("    ") or lines[i] == ""):
            output.append(lines[i][4:])
            i += 1
        found.append((command, "\n".join(output).rstrip("\n")))
    return found


shown = examples(readme)
expect(len(shown) >= 4, f"the README shows {len(shown)} examples")
with tempfile.TemporaryDirectory() as folder:
    shutil.copytree(os.path.join(SOURCE, "examples"), os.path.join(folder, "examples"))
    for command, output in shown:
        words = shlex.split(command)
        expect(words[0] in (NAME, "cat"), f"an example runs {words[0]}")
        if words[0] == NAME:
            words[0] = PROGRAM
        done = subprocess.run(words, cwd=folder, capture_output=True, text=True)
        expect(done.returncode == 0, f"{command}: status {done.returncode}: {done.stderr}")
        expect(done.stdout.rstrip("\n") == output,
               f"{command}: writes\n{done.stdout}\nwhere the README shows\n{output}")

# The manual page's examples: "cat FILE" shows a register, which is written for the examples after
# it; the others are run, and the lines each shows (a record broken to fit the page joined
# again) must be lines of its output, in order, from the first.
def man_examples(text):
    found = []
    for block in re.findall(r"^\.nf\n(.*?)^\.fi", text, re.M | re.S):
        lines = [roff_text(line) for line in block.splitlines()]
        i = 0
        while i < len(lines):
            if not lines[i].startswith("$ "):
                i += 1
                continue
            command = lines[i][2:]
            while command.endswith("\\"):
                i += 1
                command = command[:-1] + " " + lines[i].strip()
            i += 1
            output = []
            while i < len(lines) and not lines[i].startswith("$ "):
                if lines[i].startswith("  ") and output:
                    output[-1] += lines[i].strip()
                else:
                    output.append(lines[i])
                i += 1
            found.append((command, output))
    return found


shown = man_examples(page.split(".SH EXAMPLES", 1)[1].split(".SH ", 1)[0])
expect(len(shown) >= 6, f"the manual page shows {len(shown)} examples")
with tempfile.TemporaryDirectory() as folder:
    for command, output in shown:
        words = shlex.split(command)
        if words[0] == "cat":
            with open(os.path.join(folder, words[1]), "w", encoding="utf-8") as file:
                file.write("\n".join(output) + "\n")
            continue
        if ">>" in words:
            words = words[:words.index(">>")]
        expect(words[0] == NAME, f"a manual page example runs {words[0]}")
        done = subprocess.run([PROGRAM] + words[1:], cwd=folder, capture_output=True, text=True)
        expect(done.returncode == 0, f"{command}: status {done.returncode}: {done.stderr}")
        written = done.stdout.splitlines()
        at = 0
        for line in output:
            while at < len(written) and written[at] != line:
                at += 1
            expect(at < len(written), f"{command}: the manual page shows {line!r}, not written")
        expect(not output or written[:1] == output[:1],
               f"{command}: writes {written[:1]} first, the manual page shows {output[:1]}")

for failure in failures:
    print("FAILED:", failure)
print(f"docs checks: {'failed' if failures else 'all passed'} ({len(failures)} problems)")
sys.exit(1 if failures else 0)
