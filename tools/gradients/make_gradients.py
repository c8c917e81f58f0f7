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
# The event's festive hair colours: eight colours each from shadow to highlight, two colours
# woven through the bands so the strands' light and dark streaks take turns; colour 4 fills the
# bottle and colour 5 is its stripe (white with red, green with gold, silver with ice blue).
FESTIVE = {
    "CandyCane": ("7a0a16", "c8102e", "fff3f3", "e0263d", "fff7f7", "d7263d", "ff4d5e", "ffffff"),
    "PineGold": ("0e3b1e", "1f6b35", "c8961a", "2f8f46", "2f8f46", "f5c842", "3fae5a", "ffe27a"),
    "FrostySilver": ("24507e", "5b9bd5", "aab6c6", "8fd3ff", "dfe7f0", "4fb3ff", "bfe9ff", "ffffff"),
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
# Per character, from the customer's look: skin tone of the eyelids, lip, brow and lid colours.
CHARACTERS = {
    "Sylphine": {"skin": ("5a3322", "7a4a32", "94603f"), "lips": ("612430", "b84a5e", "dca4ae"),
                "brows": ("120b0b", "1e1212", "6d6565"), "lids": ("645280", "c9a4ff", "e9dbff")},
    "Ravinia": {"skin": ("d19c82", "f2c9b0", "fbe0cf"), "lips": ("7f3945", "d9707e", "ecb8be"),
               "brows": ("64616a", "a6a2b0", "c5c3cc"), "lids": ("705a76", "e0b4ec", "f3e1f7")},
    "Zenobe": {"skin": ("cfa47c", "f1d2ad", "fbe4c8"), "lips": ("8c4a54", "ec8a96", "f6c4ca"),
              "brows": ("131016", "1f1a24", "6d6a71"), "lids": ("805c68", "ffb8d0", "ffe3ec")},
    "Morvella": {"skin": ("a86c47", "c98b62", "e0a67c"), "lips": ("7b373c", "d46a6a", "eab4b4"),
                "brows": ("231410", "3a221a", "7f6f6a"), "lids": ("79525a", "f2a3b5", "fadae1")},
    "Seamora": {"skin": ("844c2a", "a8693f", "bf8256"), "lips": ("692932", "c2505e", "e0a8ae"),
               "brows": ("140c09", "22140f", "6f6663"), "lids": ("805a45", "ffb48a", "ffe1d0")},
    "Coralind": {"skin": ("c49468", "e8bf94", "f5d7b4"), "lips": ("863f49", "e07a86", "f0bcc2"),
                "brows": ("65481c", "a8782e", "c6a777"), "lids": ("506c74", "9fd8e8", "d9eff6")},
    "Lupetta": {"skin": ("d9a48a", "f6d2bd", "fde6d8"), "lips": ("883f46", "e5797f", "f2bcbf"),
               "brows": ("653013", "a8501f", "c68d6d"), "lids": ("806154", "ffc2a8", "ffe7dc")},
    "Umbrine": {"skin": ("3f2316", "5e3826", "744832"), "lips": ("58222e", "a8465a", "d4a2ac"),
               "brows": ("36343a", "5a5660", "949198"), "lids": ("6c5080", "d7a0ff", "efd9ff")},
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4))


def ramp(stops):
    """8 colours through shadow (0), middle (1/2) and highlight (1); eight stops are taken as they are."""
    if len(stops) == WIDTH:
        return [rgb(s) + (255,) for s in stops]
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
        gradients["Skin" + name] = looks["skin"]
    # Last, so the rows of a saved gradient image stay where they were.
    gradients.update(FESTIVE)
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
