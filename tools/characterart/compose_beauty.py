#!/usr/bin/env python3
"""Composes the make-up and nail items:

- content/MakeUp/MakeUpBank.json: lashes, lenses, eye shadows, eyeliners, brows and lipstick
  patterns, with each customer's own base eyeliner "<name>_eyeliner_base" and lashes
  "<name>_lash"; their images in content/MakeUp/Items/, icons in content/UIAtlas/MakeUpIcons/;
- the make-up layer's pattern images of every customer (lips, brows, lids; grey ramps whose red
  channel picks the colour of the customer's gradient) in content/MakeUp/Patterns/;
- content/MakeUp/MakeUpStickerBank.json and the face stickers, content/UIAtlas/MakeUpStickers/;
- content/Nails/NailsBank.json: nail tips and shapes (images in content/Nails/Items/, icons in
  content/UIAtlas/NailIcons/), the nail stickers, accessories and rings of
  content/UIAtlas/NailAccessories/ and their lists;
- the image list tools/characterart/BeautyImages.cmake (rasterised by the build like Images.cmake).
Run from the repository root after compose_customer.py: python3 tools/characterart/compose_beauty.py
"""
import json
import math
import os

from compose_customer import LOOKS, parts, svg
from compose_hand import NAIL_H, NAIL_SHAPES, NAIL_W
from compose_wardrobe import NAMES, heart, star, write

ICON = 64


def icon(body, w, h, card="#fff6fa", edge="#f2b8d0"):
    scale = 46 / max(w, h)
    return svg(ICON, ICON, f'''
  <circle cx="32" cy="32" r="29" fill="{card}" stroke="{edge}" stroke-width="3"/>
  <g transform="translate({32 - w * scale / 2:.1f} {32 - h * scale / 2:.1f}) scale({scale:.3f})">{body}</g>''')


def mirrored(w, body):
    return f'<g transform="translate({w} 0) scale(-1 1)">{body}</g>'


# ---- make-up item art, in the frames of the rig's regions --------------------------------------
def lashes(style):
    strokes = {"flutter": "M54 14 L 66 6 M60 19 L 70 14 M46 11 L 54 3 M38 9 L 42 1",
               "bold": "M54 14 L 68 4 M60 19 L 71 12 M46 11 L 55 1 M36 9 L 40 0 M26 10 L 26 2",
               "wispy": "M56 15 L 64 9 M62 20 L 68 17 M48 12 L 52 6",
               "doll": "M54 14 L 64 2 M60 19 L 71 10 M46 11 L 52 0 M38 9 L 40 0 M30 10 L 29 1 M22 12 L 19 4",
               "cat": "M58 17 L 71 5 M62 21 L 72 14 M50 12 L 60 2",
               "frost": "M54 14 L 66 6 M60 19 L 70 14 M46 11 L 54 3 M38 9 L 42 1"}[style]
    width = {"flutter": 5, "bold": 7, "wispy": 3, "doll": 4, "cat": 6, "frost": 5}[style]
    colour = "#3a5a9a" if style == "frost" else "#2a1a16"
    tips = "".join(f'<circle cx="{x}" cy="{y}" r="2.4" fill="#ffffff"/>' for x, y in ((66, 6), (70, 14), (54, 3), (42, 1))) \
        if style == "frost" else ""
    return (72, 30, f'<path d="M8 26 C 16 10 52 8 62 20" fill="none" stroke="{colour}" stroke-width="{width}" '
                    f'stroke-linecap="round"/><path d="{strokes}" stroke="{colour}" stroke-width="{width - 1}" '
                    f'stroke-linecap="round"/>{tips}')


def liner(style, colour):
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="1.8" fill="#ffffff"/>' for x, y in ((20, 9), (34, 6), (48, 9)))
    wing = {"classic": "", "wing": f'<path d="M58 14 L 68 6" stroke="{colour}" stroke-width="4" stroke-linecap="round"/>',
            "sparkle": dots, "pink": f'<path d="M58 14 L 66 8" stroke="{colour}" stroke-width="3" stroke-linecap="round"/>',
            "gold": dots.replace("#ffffff", "#fff6c8"),
            "holly": "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#e0303a"/>' for x, y in ((24, 8), (40, 6), (56, 11)))}[style]
    return (68, 22, f'<path d="M6 18 C 14 4 50 4 60 16" fill="none" stroke="{colour}" stroke-width="5" '
                    f'stroke-linecap="round"/>{wing}')


def shadow(colour):
    return (72, 36, f'''<defs><radialGradient id="es" cx="0.5" cy="0.9" r="0.6">
    <stop offset="0" stop-color="{colour}" stop-opacity="0.85"/><stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>
  <ellipse cx="36" cy="26" rx="34" ry="18" fill="url(#es)"/>''')


def lens(iris, light, mark=""):
    return (42, 46, f'''<defs><radialGradient id="ir" cx="0.5" cy="0.6" r="0.55">
    <stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{iris}"/></radialGradient></defs>
  <ellipse cx="21" cy="23" rx="19" ry="21" fill="url(#ir)"/>
  <ellipse cx="21" cy="24" rx="10" ry="11" fill="#22140f"/>{mark}
  <ellipse cx="14" cy="14" rx="6" ry="7" fill="#ffffff"/>
  <circle cx="28" cy="32" r="3" fill="#ffffff" opacity="0.85"/>''')


def ramp(ident, dark="#202020", light="#ffffff", vertical=True):
    """A grey ramp: the painting activity takes each pixel's colour from its red channel."""
    end = 'x2="0" y2="1"' if vertical else 'x2="1" y2="0"'
    return (f'<defs><linearGradient id="{ident}" x1="0" y1="0" {end}><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient></defs>')


def brow(style):
    d, width = {"arched": ("M6 14 C 18 0 34 0 48 10", 7), "soft": ("M6 12 C 18 6 36 6 48 10", 6),
                "bold": ("M6 13 C 16 3 38 3 48 9", 10)}[style]
    return (54, 18, ramp("b", vertical=False) + f'<path d="{d}" fill="none" stroke="url(#b)" stroke-width="{width}" '
                                                f'stroke-linecap="round"/>')


def lips(style):
    top_d = "M3 3 C 12 9 18 5 24 8 C 30 5 36 9 45 3 C 36 13 12 13 3 3 Z"
    bottom_d = "M6 2 C 14 7 30 7 38 2 C 33 14 11 14 6 2 Z"
    extra = {"gloss": '<ellipse cx="22" cy="7" rx="8" ry="2" fill="#ffffff"/>',
             "ombre": "", "hearts": heart(16, 2, 12, "#ffffff"), "stars": star(14, 8, 5, "#ffffff") + star(30, 8, 5, "#ffffff")}[style]
    dark = {"gloss": "#404040", "ombre": "#000000", "hearts": "#303030", "stars": "#383838"}[style]
    return ((48, 14, ramp("t", dark) + f'<path d="{top_d}" fill="url(#t)"/>'),
            (44, 16, ramp("t", "#ffffff", dark) + f'<path d="{bottom_d}" fill="url(#t)"/>' + extra))


def tinted(piece, colour):
    """A pattern's icon: its grey ramps shown in one colour."""
    w, h, body = piece
    return (w, h, body.replace("url(#b)", colour).replace("url(#t)", colour))


def makeup_items():
    """id: (category, paired key, {slot: (attachment, (w, h, body))}, icon (w, h, body))."""
    items = {}
    for name, look in ((NAMES.get(look, look), p) for look, p in ((look, parts(c)) for look, c in LOOKS)):
        # Her own lashes and base line: what the erasers bring back, never listed in a menu.
        items[name + "_lash"] = ("Base", "", {"Left": ("", look["eyelash_left"]), "Right": ("", look["eyelash_right"])},
                                 look["eyelash_right"])
        items[name + "_eyeliner_base"] = ("Base", "", {"Left": ("", look["eyeliner_left_base"]),
                                                           "Right": ("", look["eyeliner_right_base"])},
                                          look["eyeliner_right_base"])
    for style in ("flutter", "bold", "wispy", "doll", "cat", "frost"):
        part = lashes(style)
        items["lashes_" + style] = ("Eyelashes", "", {"Left": ("", (part[0], part[1], mirrored(part[0], part[2]))),
                                                      "Right": ("", part)}, part)
    for style, colour in (("classic", "#2a1a16"), ("wing", "#3a2a6e"), ("sparkle", "#1f6fa8"), ("pink", "#e0508a"),
                          ("gold", "#c8902a"), ("holly", "#1f7a3e")):
        part = liner(style, colour)
        items["liner_" + style] = ("Eyeliner", "morvella_eyeliner_base", {
            "Left": ("", (part[0], part[1], mirrored(part[0], part[2]))), "Right": ("", part)}, part)
    for ident, colour, gradient in (("shadow_rose", "#ff7aa8", "Pink"), ("shadow_sky", "#6fb8ff", "Blue"),
                                    ("shadow_mint", "#4fd1b0", "Teal"), ("shadow_gold", "#f2c14e", "Yellow"),
                                    ("shadow_lilac", "#b58cf0", "Purple"), ("shadow_peach", "#ffa46b", "Orange"),
                                    ("shadow_berry", "#e0407a", "Magenta"), ("shadow_holly", "#3fb56a", "Green")):
        part = shadow(colour)
        items[ident] = ("EyeShadow", gradient, {"Left": ("", part), "Right": ("", part)}, part)
    for style in ("arched", "soft", "bold"):
        part = brow(style)
        items["brows_" + style] = ("Eyebrows", "", {"Left": ("", (part[0], part[1], mirrored(part[0], part[2]))),
                                                    "Right": ("", part)}, tinted(part, "#6b4226"))
    for style in ("gloss", "ombre", "hearts", "stars"):
        top, bottom = lips(style)
        items["lips_" + style] = ("Lipstick", "", {"Top": ("", top), "Bottom": ("", bottom)},
                                  tinted((48, 32, top[2] + f'<g transform="translate(2 12)">{bottom[2]}</g>'), "#e0507a"))
    for ident, iris, light, mark in (("lens_violet", "#6a3fb0", "#c9a4ff", ""), ("lens_emerald", "#1f8a5a", "#7fe0a8", ""),
                                     ("lens_star", "#2f5fb0", "#8fc0ff", star(21, 24, 9, "#ffe27a")),
                                     ("lens_heart", "#c23a7a", "#ff9ec4", heart(13, 16, 16, "#ffffff")),
                                     ("lens_amber", "#b86a1a", "#ffd08a", ""),
                                     ("lens_snow", "#5a9ad8", "#e4f4ff", star(21, 24, 9, "#ffffff"))):
        part = lens(iris, light, mark)
        items[ident] = ("Contacts", "", {"Left": ("iris_left", part), "Right": ("iris_right", part)}, part)
    return items


# The winter items rank with the "xmas" promotion while it runs.
XMAS_ITEMS = {"lashes_frost", "liner_holly", "shadow_holly", "lips_stars", "lens_snow", "sticker_snowflake", "sticker_candy",
              "sticker_gift"}


def theme_of(ident):
    return "xmas" if ident in XMAS_ITEMS else ""


# ---- the make-up layer's patterns ---------------------------------------------------------------
def patterns(name, palette):
    """Pattern path (without ".bytes") -> (w, h, body): the customer's own lips, brows and lids
    drawn in a grey ramp, for the regions filled in the customer's default gradients."""
    look = parts(palette)
    out = {}
    for part, path, colour in (("lip_top", "CharacterTextures/%s/lip_top" % name, "lip"),
                               ("lip_bottom", "CharacterTextures/%s/lip_bottom" % name, "lip"),
                               ("eyebrow_left", "CharacterTextures/%s/eyebrow_left" % name, "brow"),
                               ("eyebrow_right", "CharacterTextures/%s/eyebrow_right" % name, "brow"),
                               ("eyelid_left", "CharacterTextures/makeup/eyelid/eyelid_%s_left" % name, "skin_light"),
                               ("eyelid_right", "CharacterTextures/makeup/eyelid/eyelid_%s_right" % name, "skin_light")):
        w, h, body = look[part]
        grey = body.replace(palette[colour], "url(#pat)").replace(palette.get(colour + "_shade", "#none"), "#404040")
        out[path] = (w, h, ramp("pat", "#303030") + grey)
    return out


# ---- nails --------------------------------------------------------------------------------------
# Tips are the whole pattern under the paint (a new tip wipes the paint): opaque, in the nail's frame.
def _tip(base, top):
    return f'<rect width="36" height="48" fill="{base}"/>' + top


TIPS = {"plain": '<rect width="36" height="48" fill="#ffffff"/>',
        "french": _tip("#ffd9e4", '<path d="M0 0 L 36 0 L 36 14 C 24 18 12 18 0 14 Z" fill="#ffffff"/>'),
        "glitter": _tip("#dccbff", "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{c}"/>'
                                           for (x, y), c in zip(((10, 12), (22, 8), (28, 20), (14, 26), (24, 32), (10, 38), (26, 42),
                                                                 (18, 17), (6, 22), (30, 34)), ("#ffffff", "#ffe27a") * 5))),
        "stripes": _tip("#bdeedd", "".join(f'<rect x="0" y="{y}" width="36" height="5" fill="#ffffff"/>' for y in (10, 22, 34))),
        "hearts": _tip("#ffd0df", heart(4, 12, 16, "#ff5a8a") + heart(17, 26, 15, "#ff5a8a") + heart(6, 36, 11, "#ff5a8a")),
        "dots": _tip("#cfe6ff", "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#ffffff"/>'
                                        for x, y in ((10, 12), (24, 18), (12, 28), (26, 34), (14, 42))))}
SHAPES = {"round": "nail_round_large_outline", "oval": "nail_oval_large_outline", "almond": "nail_almond_large_outline",
          "square": "nail_square_large_outline", "coffin": "M10 5 L 26 5 L 32 22 L 32 44 L 4 44 L 4 22 Z",
          "stiletto": "M18 1 C 25 12 32 24 32 32 L 32 44 L 4 44 L 4 32 C 4 24 11 12 18 1 Z"}
# The first tip is the bare nail a new hand wears.
BASE_TIP = "plain"


def shaded_shape(outline):
    """A nail shape's shading map: the red channel at 0.5 keeps the colour, above lightens, below darkens."""
    return (f'<defs><clipPath id="n"><path d="{outline}"/></clipPath></defs>'
            f'<path d="{outline}" fill="#808080"/>'
            f'<g clip-path="url(#n)"><rect x="6" y="0" width="6" height="48" rx="3" fill="#c8c8c8"/>'
            f'<rect x="14" y="0" width="2" height="48" fill="#a0a0a0"/>'
            f'<path d="{outline}" fill="none" stroke="#5c5c5c" stroke-width="3"/></g>')


def nail_items():
    """Tips first (a new hand wears the first tip and the first shape)."""
    items = {}
    for tip, body in TIPS.items():
        items["pattern_base" if tip == BASE_TIP else "tip_" + tip] = ("Nail_Tips", tip, (NAIL_W, NAIL_H, body))
    for shape, region in SHAPES.items():
        outline = NAIL_SHAPES.get(region, region)
        items["shape_" + shape] = ("Nail_Shape", shape, (NAIL_W, NAIL_H, shaded_shape(outline)))
    return items


def sprites():
    """Face stickers, nail stickers, nail accessories and rings: id -> (w, h, body)."""
    face = {"sticker_heart": (48, 48, heart(4, 6, 40, "#ff5a8a")),
            "sticker_star": (48, 48, star(24, 26, 20, "#ffd35c")),
            "sticker_flower": (48, 48, "".join(f'<ellipse cx="24" cy="12" rx="8" ry="11" transform="rotate({a} 24 24)" '
                                               f'fill="#ff9ec4"/>' for a in range(0, 360, 72)) +
                               '<circle cx="24" cy="24" r="7" fill="#ffe27a"/>'),
            "sticker_rainbow": (56, 34, "".join(f'<path d="M{6 + 6 * i} 32 A {22 - 6 * i} {22 - 6 * i} 0 0 1 {50 - 6 * i} 32" '
                                                f'fill="none" stroke="{c}" stroke-width="6"/>'
                                                for i, c in enumerate(("#ff6f6f", "#ffd35c", "#5ad19a", "#6fb8ff")))),
            "sticker_butterfly": (52, 44, '<ellipse cx="15" cy="16" rx="13" ry="12" fill="#b59cf0"/>'
                                          '<ellipse cx="37" cy="16" rx="13" ry="12" fill="#b59cf0"/>'
                                          '<ellipse cx="17" cy="32" rx="9" ry="9" fill="#ff9ec4"/>'
                                          '<ellipse cx="35" cy="32" rx="9" ry="9" fill="#ff9ec4"/>'
                                          '<rect x="24" y="8" width="4" height="32" rx="2" fill="#5a3a4a"/>'),
            "sticker_sparkle": (48, 48, '<path d="M24 2 L 29 19 L 46 24 L 29 29 L 24 46 L 19 29 L 2 24 L 19 19 Z" '
                                        'fill="#fff2a8" stroke="#f2c14e" stroke-width="2"/>'),
            "sticker_moon": (48, 48, '<path d="M30 4 A 20 20 0 1 0 44 34 A 16 16 0 1 1 30 4 Z" fill="#ffe27a" stroke="#f2b84e" '
                                     'stroke-width="2"/><circle cx="20" cy="30" r="2.5" fill="#f2b84e"/>'),
            "sticker_cloud": (56, 36, '<path d="M12 32 A 10 10 0 0 1 12 12 A 13 13 0 0 1 36 8 A 11 11 0 0 1 46 32 Z" '
                                      'fill="#ffffff" stroke="#9fcdf5" stroke-width="3"/><circle cx="22" cy="22" r="2" '
                                      'fill="#5a7fa8"/><circle cx="34" cy="22" r="2" fill="#5a7fa8"/>'),
            "sticker_crown": (52, 40, '<path d="M4 36 L 6 10 L 16 22 L 26 4 L 36 22 L 46 10 L 48 36 Z" fill="#ffd35c" '
                                      'stroke="#d9a62b" stroke-width="3" stroke-linejoin="round"/><circle cx="26" cy="28" r="4" '
                                      'fill="#ff5a8a"/><circle cx="14" cy="30" r="3" fill="#6fb8ff"/>'
                                      '<circle cx="38" cy="30" r="3" fill="#6fb8ff"/>'),
            "sticker_gem": (48, 44, '<path d="M10 4 L 38 4 L 46 16 L 24 42 L 2 16 Z" fill="#8fe0ff" stroke="#3a9fd0" '
                                    'stroke-width="3" stroke-linejoin="round"/><path d="M2 16 L 46 16 M16 4 L 12 16 L 24 42 '
                                    'M32 4 L 36 16 L 24 42" stroke="#3a9fd0" stroke-width="2" fill="none"/>'),
            "sticker_cherry": (48, 48, '<path d="M16 34 C 18 20 26 10 36 4 M34 32 C 32 20 34 12 36 4" stroke="#3f8a3a" '
                                       'stroke-width="3" fill="none" stroke-linecap="round"/><circle cx="15" cy="36" r="9" '
                                       'fill="#e0303a"/><circle cx="34" cy="36" r="9" fill="#e0303a"/>'
                                       '<circle cx="12" cy="33" r="2.5" fill="#ffffff"/><circle cx="31" cy="33" r="2.5" '
                                       'fill="#ffffff"/>'),
            "sticker_note": (40, 48, '<path d="M14 38 L 14 6 L 36 2 L 36 32" stroke="#8f74d2" stroke-width="5" fill="none" '
                                     'stroke-linejoin="round"/><ellipse cx="9" cy="38" rx="8" ry="6" fill="#b59cf0"/>'
                                     '<ellipse cx="31" cy="33" rx="8" ry="6" fill="#b59cf0"/>'),
            "sticker_bow": (52, 32, '<path d="M26 16 L 6 4 C 0 3 0 29 6 28 Z M26 16 L 46 4 C 52 3 52 29 46 28 Z" fill="#ff7ab0" '
                                    'stroke="#d94d86" stroke-width="3" stroke-linejoin="round"/><circle cx="26" cy="16" r="6" '
                                    'fill="#ff9ec4" stroke="#d94d86" stroke-width="3"/>'),
            "sticker_snowflake": (48, 48, "".join(f'<path d="M24 4 L 24 44 M24 10 L 18 4 M24 10 L 30 4 M24 38 L 18 44 M24 38 '
                                                  f'L 30 44" stroke="#6fb8ff" stroke-width="4" stroke-linecap="round" '
                                                  f'transform="rotate({a} 24 24)"/>' for a in (0, 60, 120))),
            "sticker_candy": (40, 52, '<path d="M26 50 L 26 16 A 10 10 0 0 0 6 16" stroke="#ffffff" stroke-width="9" '
                                      'fill="none" stroke-linecap="round"/><path d="M26 50 L 26 16 A 10 10 0 0 0 6 16" '
                                      'stroke="#e0303a" stroke-width="9" fill="none" stroke-dasharray="6 6"/>'),
            "sticker_gift": (48, 48, '<rect x="6" y="18" width="36" height="26" rx="4" fill="#5ad19a" stroke="#2f9a68" '
                                     'stroke-width="3"/><rect x="4" y="12" width="40" height="10" rx="3" fill="#7fe0b0" '
                                     'stroke="#2f9a68" stroke-width="3"/><rect x="21" y="12" width="6" height="32" '
                                     'fill="#ff5a8a"/><path d="M24 12 C 14 2 8 10 24 12 C 40 10 34 2 24 12" fill="#ff9ec4" '
                                     'stroke="#d94d86" stroke-width="2"/>')}
    nail_stickers = {"nail_sticker_" + k[len("sticker_"):]: v for k, v in face.items()
                     if k in ("sticker_heart", "sticker_star", "sticker_flower", "sticker_rainbow", "sticker_butterfly",
                              "sticker_sparkle")}
    nail_stickers.update({
        "nail_sticker_moon": (44, 44, '<path d="M30 4 A 19 19 0 1 0 40 32 A 15 15 0 1 1 30 4 Z" fill="#ffe27a" stroke="#e0b23c" '
                                      'stroke-width="2"/>'),
        "nail_sticker_cherry": (44, 48, '<path d="M14 30 C 16 18 22 8 30 4 M30 30 C 30 18 30 10 30 4" stroke="#3f9a5a" '
                                        'stroke-width="3" fill="none"/><circle cx="14" cy="34" r="10" fill="#ff4f6d"/>'
                                        '<circle cx="31" cy="35" r="10" fill="#e8364f"/><circle cx="10" cy="30" r="3" '
                                        'fill="#ffffff" opacity="0.8"/>'),
        "nail_sticker_smile": (44, 44, '<circle cx="22" cy="22" r="19" fill="#ffd35c" stroke="#e0a93c" stroke-width="2"/>'
                                       '<circle cx="15" cy="17" r="3" fill="#5a3a4a"/><circle cx="29" cy="17" r="3" '
                                       'fill="#5a3a4a"/><path d="M12 26 C 16 34 28 34 32 26" stroke="#5a3a4a" stroke-width="3" '
                                       'fill="none" stroke-linecap="round"/>'),
        "nail_sticker_cloud": (52, 34, '<path d="M12 30 C 2 30 2 16 12 16 C 12 6 26 4 30 12 C 38 6 50 12 46 22 C 52 26 48 32 '
                                       '42 30 Z" fill="#ffffff" stroke="#9cc8f0" stroke-width="2"/>'),
        "nail_sticker_snowflake": (48, 48, "".join(f'<path d="M24 4 L 24 44 M24 12 L 18 6 M24 12 L 30 6 M24 36 L 18 42 M24 36 '
                                                   f'L 30 42" stroke="#7ec8f2" stroke-width="3.5" stroke-linecap="round" '
                                                   f'transform="rotate({a} 24 24)"/>' for a in (0, 60, 120))),
        "nail_sticker_candy": (40, 48, '<path d="M14 46 L 14 18 C 14 6 32 6 32 16" stroke="#ffffff" stroke-width="8" '
                                       'fill="none" stroke-linecap="round"/><path d="M14 46 L 14 18 C 14 6 32 6 32 16" '
                                       'stroke="#ef3b4f" stroke-width="8" fill="none" stroke-linecap="round" '
                                       'stroke-dasharray="5 5"/>')})
    accessories = {"nail_gem_pink": (32, 32, '<path d="M16 2 L 30 12 L 16 30 L 2 12 Z" fill="#ff7ab0" stroke="#d94d86" '
                                              'stroke-width="2"/><path d="M16 2 L 10 12 L 16 30 M16 2 L 22 12 L 16 30 M2 12 '
                                              'L 30 12" stroke="#ffd0e4" stroke-width="1.5" fill="none"/>'),
                   "nail_gem_blue": (32, 32, '<circle cx="16" cy="16" r="13" fill="#6fb8ff" stroke="#3a7fd0" stroke-width="2"/>'
                                              '<circle cx="11" cy="11" r="4" fill="#ffffff" opacity="0.8"/>'),
                   "nail_bow": (40, 28, '<path d="M20 14 L 4 4 C 0 3 0 25 4 24 Z M20 14 L 36 4 C 40 3 40 25 36 24 Z" '
                                        'fill="#ff9ec4" stroke="#d9668f" stroke-width="2"/><circle cx="20" cy="14" r="5" '
                                        'fill="#ff9ec4" stroke="#d9668f" stroke-width="2"/>'),
                   "nail_pearl": (28, 28, '<circle cx="14" cy="14" r="11" fill="#fffaf0" stroke="#d9cdb8" stroke-width="2"/>'
                                          '<circle cx="10" cy="10" r="3" fill="#ffffff"/>'),
                   "nail_gem_green": (32, 32, '<path d="M9 3 L 23 3 L 30 16 L 23 29 L 9 29 L 2 16 Z" fill="#5ad19a" '
                                               'stroke="#2f9a68" stroke-width="2"/><path d="M9 9 L 14 9" stroke="#ffffff" '
                                               'stroke-width="3" stroke-linecap="round"/>'),
                   "nail_stud_gold": (28, 28, '<circle cx="14" cy="14" r="11" fill="#ffd35c" stroke="#d9a62b" stroke-width="2"/>'
                                              '<circle cx="14" cy="14" r="5" fill="#ffe9a3"/>'),
                   "nail_crystal": (32, 32, '<path d="M16 2 L 28 16 L 16 30 L 4 16 Z" fill="#e8f6ff" stroke="#8fc4ea" '
                                            'stroke-width="2"/><path d="M16 2 L 16 30 M4 16 L 28 16" stroke="#bfe2fa" '
                                            'stroke-width="1.5"/>'),
                   "nail_charm_heart": (34, 32, heart(3, 3, 28, "#c070f0"))}
    rings = {}
    for ident, gem, edge in (("ring_heart", "#ff5a8a", "#c23a66"), ("ring_star", "#ffd35c", "#d9a62b"),
                             ("ring_gem", "#6fb8ff", "#3a7fd0"), ("ring_flower", "#b59cf0", "#8f74d2"),
                             ("ring_mint", "#5ad19a", "#2f9a68"), ("ring_pearl", "#fffaf0", "#cdbfa8"),
                             ("ring_ruby", "#e8364f", "#a81f33"), ("ring_sun", "#ff9a4a", "#d96a1f")):
        rings[ident] = (54, 30, f'<rect x="3" y="12" width="48" height="12" rx="6" fill="#ffd35c" stroke="#d9a62b" '
                                f'stroke-width="3"/><circle cx="27" cy="14" r="10" fill="{gem}" stroke="{edge}" '
                                f'stroke-width="3"/><circle cx="24" cy="10" r="3" fill="#ffffff"/>')
    rings.update(xmas_rings())
    return face, nail_stickers, accessories, rings


def xmas_rings():
    """The Christmas event's rings (holly, snowflake, present): id -> (w, h, body), the frame of the others."""
    def band(fill, edge):
        return f'<rect x="3" y="12" width="48" height="12" rx="6" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
    leaf = ('<path d="M0 0 C 4 -5 10 -6 15 -4 C 13 -1 14 2 11 4 C 7 6 3 4 0 0 Z" fill="#3cae5c" stroke="#23803f" '
            'stroke-width="2" stroke-linejoin="round"/>')
    holly = (band("#ffd35c", "#d9a62b") + f'<g transform="translate(27 13) rotate(-160) scale(1.5)">{leaf}</g>'
             f'<g transform="translate(27 13) rotate(-20) scale(1.5)">{leaf}</g>'
             + "".join(f'<circle cx="{x}" cy="{y}" r="4.6" fill="#e8364f" stroke="#a81f33" stroke-width="2"/>'
                       f'<circle cx="{x - 1.5}" cy="{y - 1.5}" r="1.4" fill="#ffffff"/>' for x, y in ((23, 11), (31, 11), (27, 5))))
    arms = "".join(f'<g transform="rotate({a})"><path d="M0 0 L 0 -10 M0 -6 L -3 -9 M0 -6 L 3 -9" stroke="#3a7fd0" '
                   f'stroke-width="2.4" stroke-linecap="round"/></g>' for a in range(0, 360, 60))
    snow = (band("#e6ebf2", "#9aa8ba") + '<circle cx="27" cy="14" r="12" fill="#e8f6ff" stroke="#8fc4ea" stroke-width="2.5"/>'
            f'<g transform="translate(27 14)">{arms}<circle r="2.6" fill="#ffffff" stroke="#3a7fd0" stroke-width="1.5"/></g>')
    gift = (band("#ffd35c", "#d9a62b") + '<rect x="17" y="6" width="20" height="16" rx="3" fill="#e8364f" stroke="#a81f33" '
            'stroke-width="2.5"/><rect x="25" y="6" width="4" height="16" fill="#ffd35c"/>'
            '<rect x="17" y="12" width="20" height="4" fill="#ffd35c"/>'
            '<path d="M27 6 C 21 -1 17 3 22 6 Z M27 6 C 33 -1 37 3 32 6 Z" fill="#ffd35c" stroke="#d9a62b" stroke-width="2"/>'
            '<circle cx="21" cy="10" r="1.6" fill="#ffffff" opacity="0.8"/>')
    return {"xmas_ring_1": (54, 30, holly), "xmas_ring_2": (54, 30, snow), "xmas_ring_3": (54, 30, gift)}


def main():
    images = []

    def image(folder, key, piece):
        path = "%s/%s.svg" % (folder, key.replace("/", "_"))
        write(path, svg(*piece))
        images.append((key, path))

    bank = {}
    for ident, (category, paired, slots, icon_piece) in makeup_items().items():
        entry_slots = {}
        for key, (attachment, piece) in slots.items():
            image_key = "MakeUp/Items/%s_%s" % (ident, key.lower())
            image("content/MakeUp/Items", image_key, piece)
            entry_slots[key] = {"Attachment": attachment, "Image": image_key}
        bank[ident] = {"Category": category, "IconKey": "icon_" + ident, "PairedKey": paired, "ThemeKey": theme_of(ident),
                       "Slots": entry_slots}
        write("content/UIAtlas/MakeUpIcons/icon_%s.svg" % ident, icon(icon_piece[2], icon_piece[0], icon_piece[1]))
    write("content/MakeUp/MakeUpBank.json", json.dumps(bank, indent=1) + "\n")

    for look, palette in LOOKS:
        for key, piece in patterns(NAMES.get(look, look), palette).items():
            image("content/MakeUp/Patterns", key, piece)

    nails = {}
    for ident, (category, base, piece) in nail_items().items():
        folder = "tips" if category == "Nail_Tips" else "shape"
        image("content/Nails/Items", "CharacterTextures/nails/%s/%s" % (folder, base), piece)
        nails[ident] = {"Image": base, "Category": category, "IconKey": "icon_" + ident, "PairedKey": ""}
        outline = NAIL_SHAPES["nail_oval_large_outline"] if category == "Nail_Tips" else \
            NAIL_SHAPES.get(SHAPES[base], SHAPES[base])
        fill = piece[2] if category == "Nail_Tips" else '<rect width="36" height="48" fill="#ff9ec4"/>'
        card = (f'<defs><clipPath id="c"><path d="{outline}"/></clipPath></defs><g clip-path="url(#c)">{fill}</g>'
                f'<path d="{outline}" fill="none" stroke="#d9668f" stroke-width="2"/>')
        write("content/UIAtlas/NailIcons/icon_%s.svg" % ident, icon(card, NAIL_W, NAIL_H))
    write("content/Nails/NailsBank.json", json.dumps(nails, indent=1) + "\n")

    face, nail_stickers, accessories, rings = sprites()
    for ident, piece in face.items():
        write("content/UIAtlas/MakeUpStickers/%s.svg" % ident, svg(*piece))
    # Stickers drawn at a quarter of their frame: a sticker sits on a nail 36 wide, a ring
    # round a finger; the atlas rasterises them finely (content/UIAtlas/NailAccessories/atlas.zoom).
    for pieces, shrink in ((nail_stickers, 4), (accessories, 4), (rings, 1)):
        for ident, (w, h, body) in pieces.items():
            write("content/UIAtlas/NailAccessories/%s.svg" % ident,
                  '<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %d %d">\n%s\n</svg>\n'
                  % (w / shrink, h / shrink, w, h, body))
    write("content/MakeUp/MakeUpStickerBank.json", json.dumps([{"Id": i, "ThemeKey": theme_of(i)} for i in face]) + "\n")
    themes = {"nail_sticker_snowflake": "xmas", "nail_sticker_candy": "xmas"}
    write("content/Nails/NailsStickerBank.json",
          json.dumps([{"Id": i, "ThemeKey": themes.get(i, "")} for i in nail_stickers]) + "\n")
    write("content/Nails/NailsAccessoryBank.json", json.dumps([{"Id": i, "ThemeKey": ""} for i in accessories]) + "\n")
    write("content/Nails/HandRingBank.json", json.dumps(list(rings)) + "\n")
    # The event reward screen shows each Christmas ring on a card of its own atlas.
    for ident, (w, h, body) in xmas_rings().items():
        write("content/UIAtlas/GUINails/%s.svg" % ident, icon(body, w, h, "#f2fbf4", "#8fd0a0"))

    lines = ["# Written by tools/characterart/compose_beauty.py: image key, then the SVG it is rasterised from."]
    lines += ["set(BEAUTY_IMAGES"] + ["  %s %s" % pair for pair in images] + [")"]
    write("tools/characterart/BeautyImages.cmake", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
