#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every include of a library names its library and that no library includes one
that comes after it: each library uses only those on the lines before its own (and its own)."""
import pathlib
import re
import sys

# Lowest first; the libraries on one line know nothing of each other.
LAYERS = [
    ["schedule"],
    ["io", "text"],
    ["rows", "zip", "xml"],
    ["csv", "table", "sheets", "workbook"],
    ["journal", "writers"],
    ["register"],
    ["window"],
    ["cli"],
]
LAYER_OF = {library: depth for depth, line in enumerate(LAYERS) for library in line}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def problems(root):
    for library, depth in LAYER_OF.items():
        for source in sorted((root / library).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
                where = source.relative_to(root)
                folder = included.split("/")[0] if "/" in included else None
                if folder is None:
                    if (source.parent / included).exists() and library == "window":
                        continue  # the window's generated and embedded files beside it
                    yield f"{where}: #include \"{included}\" does not name its library"
                elif folder == library:
                    continue
                elif folder not in LAYER_OF:
                    if (source.parent / included).exists():
                        continue  # a file of the library's own, in a folder of its own
                    yield f"{where}: #include \"{included}\" names no library"
                elif LAYER_OF[folder] >= depth:
                    yield f"{where}: #include \"{included}\": {library} may not use {folder}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = list(problems(root))
    for line in found:
        print(line)
    print(f"{len(LAYER_OF)} libraries checked, {len(found)} includes out of place")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
