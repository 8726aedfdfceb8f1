#!/usr/bin/env python3
"""Cuts a face down to the characters a Chinese user of the program may meet: all of GB 2312
(what a Chinese keyboard types into an entry), printable ASCII, and every character of the text
files named (the program's own texts, Qt's Chinese texts). The browser build carries the result,
since a browser gives a page no face of its own.

Usage: subset_face.py FACE INDEX OUTPUT TEXT-FILE...
"""

import sys

from fontTools import subset


def gb2312_characters():
    """Every character GB 2312 encodes: two bytes, each 0xA1 to 0xFE."""
    characters = set()
    for high in range(0xA1, 0xFF):
        for low in range(0xA1, 0xFF):
            try:
                characters.add(bytes((high, low)).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return characters


def main(face, index, output, text_files):
    characters = gb2312_characters()
    characters.update(chr(code) for code in range(0x20, 0x7F))
    for name in text_files:
        with open(name, encoding="utf-8") as text:
            characters.update(character for character in text.read() if character.isprintable())
    options = subset.Options()
    options.font_number = int(index)
    # The embedded bitmaps stay: the window draws its captions without antialiasing.
    options.drop_tables = [table for table in options.drop_tables
                           if table not in ("EBDT", "EBLC", "EBSC")]
    options.name_languages = ["*"]
    options.notdef_outline = True
    face_file = subset.load_font(face, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters)))
    subsetter.subset(face_file)
    subset.save_font(face_file, output, options)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
