#!/usr/bin/env python3
"""Writes the packaged colour gradients: content/CustomisableTexture/gradients_tex.bytes (a PNG,
one gradient per row, 8 colours from shadow to highlight) and gradients.json (names, rows,
palettes). Run it after changing the colours below; both outputs are committed."""

import json
import os
import struct
import zlib

WIDTH = 8  # colours per gradient: hair strands shade through 8, nails take colour 4

# Each gradient: name -> (shadow, middle, highlight) as hex; 8 colours are blended through them.
HAIR = {
    "Red": ("5c0a14", "d7263d", "ff9aa2"),
    "Pink": ("8a2a5b", "ff6fb5", "ffd1ea"),
    "Magenta": ("5e0b4f", "d63ab8", "ffb3f0"),
    "Purple": ("36135f", "8e44d9", "d9b8ff"),
    "Blue": ("0f2a66", "2f7de1", "a8d8ff"),
    "Teal": ("0b4a4a", "1fb5a8", "a6f5e8"),
    "Green": ("1d4d12", "4cbf3a", "c4f7a1"),
    "Yellow": ("7a5a00", "f5c518", "fff3a8"),
    "Orange": ("7a2e00", "ff8c1a", "ffd199"),
    "Blonde": ("7d5a2c", "e3c07a", "fff0c9"),
    "Brown": ("2e1a0e", "7b4a2a", "c99a6e"),
    "Black": ("0a0a0f", "2a2a33", "6b6b7a"),
}
LIPSTICKS = {
    "LipstickCherry": ("5c0010", "e0103a", "ff8095"),
    "LipstickRose": ("7a1f3d", "ec5f8c", "ffc2d6"),
    "LipstickCoral": ("7a2a1a", "ff6f4f", "ffc0a8"),
    "LipstickBerry": ("3d0a3a", "a3257f", "e79ad4"),
    "LipstickPeach": ("8a4a30", "f7a27b", "ffe0cc"),
    "LipstickLilac": ("4a2e6b", "b48ae6", "eadcff"),
}
BROWS = {
    "BrowDark": ("0d0907", "2b1d14", "5a4433"),
    "BrowBrown": ("2a160a", "6b4226", "a87b56"),
    "BrowAuburn": ("3a140a", "8c3b1e", "c97a55"),
    "BrowBlonde": ("6b4e25", "c9a063", "efd9a8"),
    "BrowPink": ("7a2a55", "e875b0", "ffc9e6"),
}
SKIN = {
    "SkinPorcelain": ("c98f7a", "f7d7c4", "fff1e8"),
    "SkinPeach": ("b9775a", "f0bf9b", "ffe6d2"),
    "SkinTan": ("8a5235", "d29a6f", "f5cfae"),
    "SkinBronze": ("5e3520", "a86b45", "dfa97e"),
    "SkinDeep": ("2e1a10", "6e452c", "a97a5a"),
}
# Per character: skin tone of the eyelids, lip, brow and lid colours.
CHARACTERS = {
    "Sylphine": {"skin": SKIN["SkinPorcelain"], "lips": ("7a1f3d", "ec5f8c", "ffc2d6"),
                 "brows": ("5e0b4f", "a3257f", "d98ad0"), "lids": ("5e2a80", "b27ae6", "ecd9ff")},
    "Ravinia": {"skin": SKIN["SkinTan"], "lips": ("6b1a14", "c8443a", "f29a8a"),
                "brows": BROWS["BrowBrown"], "lids": ("4a2e1a", "a0714a", "e3c39e")},
    "Zenobe": {"skin": SKIN["SkinDeep"], "lips": ("3d0a1f", "8c2a4f", "d46f94"),
               "brows": BROWS["BrowDark"], "lids": ("1a2e5e", "3f6fcf", "a9c8ff")},
    "Morvella": {"skin": SKIN["SkinPeach"], "lips": ("5c0010", "b81d3f", "f07896"),
                 "brows": BROWS["BrowDark"], "lids": ("3a1f4a", "7e4a9e", "cfa8e8")},
    "Seamora": {"skin": SKIN["SkinPorcelain"], "lips": ("7a2a1a", "ff7f66", "ffc8b8"),
                "brows": BROWS["BrowDark"], "lids": ("0b4a4a", "2fb8ad", "b0f2ea")},
    "Coralind": {"skin": SKIN["SkinPeach"], "lips": ("7a2a1a", "ff6f4f", "ffc0a8"),
                 "brows": BROWS["BrowBlonde"], "lids": ("7a5a00", "f2b632", "ffe9a8")},
    "Lupetta": {"skin": SKIN["SkinBronze"], "lips": ("4a1030", "c23a7a", "f2a0c8"),
                "brows": BROWS["BrowAuburn"], "lids": ("0f3a66", "3a8ee8", "b8dcff")},
    "Umbrine": {"skin": SKIN["SkinTan"], "lips": ("3d0a3a", "9e2a8a", "e09ad8"),
                "brows": BROWS["BrowDark"], "lids": ("36135f", "8e44d9", "d9b8ff")},
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


def ramp(stops):
    """8 colours through shadow (0), middle (1/2) and highlight (1)."""
    shadow, middle, highlight = (rgb(s) for s in stops)
    colours = []
    for i in range(WIDTH):
        t = i / (WIDTH - 1)
        a, b, u = (shadow, middle, t * 2) if t <= 0.5 else (middle, highlight, (t - 0.5) * 2)
        colours.append(tuple(round(a[k] + (b[k] - a[k]) * u) for k in range(3)) + (255,))
    return colours


def png(width, rows):
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    gradients = dict(HAIR)
    gradients.update(LIPSTICKS)
    gradients.update(BROWS)
    gradients.update(SKIN)
    for name, looks in CHARACTERS.items():
        gradients["Lips" + name] = looks["lips"]
        gradients["Brows" + name] = looks["brows"]
        gradients["Lids" + name] = looks["lids"]
        gradients["Lids" + name + "Natural"] = looks["skin"]
    names = list(gradients)
    palettes = {
        "Hair": list(HAIR),
        "Lips": list(LIPSTICKS),
        "Brows": list(BROWS),
        "Nails": ["Red", "Pink", "Magenta", "Purple", "Blue", "Teal", "Green", "Yellow", "Orange", "Black"],
        "Skin": list(SKIN),
    }
    record = {
        "Palettes": palettes,
        "Gradients": [{"Name": name, "Row": row} for row, name in enumerate(names)],
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "CustomisableTexture")
    with open(os.path.join(out, "gradients_tex.bytes"), "wb") as image:
        image.write(png(WIDTH, [ramp(gradients[name]) for name in names]))
    with open(os.path.join(out, "gradients.json"), "w") as text:
        json.dump(record, text, indent=2)
        text.write("\n")


if __name__ == "__main__":
    main()
