#!/usr/bin/env python3
"""Composes what the clothing layer paints into a character's pages:

- content/Outfits/BodyPartBank.json: one body per customer, keyed by the customer's asset name,
  painting every visible slot that no garment paints from the customer's look of the rig;
- content/Outfits/OutfitBank.json: the garments (each customer's own top, skirt and shoes, more
  tops, bottoms, long dresses, shoes, necklaces and earrings, and the make-up robe), their art
  in content/Outfits/Garments/ and their menu icons in content/UIAtlas/DressUpIcons/;
- the default records content/Characters/<name>_default.json wearing the customer's own outfit;
- tools/characterart/Images.cmake: every image the banks name and the SVG it is rasterised from
  (the build writes them into the data tree as "<key>.bytes").
Run from the repository root after compose_customer.py: python3 tools/characterart/compose_wardrobe.py
"""
import json
import math
import os

from compose_customer import LAYOUT, LOOKS, parts, region_name, svg

ART = "content/Skeletons/Character/art"
GARMENTS = "content/Outfits/Garments"
ICONS = "content/UIAtlas/DressUpIcons"
NAMES = {"default": "morvella"}  # look -> customer asset name, where they differ
CLOTHING_PARTS = ("top", "sleeve", "bottom", "shoe", "necklace", "earring", "leg_wear", "dress_skirt")
# The skeleton slot a body part is painted through: its first slot (slots sharing a region share
# the painting).
BODY_SLOTS = {}
for _slot, _bone, _part, _x, _y, _mirrored in LAYOUT:
    if _part and _part not in BODY_SLOTS:
        BODY_SLOTS[_part] = _slot

TORSO = "M40 6 C 56 18 94 18 110 6 C 132 12 144 26 144 48 L 130 120 L 20 120 L 6 48 C 6 26 18 12 40 6 Z"
NECKLINE = "M40 6 C 56 28 94 28 110 6"
SLEEVE = "M10 12 C 10 2 46 2 46 12 L 52 56 C 40 60 16 60 4 56 Z"
SKIRT = "M44 8 L 152 8 L 190 100 C 150 108 46 108 6 100 Z"
SHORTS = "M44 8 L 152 8 L 172 92 L 108 96 L 98 52 L 88 96 L 24 92 Z"
LONG_SKIRT = "M70 4 L 170 4 C 196 60 222 120 234 156 C 180 170 60 170 6 156 C 18 120 44 60 70 4 Z"
SHOE = ("M10 38 C 4 38 4 22 14 16 C 24 8 40 4 54 8 C 70 12 80 22 80 32 C 80 40 74 42 66 42 L 16 42 "
        "C 12 42 10 40 10 38 Z")


def clipped(ident, outline, fill, shade, pattern):
    """A shape filled with fill, a pattern drawn inside it, and its outline on top."""
    return (f'<defs><clipPath id="{ident}"><path d="{outline}"/></clipPath></defs>\n'
            f'  <path d="{outline}" fill="{fill}"/>\n  <g clip-path="url(#{ident})">{pattern}</g>\n'
            f'  <path d="{outline}" fill="none" stroke="{shade}" stroke-width="4" stroke-linejoin="round"/>')


def stripes(colour, step, width, h):
    return "".join(f'<rect x="0" y="{y}" width="260" height="{width}" fill="{colour}"/>' for y in range(14, h, step))


def dots(colour, points, r=7):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}"/>' for x, y in points)


def heart(x, y, size, colour):
    return (f'<path transform="translate({x} {y}) scale({size / 40:g})" d="M20 36 C 4 24 0 14 6 8 C 12 2 18 4 20 10 '
            f'C 22 4 28 2 34 8 C 40 14 36 24 20 36 Z" fill="{colour}"/>')


def star(x, y, size, colour):
    import math
    pts = " ".join("%.1f,%.1f" % (x + (size if i % 2 == 0 else size * 0.45) * math.sin(math.pi * i / 5),
                                  y - (size if i % 2 == 0 else size * 0.45) * math.cos(math.pi * i / 5))
                   for i in range(10))
    return f'<polygon points="{pts}" fill="{colour}" stroke-linejoin="round"/>'


def flower(x, y):
    petals = "".join(f'<circle cx="{x + 7 * math.cos(a * math.pi / 3):.1f}" cy="{y + 7 * math.sin(a * math.pi / 3):.1f}" r="5" '
                     f'fill="#ffffff"/>' for a in range(6))
    return petals + f'<circle cx="{x}" cy="{y}" r="4" fill="#ff8a7a"/>'


def sock(fill, shade, pattern):
    """A knee sock on the lower half of the leg's region (46 x 172); the region above stays clear."""
    outline = "M4 96 L 42 96 L 42 158 C 42 166 4 166 4 158 Z"
    return (46, 172, clipped("o", outline, fill, shade, pattern) +
            '<path d="M4 104 L 42 104" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')


def boot(fill, shade, trim, cuff):
    return (84, 46, f'<path d="M14 4 L 44 4 L 46 20 C 60 22 76 26 80 34 C 80 40 74 42 66 42 L 16 42 C 12 42 10 40 10 38 Z" '
                    f'fill="{fill}" stroke="{shade}" stroke-width="4" stroke-linejoin="round"/>\n'
                    f'  <rect x="12" y="2" width="34" height="10" rx="5" fill="{cuff}" stroke="{shade}" stroke-width="3"/>\n'
                    f'  <path d="M18 34 L 74 34" stroke="{trim}" stroke-width="4" stroke-linecap="round"/>')


def top(ident, fill, shade, trim, pattern):
    return (150, 126, clipped(ident, TORSO, fill, shade, pattern) +
            f'\n  <path d="{NECKLINE}" fill="none" stroke="{trim}" stroke-width="7" stroke-linecap="round"/>')


def sleeve(ident, fill, shade, trim, pattern=""):
    return (56, 62, clipped(ident, SLEEVE, fill, shade, pattern) +
            f'\n  <path d="M6 54 C 18 58 38 58 50 54" stroke="{trim}" stroke-width="5" fill="none" stroke-linecap="round"/>')


def shoe(fill, shade, trim):
    return (84, 46, f'<path d="{SHOE}" fill="{fill}" stroke="{shade}" stroke-width="4" stroke-linejoin="round"/>\n'
                    f'  <path d="M18 30 L 74 30" stroke="{trim}" stroke-width="4" stroke-linecap="round"/>\n'
                    f'  <ellipse cx="38" cy="16" rx="12" ry="4" fill="#ffffff" opacity="0.5"/>')


# id: (category, {slot key: (skeleton slot, part)}, icon part)
def garments():
    g = {}

    def add(ident, category, pieces, theme=""):
        g[ident] = (category, pieces, theme)

    add("top_polka_coral", "Top", {"Top": ("top", top("c", "#ff8a7a", "#e0645a", "#ffffff", dots(
        "#ffffff", ((44, 60), (76, 50), (108, 62), (56, 92), (94, 96), (30, 100), (120, 100))))),
        "Sleeves": ("sleeve_left", sleeve("s", "#ff8a7a", "#e0645a", "#ffffff"))})
    add("top_stripes_sky", "Top", {"Top": ("top", top("c", "#8fd3ff", "#4fa3d6", "#ffffff",
                                                      stripes("#ffffff", 22, 9, 126))),
                                   "Sleeves": ("sleeve_left", sleeve("s", "#8fd3ff", "#4fa3d6", "#ffffff",
                                                                     stripes("#ffffff", 22, 9, 62)))})
    add("top_heart_lilac", "Top", {"Top": ("top", top("c", "#c9a8ff", "#9a78e0", "#fff0fa",
                                                      heart(51, 46, 48, "#ff7aa8"))),
                                   "Sleeves": ("sleeve_left", sleeve("s", "#c9a8ff", "#9a78e0", "#fff0fa"))})
    add("top_star_sunny", "Top", {"Top": ("top", top("c", "#ffd35c", "#e0ae2b", "#ffffff",
                                                     star(75, 72, 30, "#ffffff"))),
                                  "Sleeves": ("sleeve_left", sleeve("s", "#ffd35c", "#e0ae2b", "#ffffff"))})
    add("skirt_tulip_pink", "Skirt", {"Bottom": ("bottom", (196, 110, clipped(
        "k", SKIRT, "#ff9ec4", "#e0709a", dots("#ffffff", ((50, 40), (98, 60), (146, 40), (70, 86), (126, 86)), 6))))})
    add("shorts_denim", "Shorts", {"Bottom": ("bottom", (196, 110, clipped(
        "k", SHORTS, "#6f9be0", "#4a74bb",
        '<path d="M50 22 L 146 22" stroke="#c9dcff" stroke-width="4" stroke-dasharray="8 6"/>')))})
    add("trousers_plum", "Trousers", {"Bottom": ("bottom", (196, 110, clipped("k", SHORTS, "#a070d0", "#7a4ab0", ""))),
                                      "Legs": ("leg_wear_left", (46, 172, clipped(
                                          "l", "M3 3 L 43 3 L 43 150 C 43 160 3 160 3 150 Z", "#a070d0", "#7a4ab0",
                                          '<path d="M23 10 L 23 150" stroke="#7a4ab0" stroke-width="2" opacity="0.6"/>')))})
    for ident, fill, shade, trim, pattern in (
            ("dress_long_rose", "#ff8fb0", "#d9668a", "#ffffff", lambda h: dots("#ffffff", (
                (40, 40), (90, 70), (150, 40), (200, 80), (60, 110), (130, 120), (180, 140)), 6)),
            ("dress_long_mint", "#7fdcc0", "#45b295", "#fff7d6", lambda h: stripes("#ffffff", 30, 6, h)),
            ("dress_long_starry", "#5a6fd8", "#3a4fb0", "#ffe27a", lambda h: "".join(
                star(x, y, 9, "#ffe27a") for x, y in ((50, 50), (110, 90), (170, 50), (80, 130), (150, 140),
                                                       (200, 110))))):
        add(ident, "Dress_Long", {"Top": ("top", top("c", fill, shade, trim, pattern(126))),
                                  "Sleeves": ("sleeve_left", sleeve("s", fill, shade, trim)),
                                  "Skirt": ("dress_skirt", (240, 170, clipped("k", LONG_SKIRT, fill, shade,
                                                                              pattern(170))))})
    add("shoes_ruby", "Shoes", {"Feet": ("shoe_left", shoe("#e0405a", "#b02a44", "#ffd35c"))})
    add("sneakers_white", "Shoes", {"Feet": ("shoe_left", shoe("#ffffff", "#b9bfd6", "#ff7aa8"))})
    add("necklace_pearls", "Necklaces", {"Neck": ("necklace", (110, 60, "".join(
        f'<circle cx="{55 + 40 * x:.1f}" cy="{12 + 30 * y:.1f}" r="6" fill="#fffaf0" stroke="#d9cdb8" stroke-width="2"/>'
        for x, y in ((-1, 0), (-0.9, 0.35), (-0.7, 0.65), (-0.4, 0.88), (0, 0.98), (0.4, 0.88), (0.7, 0.65),
                     (0.9, 0.35), (1, 0)))))})
    add("necklace_heart", "Necklaces", {"Neck": ("necklace", (110, 60, (
        '<path d="M14 8 C 30 36 80 36 96 8" fill="none" stroke="#f2c14e" stroke-width="3"/>' +
        heart(41, 26, 28, "#ff5a8a"))))})
    add("earrings_gold", "Earrings", {"Ears": ("earring_left", (24, 34, (
        '<path d="M12 2 L 12 10" stroke="#f2c14e" stroke-width="3" stroke-linecap="round"/>'
        '<circle cx="12" cy="21" r="10" fill="none" stroke="#f2c14e" stroke-width="4"/>')))})
    add("earrings_star", "Earrings", {"Ears": ("earring_left", (24, 34, (
        '<path d="M12 2 L 12 12" stroke="#ffd35c" stroke-width="3" stroke-linecap="round"/>' +
        star(12, 22, 11, "#ffd35c"))))})
    # More bottoms: a second pair of shorts and of trousers.
    add("shorts_sunny", "Shorts", {"Bottom": ("bottom", (196, 110, clipped(
        "k", SHORTS, "#ffd35c", "#e0ae2b", "".join(flower(x, y) for x, y in ((60, 40), (130, 36), (52, 76), (142, 74)))))),
    })
    add("trousers_denim", "Trousers", {"Bottom": ("bottom", (196, 110, clipped("k", SHORTS, "#5b86d6", "#3d63aa", (
        '<path d="M50 22 L 146 22" stroke="#c9dcff" stroke-width="4" stroke-dasharray="8 6"/>')))),
                                       "Legs": ("leg_wear_left", (46, 172, clipped(
                                           "l", "M3 3 L 43 3 L 43 150 C 43 160 3 160 3 150 Z", "#5b86d6", "#3d63aa",
                                           '<path d="M33 10 L 33 150" stroke="#c9dcff" stroke-width="2" stroke-dasharray="6 5"/>'
                                           '<rect x="3" y="136" width="40" height="8" fill="#3d63aa"/>')))})
    # Socks paint the lower legs; trousers and dresses show over them.
    add("socks_stripes", "Socks", {"Socks": ("leg_wear_left", sock("#c9a8ff", "#9a78e0", stripes("#ffffff", 14, 6, 172)))})
    add("socks_hearts", "Socks", {"Socks": ("leg_wear_left", sock("#ff9ec4", "#e0709a", "".join(
        heart(x, y, 12, "#ffffff") for x, y in ((10, 104), (24, 124), (10, 142)))))})
    add("socks_candy", "Socks", {"Socks": ("leg_wear_left", sock("#ffffff", "#d94f5a", stripes("#e84a5f", 16, 8, 172)))},
        "xmas")
    # Boots: a shoe with a cuff, in the shoe's place.
    add("boots_cherry", "Boots", {"Feet": ("shoe_left", boot("#d9475e", "#a82f45", "#ffd35c", "#d9475e"))})
    add("boots_snow", "Boots", {"Feet": ("shoe_left", boot("#ffffff", "#b9bfd6", "#7fc8f0", "#f4f7ff"))}, "xmas")
    add("necklace_star", "Necklaces", {"Neck": ("necklace", (110, 60, (
        '<path d="M14 8 C 30 36 80 36 96 8" fill="none" stroke="#f2c14e" stroke-width="3"/>' +
        star(55, 42, 14, "#ffd35c"))))})
    add("earrings_heart", "Earrings", {"Ears": ("earring_left", (24, 34, (
        '<path d="M12 2 L 12 12" stroke="#f2c14e" stroke-width="3" stroke-linecap="round"/>' +
        heart(2, 12, 20, "#ff5a8a"))))})
    add("dress_long_xmas", "Dress_Long", {
        "Top": ("top", top("c", "#e8485c", "#b82f45", "#ffffff", dots("#ffffff", ((40, 70), (110, 70), (75, 100)), 5))),
        "Sleeves": ("sleeve_left", sleeve("s", "#e8485c", "#b82f45", "#ffffff")),
        "Skirt": ("dress_skirt", (240, 170, clipped("k", LONG_SKIRT, "#e8485c", "#b82f45", dots("#ffffff", (
            (60, 50), (120, 80), (180, 50), (90, 120), (160, 126), (40, 140), (200, 140)), 6) +
            '<path d="M8 154 C 60 166 180 166 232 154" stroke="#ffffff" stroke-width="12" fill="none"/>')))}, "xmas")
    # The robe customers wear at the make-up table (its lock, never opened, keeps it out of the dress menu).
    add("MakeupRobe", "Dress_Long", {
        "Top": ("top", top("c", "#ffe4ef", "#e8a8c0", "#ffffff",
                           '<path d="M75 20 L 75 126" stroke="#e8a8c0" stroke-width="4"/>'
                           '<path d="M40 6 L 75 60 L 110 6" fill="#ffffff" stroke="#e8a8c0" stroke-width="4"/>')),
        "Sleeves": ("sleeve_left", sleeve("s", "#ffe4ef", "#e8a8c0", "#ffffff")),
        "Skirt": ("dress_skirt", (240, 170, clipped(
            "k", "M76 4 L 164 4 C 180 60 190 110 196 150 C 160 160 80 160 44 150 C 50 110 60 60 76 4 Z",
            "#ffe4ef", "#e8a8c0", '<path d="M120 4 L 120 160" stroke="#e8a8c0" stroke-width="4"/>'
                                  '<rect x="60" y="4" width="120" height="14" fill="#ffffff"/>')))})
    return g


def icon(pieces):
    """A menu icon on a soft round card: the garment's largest piece, or a dress's bodice over
    its skirt."""
    if "Skirt" in pieces:
        (tw, th, bodice), (sw, sh, skirt) = pieces["Top"][1], pieces["Skirt"][1]
        w, h = sw, th + sh - 24
        body = (f'<g transform="translate(0 {th - 24})">{skirt}</g>'
                f'<g transform="translate({(sw - tw) / 2:g} 0)">{bodice}</g>')
    elif "Socks" in pieces:
        # Only the lower half of the leg's region holds the sock: the icon shows that half, with a foot.
        _, _, sock_body = pieces["Socks"][1]
        w, h = 62, 82
        body = (f'<g transform="translate(0 -92)">{sock_body}</g>'
                '<path d="M4 62 L 42 62 C 42 74 54 70 60 74 C 64 80 58 82 50 82 L 10 82 C 4 82 4 76 4 70 Z" fill="#ffffff" '
                'stroke="#d9cde6" stroke-width="3"/>')
    else:
        w, h, body = max((piece for _, piece in pieces.values()), key=lambda piece: piece[0] * piece[1])
    scale = 48 / max(w, h)
    return svg(64, 64, f'''
  <circle cx="32" cy="32" r="29" fill="#fff6fa" stroke="#f2b8d0" stroke-width="3"/>
  <g transform="translate({32 - w * scale / 2:.1f} {32 - h * scale / 2:.1f}) scale({scale:.3f})">{body}</g>''')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def entry(category, icon_key, slots, theme=""):
    return {"Category": category, "IconKey": icon_key, "DisableSlots": "", "ThemeKey": theme,
            "Slots": {key: {"Attachment": slot, "Image": image} for key, (slot, image) in slots.items()}}


def main():
    images = []  # (svg path, image key)
    bodies, outfits, defaults = {}, {}, {}
    for look, palette in LOOKS:
        name = NAMES.get(look, look)
        p = parts(palette)
        slots = {}
        for part, slot in BODY_SLOTS.items():
            if part in CLOTHING_PARTS and part != "earring" or p[part][2] == "":
                continue  # garments paint it; a part the look goes without stays blank
            key = "Outfits/Bodies/%s/%s" % (name, part)
            images.append(("%s/%s.svg" % (ART, region_name(look, part)), key))
            slots[slot] = (slot, key)
        bodies[name] = entry("Body", "", slots)
        own = {"top_" + name: ("Top", {"Top": ("top", "top"), "Sleeves": ("sleeve_left", "sleeve")}),
               "skirt_" + name: ("Skirt", {"Bottom": ("bottom", "bottom")}),
               "shoes_" + name: ("Shoes", {"Feet": ("shoe_left", "shoe")})}
        for ident, (category, pieces) in own.items():
            slots = {}
            for key, (slot, part) in pieces.items():
                image = "Outfits/Garments/%s_%s" % (ident, part)
                images.append(("%s/%s.svg" % (ART, region_name(look, part)), image))
                slots[key] = (slot, image)
            outfits[ident] = entry(category, "icon_" + ident, slots)
            write("%s/icon_%s.svg" % (ICONS, ident), icon({k: (s, p[part]) for k, (s, part) in pieces.items()}))
        defaults[name] = list(own)
    for ident, (category, pieces, theme) in garments().items():
        slots = {}
        for key, (slot, piece) in pieces.items():
            image = "Outfits/Garments/%s_%s" % (ident, key.lower())
            write("%s/%s_%s.svg" % (GARMENTS, ident, key.lower()), svg(piece[0], piece[1], piece[2]))
            images.append(("%s/%s_%s.svg" % (GARMENTS, ident, key.lower()), image))
            slots[key] = (slot, image)
        outfits[ident] = entry(category, "icon_" + ident, slots, theme)
        write("%s/icon_%s.svg" % (ICONS, ident), icon(pieces))
    # The modesty rule wears the first top and the first shorts of the bank.
    order = sorted(outfits, key=lambda i: (i != "top_polka_coral", i != "shorts_denim"))
    write("content/Outfits/OutfitBank.json", json.dumps({i: outfits[i] for i in order}, indent=1) + "\n")
    write("content/Outfits/BodyPartBank.json", json.dumps(bodies, indent=1) + "\n")
    # Morvella's photo-shoot look.
    defaults["morvella_selfie"] = ["dress_long_starry", "shoes_ruby", "necklace_heart", "earrings_star"]
    for name, clothing in defaults.items():
        path = "content/Characters/%s.json" % (name if name.endswith("_selfie") else name + "_default")
        with open(path) as f:
            record = json.load(f)
        record["BodyData"] = {"Clothing": clothing}
        write(path, json.dumps(record) + "\n")
    lines = ["# Written by tools/characterart/compose_wardrobe.py: image key, then the SVG it is rasterised from."]
    lines += ["set(CHARACTER_IMAGES"] + ["  %s %s" % (key, source) for source, key in images] + [")"]
    write("tools/characterart/Images.cmake", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
