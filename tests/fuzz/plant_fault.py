#!/usr/bin/env python3
"""Plants one fault, described by a .fault file, in a copy of the source.

A .fault file holds comment lines ("#"), then blocks: "@@ FILE", the exact lines to replace, each
after "-", and the lines that replace them, each after "+". A block's lines to replace must occur
exactly once in its file. When an edit of the core has changed them, the fault no longer applies:
this says so, naming the fault and the file, and ends with status 1.

Usage: plant_fault.py FAULT SOURCE_DIR   (prints the files it changed, one a line)
"""

import pathlib
import sys


def read_blocks(fault):
    """The (file, old text, new text) of each block, in order."""
    blocks = []
    for number, line in enumerate(fault.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("#") and not blocks:
            continue
        if line.startswith("@@ "):
            blocks.append((line[3:].strip(), [], []))
        elif blocks and line[:1] in ("-", "+"):
            blocks[-1][1 if line[0] == "-" else 2].append(line[1:] + "\n")
        else:
            sys.exit(f"{fault}:{number}: not a line of a fault: {line!r}")
    return [(file, "".join(old), "".join(new)) for file, old, new in blocks]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    fault, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    blocks = read_blocks(fault)
    if not blocks:
        sys.exit(f"{fault}: no block to plant")
    changed = []
    for file, old, new in blocks:
        path = source / file
        text = path.read_text(encoding="utf-8")
        count = text.count(old) if old else 0
        if count != 1:
            sys.exit(
                f"FAIL: the planted fault {fault.stem} no longer applies: the lines it replaces "
                f"occur {count} times in {file}, not once. Update {fault} to today's {file}."
            )
        path.write_text(text.replace(old, new), encoding="utf-8")
        if file not in changed:
            changed.append(file)
    print("\n".join(changed))


if __name__ == "__main__":
    main()
