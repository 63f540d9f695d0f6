#!/usr/bin/python3
"""Cuts a font collection down to the glyphs the game can show, for the web page.

usage: subset-font.py SOURCE.ttc OUT.ttc DIR...

Keeps every character found in the files under the DIRs (the tables and the code that holds
the game's texts) plus printable ASCII and Latin-1 (typed names), in each face of the
collection, so the game opens the same face index as on the desktop.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection


def characters(dirs):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if ord(c) >= 0x20)
    return "".join(sorted(chars))


def main():
    source, out, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    text = characters(dirs)
    faces = len(TTCollection(source).fonts)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    collection = TTCollection()
    for index in range(faces):
        font = TTFont(source, fontNumber=index)
        cutter = subset.Subsetter(options)
        cutter.populate(text=text)
        cutter.subset(font)
        collection.fonts.append(font)
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    collection.save(out, shareTables=True)
    print(f"subset-font: {len(text)} characters, {faces} faces, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
