#!/usr/bin/env python3
"""Writes the layouts of the character pages, content/CharacterMasterRig/<Level>/
character_master_rig.atlas.txt, from the packed atlas of the master rig: "High" is that atlas,
"Med" the same at half size (every page, position and size halved), so the rig's texture
coordinates land on the same art at either level.
Run from the repository root after a build: python3 tools/characterart/derive_master_rig.py BUILD_DIR
"""
import os
import re
import sys

HALVED = ("size", "xy", "orig")


def halve(line):
    match = re.match(r"^(\s*)(\w+): (\d+), (\d+)$", line)
    if not match or match.group(2) not in HALVED:
        return line
    indent, key, a, b = match.groups()
    return "%s%s: %d, %d" % (indent, key, int(a) // 2, int(b) // 2)


def main():
    packed = os.path.join(sys.argv[1], "data", "Skeletons", "CharacterMaster", "CharacterMaster.atlas")
    with open(packed) as f:
        lines = f.read().splitlines()
    for level, convert in (("High", lambda line: line), ("Med", halve)):
        folder = os.path.join("content", "CharacterMasterRig", level)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "character_master_rig.atlas.txt"), "w") as f:
            f.write("\n".join(convert(line) for line in lines) + "\n")


if __name__ == "__main__":
    main()
