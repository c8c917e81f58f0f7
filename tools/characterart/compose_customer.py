#!/usr/bin/env python3
"""Composes the customer rig: writes the SVG parts of one look into
content/Skeletons/Character/art/ and the skeleton into content/Skeletons/Character/Character.json.

Every part is drawn at 100 pixels per skeleton unit, so the packed region is its natural size.
A look is a palette; the rig (bones, slots, animations) is the same for every customer.
Run from the repository root: python3 tools/characterart/compose_customer.py
"""
import json
import math
import os

from shapes import HAIR_STYLES, head_path

PX = 100  # pixels per skeleton unit

# The first look is the rig's default skin; every other look is a skin of its own name whose
# regions carry the look's name as a prefix.
MORVELLA = {"hair_style": "straight",
    "skin": "#c98b62", "skin_shade": "#a86c47", "skin_light": "#e0a67c",
    "hair": "#4a2c22", "hair_shade": "#2f1a14", "hair_light": "#7a4a35",
    "iris": "#6b3f22", "iris_light": "#a8703e",
    "lip": "#d46a6a", "lip_shade": "#b04f56",
    "brow": "#3a221a", "blush": "#ff8f8f",
    "top": "#ff9e7a", "top_shade": "#e07a5a", "top_trim": "#fff3e6",
    "bottom": "#4fb3a9", "bottom_shade": "#37918a",
    "shoe": "#f7c948", "shoe_shade": "#d9a62b",
    "bow": "#ff6f91", "bow_shade": "#d94d73",
    "lid_shadow": "#f2a3b5",
}

SYLPHINE = {"hair_style": "coily",
    "skin": "#7a4a32", "skin_shade": "#5a3322", "skin_light": "#94603f",
    "hair": "#2a1c1c", "hair_shade": "#140c0c", "hair_light": "#4a3434",
    "iris": "#3e2516", "iris_light": "#7a4f2c",
    "lip": "#b84a5e", "lip_shade": "#8a3444",
    "brow": "#1e1212", "blush": "#ff7a8a",
    "top": "#b59cf0", "top_shade": "#8f74d2", "top_trim": "#fff6c9",
    "bottom": "#ffcf5c", "bottom_shade": "#e0a93a",
    "shoe": "#ff7aa8", "shoe_shade": "#d9558a",
    "bow": "#5ad1c4", "bow_shade": "#34a99c",
    "lid_shadow": "#c9a4ff",
}

LUPETTA = {"hair_style": "straight", "freckles": True,
    "skin": "#f6d2bd", "skin_shade": "#d9a48a", "skin_light": "#fde6d8",
    "hair": "#d9692e", "hair_shade": "#a84a1c", "hair_light": "#f08a4a",
    "iris": "#3f7f5a", "iris_light": "#7cc08f",
    "lip": "#e5797f", "lip_shade": "#c25a64",
    "brow": "#a8501f", "blush": "#ff9c9c",
    "top": "#7cc6f2", "top_shade": "#4fa3d6", "top_trim": "#ffffff",
    "bottom": "#ff8fb0", "bottom_shade": "#e06a90",
    "shoe": "#a58cf0", "shoe_shade": "#7f68cc",
    "bow": "#ffd35c", "bow_shade": "#e0ae2b",
    "lid_shadow": "#ffc2a8",
}

CORALIND = {"hair_style": "wavy", "face": (214, 262, 0.5, 0.5), "accessory": "flower",
    "skin": "#e8bf94", "skin_shade": "#c49468", "skin_light": "#f5d7b4",
    "hair": "#e0b04a", "hair_shade": "#b0802a", "hair_light": "#f6d77e",
    "iris": "#3f6f9a", "iris_light": "#86b8e0",
    "lip": "#e07a86", "lip_shade": "#bf5a68",
    "brow": "#a8782e", "blush": "#ff9a8a",
    "top": "#5ec8b0", "top_shade": "#3aa590", "top_trim": "#fff4d6",
    "bottom": "#f7a35c", "bottom_shade": "#d9823a",
    "shoe": "#ff7a8a", "shoe_shade": "#d95668",
    "bow": "#ff8fb8", "bow_shade": "#d9668f",
    "lid_shadow": "#9fd8e8",
}

RAVINIA = {"hair_style": "bun", "face": (236, 244, 0.78, 0.72), "glasses": "#8a5a9e", "age_lines": True,
    "accessory": "flower",
    "skin": "#f2c9b0", "skin_shade": "#d19c82", "skin_light": "#fbe0cf",
    "hair": "#d6d8e2", "hair_shade": "#9a9eb2", "hair_light": "#f6f7fb",
    "iris": "#4f7fa8", "iris_light": "#9cc4e4",
    "lip": "#d9707e", "lip_shade": "#b55262",
    "brow": "#a6a2b0", "blush": "#ff9aa8",
    "top": "#c58fd8", "top_shade": "#a06cb8", "top_trim": "#fff0fa",
    "bottom": "#7a8fd8", "bottom_shade": "#5a6db8",
    "shoe": "#e07aa0", "shoe_shade": "#bb5a80",
    "bow": "#ffd35c", "bow_shade": "#e0ae2b",
    "lid_shadow": "#e0b4ec",
}

SEAMORA = {"hair_style": "curly", "face": (226, 256, 0.36, 0.36), "earrings": "#f2c14e",
    "skin": "#a8693f", "skin_shade": "#844c2a", "skin_light": "#bf8256",
    "hair": "#2b1d1a", "hair_shade": "#140c0a", "hair_light": "#5a3e36",
    "iris": "#5a6b2a", "iris_light": "#a0ae5a",
    "lip": "#c2505e", "lip_shade": "#963a48",
    "brow": "#22140f", "blush": "#ff8a7a",
    "top": "#ff8a5c", "top_shade": "#e0683a", "top_trim": "#ffe9a8",
    "bottom": "#3f9ad6", "bottom_shade": "#2a78b0",
    "shoe": "#ffd35c", "shoe_shade": "#d9aa30",
    "bow": "#5ad19a", "bow_shade": "#34a974",
    "lid_shadow": "#ffb48a",
}

UMBRINE = {"hair_style": "crop", "face": (244, 240, 0.7, 0.62), "earrings": "#f6f1e6", "age_lines": True,
    "accessory": "flower",
    "skin": "#5e3826", "skin_shade": "#3f2316", "skin_light": "#744832",
    "hair": "#4a4650", "hair_shade": "#2e2a32", "hair_light": "#c9c5ce",
    "iris": "#4a2a18", "iris_light": "#8a5a34",
    "lip": "#a8465a", "lip_shade": "#7e3042",
    "brow": "#5a5660", "blush": "#e0707a",
    "top": "#f2c94c", "top_shade": "#d0a52c", "top_trim": "#7a3fa0",
    "bottom": "#8a5ac8", "bottom_shade": "#6a3ea8",
    "shoe": "#3fb8a8", "shoe_shade": "#2a9486",
    "bow": "#c48ae8", "bow_shade": "#9a62c4",
    "lid_shadow": "#d7a0ff",
}

ZENOBE = {"hair_style": "bob", "face": (220, 256, 0.55, 0.45), "accessory": "star",
    "skin": "#f1d2ad", "skin_shade": "#cfa47c", "skin_light": "#fbe4c8",
    "hair": "#1f1a24", "hair_shade": "#0c0a10", "hair_light": "#4a4058",
    "iris": "#4a2e1e", "iris_light": "#8e6040",
    "lip": "#ec8a96", "lip_shade": "#c86a78",
    "brow": "#1f1a24", "blush": "#ffa0b0",
    "top": "#ff6f91", "top_shade": "#d94d73", "top_trim": "#ffffff",
    "bottom": "#2f4f8f", "bottom_shade": "#1f3a70",
    "shoe": "#ffffff", "shoe_shade": "#b9bfd6",
    "bow": "#ffd35c", "bow_shade": "#e0ae2b",
    "lid_shadow": "#ffb8d0",
}

LOOKS = [("default", MORVELLA), ("sylphine", SYLPHINE), ("lupetta", LUPETTA), ("coralind", CORALIND),
         ("ravinia", RAVINIA), ("seamora", SEAMORA), ("umbrine", UMBRINE), ("zenobe", ZENOBE)]


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


def parts(c):
    """Name -> (width px, height px, svg body). Outlines are a darker tone of the fill."""
    p = {}
    p["shadow"] = (260, 50, '<ellipse cx="130" cy="25" rx="124" ry="20" fill="#5a3a4a" opacity="0.18"/>')
    p["hair_back"] = (300, 330, f'''
  <defs><linearGradient id="hb" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{c['hair_light']}"/><stop offset="1" stop-color="{c['hair']}"/></linearGradient></defs>
  <path d="M150 8 C 60 8 20 70 22 150 C 24 200 10 240 18 290 C 24 318 60 322 80 300
           C 92 318 120 320 132 300 L 168 300 C 180 320 208 318 220 300 C 240 322 276 318 282 290
           C 290 240 276 200 278 150 C 280 70 240 8 150 8 Z"
        fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M60 120 C 50 180 56 240 48 286" fill="none" stroke="{c['hair_shade']}" stroke-width="4" stroke-linecap="round" opacity="0.45"/>
  <path d="M240 120 C 250 180 244 240 252 286" fill="none" stroke="{c['hair_shade']}" stroke-width="4" stroke-linecap="round" opacity="0.45"/>''')
    p["leg"] = (46, 172, f'''
  <rect x="5" y="3" width="36" height="166" rx="18" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4"/>''')
    p["shoe"] = (84, 46, f'''
  <path d="M10 38 C 4 38 4 22 14 16 C 24 8 40 4 54 8 C 70 12 80 22 80 32 C 80 40 74 42 66 42 L 16 42 C 12 42 10 40 10 38 Z"
        fill="{c['shoe']}" stroke="{c['shoe_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M18 30 L 74 30" stroke="{c['shoe_shade']}" stroke-width="3" opacity="0.6"/>
  <ellipse cx="38" cy="16" rx="12" ry="4" fill="#ffffff" opacity="0.5"/>''')
    p["neck"] = (44, 52, f'''
  <rect x="4" y="0" width="36" height="50" rx="10" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4"/>
  <rect x="8" y="0" width="28" height="14" fill="{c['skin_shade']}" opacity="0.35"/>''')
    p["body"] = (124, 150, f'''
  <path d="M32 4 L 92 4 C 112 8 120 24 118 48 L 110 146 L 14 146 L 6 48 C 4 24 12 8 32 4 Z"
        fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4" stroke-linejoin="round"/>''')
    p["top"] = (150, 126, f'''
  <path d="M40 6 C 56 18 94 18 110 6 C 132 12 144 26 144 48 L 130 120 L 20 120 L 6 48 C 6 26 18 12 40 6 Z"
        fill="{c['top']}" stroke="{c['top_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M40 6 C 56 28 94 28 110 6" fill="none" stroke="{c['top_trim']}" stroke-width="7" stroke-linecap="round"/>
  <circle cx="50" cy="66" r="7" fill="{c['top_trim']}"/><circle cx="100" cy="80" r="7" fill="{c['top_trim']}"/>
  <circle cx="74" cy="98" r="7" fill="{c['top_trim']}"/><circle cx="96" cy="48" r="5" fill="{c['top_trim']}"/>
  <circle cx="44" cy="100" r="5" fill="{c['top_trim']}"/>''')
    p["bottom"] = (196, 110, f'''
  <path d="M44 8 L 152 8 L 190 100 C 150 108 46 108 6 100 Z"
        fill="{c['bottom']}" stroke="{c['bottom_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M70 14 L 54 100 M98 14 L 98 104 M126 14 L 142 100" stroke="{c['bottom_shade']}" stroke-width="3" opacity="0.5"/>
  <rect x="42" y="4" width="112" height="14" rx="7" fill="{c['bottom_shade']}"/>''')
    p["arm"] = (40, 150, f'''
  <rect x="4" y="4" width="32" height="142" rx="16" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4"/>''')
    p["sleeve"] = (56, 62, f'''
  <path d="M10 12 C 10 2 46 2 46 12 L 52 56 C 40 60 16 60 4 56 Z"
        fill="{c['top']}" stroke="{c['top_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M6 54 C 18 58 38 58 50 54" stroke="{c['top_trim']}" stroke-width="5" fill="none" stroke-linecap="round"/>''')
    p["hand"] = (48, 52, f'''
  <path d="M10 8 C 10 2 38 2 38 8 L 42 30 C 44 46 34 50 24 50 C 12 50 4 44 6 30 Z"
        fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M38 22 C 46 24 46 34 40 36" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="3"/>''')
    p["ear"] = (34, 46, f'''
  <ellipse cx="17" cy="23" rx="13" ry="19" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4"/>
  <ellipse cx="17" cy="23" rx="6" ry="10" fill="{c['skin_shade']}" opacity="0.35"/>''')
    hw, hh, jaw, chin = c.get("face", (232, 252, 0.56, 0.545))
    p["head"] = (hw, hh, f'''
  <defs><radialGradient id="fc" cx="0.45" cy="0.4" r="0.7">
    <stop offset="0" stop-color="{c['skin_light']}"/><stop offset="1" stop-color="{c['skin']}"/></radialGradient></defs>
  <path d="{head_path(hw, hh, jaw, chin)}"
        fill="url(#fc)" stroke="{c['skin_shade']}" stroke-width="5"/>''')
    freckles = "".join('<circle cx="%d" cy="%d" r="2.2" fill="%s" opacity="0.7"/>' % (x, y, c["skin_shade"])
                       for x, y in ((12, 10), (22, 7), (32, 11), (17, 17), (28, 18))) if c.get("freckles") else ""
    # A smile crease under the eye for the older customers.
    lines = (f'<path d="M10 5 C 18 9 28 9 36 4" fill="none" stroke="{c["skin_shade"]}" stroke-width="2.5" '
             f'stroke-linecap="round" opacity="0.7"/>') if c.get("age_lines") else ""
    p["cheek"] = (44, 28, f'''
  <ellipse cx="22" cy="14" rx="20" ry="12" fill="{c['blush']}" opacity="0.45"/>{freckles}{lines}''')
    p["eyeshadow"] = (72, 36, f'''
  <defs><radialGradient id="es" cx="0.5" cy="0.9" r="0.6">
    <stop offset="0" stop-color="{c['lid_shadow']}" stop-opacity="0.7"/><stop offset="1" stop-color="{c['lid_shadow']}" stop-opacity="0"/></radialGradient></defs>
  <ellipse cx="36" cy="26" rx="34" ry="18" fill="url(#es)"/>''')
    p["eyelid"] = (64, 30, f'''
  <path d="M4 28 C 12 6 52 6 60 28 Z" fill="{c['skin_light']}" opacity="0.55"/>''')
    p["eye"] = (58, 64, f'''
  <ellipse cx="29" cy="32" rx="25" ry="28" fill="#ffffff" stroke="{c['skin_shade']}" stroke-width="3"/>''')
    p["iris"] = (42, 46, f'''
  <defs><radialGradient id="ir" cx="0.5" cy="0.6" r="0.55">
    <stop offset="0" stop-color="{c['iris_light']}"/><stop offset="1" stop-color="{c['iris']}"/></radialGradient></defs>
  <ellipse cx="21" cy="23" rx="19" ry="21" fill="url(#ir)"/>
  <ellipse cx="21" cy="24" rx="10" ry="11" fill="#22140f"/>
  <ellipse cx="14" cy="14" rx="6" ry="7" fill="#ffffff"/>
  <circle cx="28" cy="32" r="3" fill="#ffffff" opacity="0.85"/>''')
    p["eyeliner_base"] = (64, 20, f'''
  <path d="M5 16 C 14 2 50 2 59 16" fill="none" stroke="#3a2420" stroke-width="4" stroke-linecap="round"/>''')
    p["eyeliner"] = (68, 22, '''
  <path d="M6 18 C 14 4 50 4 60 16 L 66 10" fill="none" stroke="#3a2420" stroke-width="2" stroke-linecap="round" opacity="0"/>''')
    p["eyelash"] = (72, 30, f'''
  <path d="M8 26 C 16 10 52 8 62 20" fill="none" stroke="#2a1a16" stroke-width="5" stroke-linecap="round"/>
  <path d="M54 14 L 66 6 M60 19 L 70 14 M46 11 L 54 3" stroke="#2a1a16" stroke-width="4" stroke-linecap="round"/>''')
    p["eyebrow"] = (54, 18, f'''
  <path d="M6 13 C 16 3 38 3 48 9" fill="none" stroke="{c['brow']}" stroke-width="7" stroke-linecap="round"/>''')
    p["nose"] = (22, 14, f'''
  <path d="M4 4 C 8 12 14 12 18 4" fill="none" stroke="{c['skin_shade']}" stroke-width="4" stroke-linecap="round"/>''')
    p["mouth_open"] = (52, 34, f'''
  <path d="M4 4 C 14 6 38 6 48 4 C 46 22 36 31 26 31 C 16 31 6 22 4 4 Z" fill="#8a2f3c" stroke="{c['lip_shade']}" stroke-width="3" stroke-linejoin="round"/>
  <path d="M8 6 C 18 8 34 8 44 6 L 42 12 C 32 14 20 14 10 12 Z" fill="#ffffff"/>
  <ellipse cx="26" cy="25" rx="10" ry="5" fill="#ff8a9a"/>''')
    p["lip_top"] = (48, 14, f'''
  <path d="M3 3 C 12 9 18 5 24 8 C 30 5 36 9 45 3 C 36 13 12 13 3 3 Z" fill="{c['lip']}" stroke="{c['lip_shade']}" stroke-width="2" stroke-linejoin="round"/>''')
    p["lip_bottom"] = (44, 16, f'''
  <path d="M6 2 C 14 7 30 7 38 2 C 33 14 11 14 6 2 Z" fill="{c['lip']}" stroke="{c['lip_shade']}" stroke-width="2" stroke-linejoin="round"/>
  <ellipse cx="22" cy="8" rx="6" ry="2" fill="#ffffff" opacity="0.4"/>''')
    p["hair_front"] = (256, 134, f'''
  <defs><linearGradient id="hf" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{c['hair_light']}"/><stop offset="1" stop-color="{c['hair']}"/></linearGradient></defs>
  <path d="M128 6 C 54 6 8 44 10 104 C 12 124 22 130 30 118 C 38 96 52 80 70 72
           C 96 92 140 84 160 62 C 178 82 206 90 224 104 C 232 124 246 124 248 104
           C 250 44 202 6 128 6 Z"
        fill="url(#hf)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M80 26 C 100 16 130 14 150 20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.25"/>''')
    p["bow"] = ACCESSORIES[c.get("accessory", "bow")](c)
    # The closed lid a blink draws over the eye: skin over the whole eye, a lash line at its foot.
    p["lid"] = (62, 68, f'''
  <ellipse cx="31" cy="34" rx="27" ry="30" fill="{c['skin_light']}" stroke="{c['skin_shade']}" stroke-width="3" stroke-opacity="0.5"/>
  <path d="M8 40 C 18 56 44 56 54 40" fill="none" stroke="#2a1a16" stroke-width="4" stroke-linecap="round"/>
  <path d="M12 46 L 6 52 M50 46 L 56 52" stroke="#2a1a16" stroke-width="3" stroke-linecap="round"/>''')
    if c.get("glasses"):
        g = c["glasses"]
        p["glasses"] = (190, 92, f'''
  <circle cx="47" cy="46" r="40" fill="#ffffff" fill-opacity="0.14" stroke="{g}" stroke-width="6"/>
  <circle cx="143" cy="46" r="40" fill="#ffffff" fill-opacity="0.14" stroke="{g}" stroke-width="6"/>
  <path d="M84 40 C 90 32 100 32 106 40" fill="none" stroke="{g}" stroke-width="6" stroke-linecap="round"/>
  <path d="M26 26 C 32 18 42 14 50 14" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.6"/>''')
    if c.get("earrings"):
        e = c["earrings"]
        p["earring"] = (24, 34, f'''
  <path d="M12 2 L 12 10" stroke="{e}" stroke-width="3" stroke-linecap="round"/>
  <circle cx="12" cy="21" r="10" fill="{e}" stroke="#a07a3a" stroke-width="2.5"/>
  <circle cx="9" cy="18" r="3" fill="#ffffff" opacity="0.8"/>''')
    p.update(HAIR_STYLES[c["hair_style"]](c))
    for part, (size, on_foot) in CANVASES.items():
        p[part] = centred(p[part], size, on_foot)
    for part in EMPTY_PARTS:
        p.setdefault(part, EMPTY_PARTS[part])
    # Each side of the face's make-up regions is a region of its own, the left one mirrored.
    for part in SIDED_PARTS:
        w, h, body = p.pop(part)
        left, right = sided_name(part, "left"), sided_name(part, "right")
        p[left] = (w, h, f'<g transform="translate({w} 0) scale(-1 1)">{body}</g>')
        p[right] = (w, h, body)
    return p


SIDED_PARTS = ("eyeshadow", "eyelid", "eyeliner_base", "eyeliner", "eyelash", "eyebrow")


def sided_name(part, side):
    return "eyeliner_%s_base" % side if part == "eyeliner_base" else "%s_%s" % (part, side)


# Parts whose shape differs between looks share one canvas, the drawing centred in it (the head
# keeps its chin at the foot), so every look paints regions of one size.
CANVASES = {"head": ((248, 264), True), "hair_back": ((360, 390), False), "bow": ((72, 60), False)}
# Parts only garments paint, and parts a look may go without: drawn empty, so the slot has a
# region to paint.
EMPTY_PARTS = {"glasses": (190, 92, ""), "earring": (24, 34, ""), "necklace": (110, 60, ""),
               "leg_wear": (46, 172, ""), "dress_skirt": (240, 170, ""),
               # The scalp's stubble: the hair head paints it at run time (the customer's stubble
               # texture), so the rig's own art is clear.
               "stubble": (224, 128, "")}


def centred(part, size, on_foot):
    w, h, body = part
    cw, ch = size
    dy = ch - h if on_foot else (ch - h) / 2
    return (cw, ch, f'<g transform="translate({(cw - w) / 2:g} {dy:g})">{body}</g>')


def is_empty(part):
    return part[2] == ""


def bow(c):
    return (72, 48, f'''
  <path d="M36 24 L 8 6 C 2 4 2 44 8 42 Z M36 24 L 64 6 C 70 4 70 44 64 42 Z"
        fill="{c['bow']}" stroke="{c['bow_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <circle cx="36" cy="24" r="9" fill="{c['bow']}" stroke="{c['bow_shade']}" stroke-width="4"/>''')


def flower(c):
    petals = "".join(f'<ellipse cx="30" cy="15" rx="10" ry="14" transform="rotate({a} 30 30)" fill="{c["bow"]}" '
                     f'stroke="{c["bow_shade"]}" stroke-width="3"/>' for a in range(0, 360, 72))
    return (60, 60, f'''
  {petals}
  <circle cx="30" cy="30" r="9" fill="#ffe27a" stroke="#e0ae2b" stroke-width="3"/>''')


def star(c):
    points = " ".join("%.1f,%.1f" % (30 + r * math.sin(math.pi * i / 5), 31 - r * math.cos(math.pi * i / 5))
                      for i, r in ((i, 26 if i % 2 == 0 else 12) for i in range(10)))
    return (60, 60, f'''
  <polygon points="{points}" fill="{c['bow']}" stroke="{c['bow_shade']}" stroke-width="4" stroke-linejoin="round"/>
  <circle cx="24" cy="26" r="4" fill="#ffffff" opacity="0.6"/>''')


# The hair accessory's part, by kind. Every look wears one: a look without would show the
# default skin's.
ACCESSORIES = {"bow": bow, "flower": flower, "star": star}


def region(name, x, y, w_px, h_px, **extra):
    a = {"type": "region", "region": name, "x": x, "y": y, "width": w_px / PX, "height": h_px / PX}
    a.update(extra)
    return a


# The slots in draw order: (slot, bone, attachment, x, y, mirrored).
LAYOUT = [
    ("shadow", "shadow", "shadow", 0, 0, False),
    ("hair_back", "hair_root_back", "hair_back", 0, -0.1, False),
    ("leg_left", "leg_left", "leg", 0, -0.84, False),
    ("leg_right", "leg_right", "leg", 0, -0.84, True),
    ("leg_wear_left", "leg_left", "leg_wear", 0, -0.84, False),
    ("leg_wear_right", "leg_right", "leg_wear", 0, -0.84, True),
    ("shoe_left", "foot_left", "shoe", -0.1, 0.06, True),
    ("shoe_right", "foot_right", "shoe", 0.1, 0.06, False),
    ("neck", "neck", "neck", 0, 0.06, False),
    ("body", "torso", "body", 0, 0.72, False),
    ("bottom", "torso", "bottom", 0, 0.02, False),
    ("dress_skirt", "torso", "dress_skirt", 0, -0.3, False),
    ("top", "torso", "top", 0, 0.88, False),
    ("necklace", "torso", "necklace", 0, 1.22, False),
    ("arm_left", "arm_left", "arm", 0, -0.66, False),
    ("arm_right", "arm_right", "arm", 0, -0.66, True),
    ("sleeve_left", "arm_left", "sleeve", 0, -0.2, False),
    ("sleeve_right", "arm_right", "sleeve", 0, -0.2, True),
    ("hand_left", "hand_left", "hand", 0, -0.12, True),
    ("hand_right", "hand_right", "hand", 0, -0.12, False),
    ("ear_left", "head", "ear", -1.1, 0.95, False),
    ("ear_right", "head", "ear", 1.1, 0.95, True),
    ("head", "head", "head", 0, 1.14, False),
    # Over the scalp, under the face's parts and the hair: x -1.12..1.12, y 1.12..2.4.
    ("seamora/stubble", "head", "stubble", 0, 1.76, False),
    ("earring_left", "head", "earring", -1.08, 0.62, False),
    ("earring_right", "head", "earring", 1.08, 0.62, False),
    ("cheek_left", "head", "cheek", -0.72, 0.6, False),
    ("cheek_right", "head", "cheek", 0.72, 0.6, False),
    ("makeup/eyeshadow_left", "eye_left", "eyeshadow_left", 0, 0.26, False),
    ("makeup/eyeshadow_right", "eye_right", "eyeshadow_right", 0, 0.26, False),
    ("makeup/eyelid_left", "eye_left", "eyelid_left", 0, 0.3, False),
    ("makeup/eyelid_right", "eye_right", "eyelid_right", 0, 0.3, False),
    ("eye_left", "eye_left", "eye", 0, 0, False),
    ("eye_right", "eye_right", "eye", 0, 0, False),
    ("iris_left", "iris_left", "iris", 0, 0, False),
    ("iris_right", "iris_right", "iris", 0, 0, False),
    ("eyeliner_left_base", "eye_left", "eyeliner_left_base", 0, 0.2, False),
    ("eyeliner_right_base", "eye_right", "eyeliner_right_base", 0, 0.2, False),
    ("makeup/eyeliner_left", "eye_left", "eyeliner_left", -0.02, 0.22, False),
    ("makeup/eyeliner_right", "eye_right", "eyeliner_right", 0.02, 0.22, False),
    ("eyelash_left", "eye_left", "eyelash_left", -0.03, 0.24, False),
    ("eyelash_right", "eye_right", "eyelash_right", 0.03, 0.24, False),
    ("lid_left", "lid_left", None, 0, -0.32, True),
    ("lid_right", "lid_right", None, 0, -0.32, False),
    ("eyebrow_left", "eyebrow_left", "eyebrow_left", 0, 0, False),
    ("eyebrow_right", "eyebrow_right", "eyebrow_right", 0, 0, False),
    ("glasses", "head", "glasses", 0, 1.0, False),
    ("nose", "head", "nose", 0, 0.68, False),
    ("mouth", "mouth", None, 0, -0.1, False),
    ("lip_bottom", "mouth", "lip_bottom", 0, -0.05, False),
    ("lip_top", "mouth", "lip_top", 0, 0.04, False),
    ("hair_front", "hair_root_front", "hair_front", 0, 0.02, False),
    ("hair_accessory", "hair_accessory", "bow", 0, 0, False),
    # Never seen: they give the attachments only animations show a slot at rest, so that the
    # character pages have their regions and the bodies paint them.
    ("mouth_open_art", "mouth", "mouth_open", 0, -0.1, False),
    ("lid_art", "head", "lid", 0, 1.0, False),
]
UNSEEN_SLOTS = ("mouth_open_art", "lid_art")


def rig(name, looks):
    bones = [
        {"name": "root"},
        {"name": "shadow", "parent": "root", "y": 0.05},
        {"name": "hip", "parent": "root", "y": 1.95},
        {"name": "leg_left", "parent": "hip", "x": -0.3},
        {"name": "leg_right", "parent": "hip", "x": 0.3},
        {"name": "foot_left", "parent": "leg_left", "y": -1.72},
        {"name": "foot_right", "parent": "leg_right", "y": -1.72},
        {"name": "torso", "parent": "hip", "y": 0.05},
        {"name": "neck", "parent": "torso", "y": 1.42},
        {"name": "head", "parent": "neck", "y": 0.12},
        {"name": "hair_root_back", "parent": "head", "y": 1.3},
        {"name": "hair_root_front", "parent": "head", "y": 1.98},
        {"name": "hair_accessory", "parent": "hair_root_front", "x": 0.78, "y": 0.32, "rotation": -20},
        {"name": "eye_left", "parent": "head", "x": -0.46, "y": 1.0, "scaleX": 1.15, "scaleY": 1.15},
        {"name": "eye_right", "parent": "head", "x": 0.46, "y": 1.0, "scaleX": 1.15, "scaleY": 1.15},
        {"name": "iris_left", "parent": "eye_left", "y": -0.03},
        {"name": "iris_right", "parent": "eye_right", "y": -0.03},
        # The lids hang from the top of the eyes: scaling them up closes the eyes.
        {"name": "lid_left", "parent": "eye_left", "y": 0.32},
        {"name": "lid_right", "parent": "eye_right", "y": 0.32},
        {"name": "eyebrow_left", "parent": "head", "x": -0.46, "y": 1.5},
        {"name": "eyebrow_right", "parent": "head", "x": 0.46, "y": 1.5},
        {"name": "mouth", "parent": "head", "y": 0.38},
        {"name": "arm_left", "parent": "torso", "x": -0.6, "y": 1.26, "rotation": -8},
        {"name": "arm_right", "parent": "torso", "x": 0.6, "y": 1.26, "rotation": 8},
        {"name": "hand_left", "parent": "arm_left", "y": -1.38},
        {"name": "hand_right", "parent": "arm_right", "y": -1.38},
    ]
    slots = []
    for slot, bone, att, _, _, _ in LAYOUT:
        entry = {"name": slot, "bone": bone}
        if att and any(att in p for _, p in looks):
            entry["attachment"] = att
        if slot in UNSEEN_SLOTS:
            entry["color"] = [1, 1, 1, 0]
        slots.append(entry)
    skins = {}
    for look, p in looks:
        skin = {}
        for slot, _, att, x, y, mirrored in LAYOUT:
            name = att or HIDDEN[slot]
            if name not in p:
                continue
            w, h, _ = p[name]
            x, y = placement(p, name, x, y)
            extra = {"scaleX": -1} if mirrored else {}
            skin[slot] = {name: region(region_name(look, name), x, y, w, h, **extra)}
        skins[look] = skin
    return {"skeleton": {"name": name}, "bones": bones, "slots": slots,
            "skins": skins, "animations": animations()}


# Slots that start hidden, and the attachment an animation shows in them.
HIDDEN = {"mouth": "mouth_open", "lid_left": "lid", "lid_right": "lid"}


def placement(p, name, x, y):
    """The head stands on the neck whatever its canvas."""
    if name == "head":
        return x, p["head"][1] / 200 - 0.12
    return x, y


def region_name(look, part):
    return part if look == "default" else look + "_" + part


def ease():
    return [0.42, 0, 0.58, 1]


def keys(values, kind, loop_len):
    """values: list of (time, value or (x, y)); eased between keys."""
    out = []
    for t, v in values:
        k = {"time": t}
        if kind == "rotate":
            k["value"] = v
        else:
            k["x"], k["y"] = v
        if t < loop_len:
            k["curve"] = ease()
        out.append(k)
    return out


def closed_eyes(shown, closed, opening, hidden, length):
    """The lids come down over the eyes from shown to closed, stay until opening and are gone
    again at hidden; the lashes hide while the lids cover them. Answers (bones, slots)."""
    lid = [(0, (1, 0.15)), (shown, (1, 0.15)), (closed, (1, 1)), (opening, (1, 1)), (hidden, (1, 0.15)),
           (length, (1, 0.15))]
    bones = held({"lid_left": {"scale": lid}, "lid_right": {"scale": lid}}, length)
    covered, uncovered = (shown + closed) / 2, (opening + hidden) / 2
    slots = {}
    for side in ("left", "right"):
        slots["lid_" + side] = {"attachment": [{"time": 0, "name": None}, {"time": shown, "name": "lid"},
                                               {"time": hidden, "name": None}]}
        slots["eyelash_" + side] = {"attachment": [{"time": 0, "name": "eyelash_" + side},
                                                   {"time": covered, "name": None},
                                                   {"time": uncovered, "name": "eyelash_" + side}]}
    return bones, slots


def animations():
    idle_len, happy_len = 3.0, 1.6
    lid_bones, lid_slots = closed_eyes(2.2, 2.27, 2.29, 2.37, idle_len)
    idle = {"bones": {
        "torso": {"scale": keys([(0, (1, 1)), (1.5, (1.02, 1.015)), (3.0, (1, 1))], "scale", idle_len)},
        "head": {"rotate": keys([(0, 0), (1.5, 3), (3.0, 0)], "rotate", idle_len)},
        "hair_root_back": {"rotate": keys([(0, 0), (1.6, -1.5), (3.0, 0)], "rotate", idle_len)},
        "arm_left": {"rotate": keys([(0, 0), (1.5, -3), (3.0, 0)], "rotate", idle_len)},
        "arm_right": {"rotate": keys([(0, 0), (1.5, 3), (3.0, 0)], "rotate", idle_len)},
        **lid_bones,
    }, "slots": lid_slots, "duration": idle_len}
    happy = {"bones": {
        "hip": {"translate": keys([(0, (0, 0)), (0.25, (0, 0.28)), (0.5, (0, 0)), (0.75, (0, 0.2)),
                                   (1.0, (0, 0)), (happy_len, (0, 0))], "translate", happy_len)},
        "head": {"rotate": keys([(0, 0), (0.3, -6), (0.7, 6), (1.1, -3), (happy_len, 0)], "rotate", happy_len)},
        "arm_left": {"rotate": keys([(0, 0), (0.3, -150), (1.1, -150), (happy_len, 0)], "rotate", happy_len)},
        "arm_right": {"rotate": keys([(0, 0), (0.3, 150), (1.1, 150), (happy_len, 0)], "rotate", happy_len)},
        "eyebrow_left": {"translate": keys([(0, (0, 0)), (0.3, (0, 0.08)), (1.2, (0, 0.08)), (happy_len, (0, 0))], "translate", happy_len)},
        "eyebrow_right": {"translate": keys([(0, (0, 0)), (0.3, (0, 0.08)), (1.2, (0, 0.08)), (happy_len, (0, 0))], "translate", happy_len)},
    }, "slots": {
        "mouth": {"attachment": [{"time": 0, "name": None}, {"time": 0.15, "name": "mouth_open"},
                                 {"time": 1.3, "name": None}]},
        "lip_bottom": {"attachment": [{"time": 0, "name": "lip_bottom"}, {"time": 0.15, "name": None},
                                      {"time": 1.3, "name": "lip_bottom"}]},
    }, "duration": happy_len}
    return {"idle": idle, "happy": happy, "blink": blink_only(), "surprised": surprised(), "laugh": laugh(),
            "unhappy": unhappy(), "wave": wave(), "walk": walk(), "hairscene_entrance01": entrance(),
            "lobby_intro": lobby_intro(), "attract_hop": attract_hop(), "attract_look": attract_look(),
            "event_gen_bonus": bonus(), **signatures(), **make_up_poses(),
            # Her joy at what the tools do, in four moods; her feet stay put, as the make-up films
            # her face close up.
            "hairscene_success01": admire(), "hairscene_success02": laugh(), "hairscene_success03": giggle(),
            "hairscene_success04": delight(), "makeup_success01": giggle()}


def make_up_poses():
    """Still for the brush: her eyes shut with her chin up (for the lids and lashes), or her lips
    pushed forward (for the lipstick); each a start, a held middle and an end."""
    up, shut = (1, 0.15), (1, 1)
    level, raised = 0, 4
    rest, pout = (1, 1), (0.7, 1.15)

    def pose(length, chin, lids=None, lid=(), lashes=(), lips=None):
        """lids: the lids' scale keys; lid and lashes: (time, shown) switches of their slots."""
        bones = {"head": {"rotate": chin, "translate": [(t, (0, 0.01 * v)) for t, v in chin]}}
        if lids is not None:
            bones.update({"lid_left": {"scale": lids}, "lid_right": {"scale": lids}})
        if lips is not None:
            bones["mouth"] = {"scale": lips}
        slots = {}
        for side in ("left", "right") if lids is not None else ():
            slots["lid_" + side] = {"attachment": [{"time": t, "name": "lid" if on else None} for t, on in lid]}
            slots["eyelash_" + side] = {"attachment": [{"time": t, "name": "eyelash_" + side if on else None} for t, on in lashes]}
        return {"bones": held(bones, length), "slots": slots, "duration": length}

    return {
        "makeup_start": pose(0.5, [(0, level), (0.4, raised), (0.5, raised)], [(0, up), (0.3, shut), (0.5, shut)],
                             lid=[(0, True)], lashes=[(0, True), (0.15, False)]),
        "makeup_middle": pose(2.0, [(0, raised), (1.0, raised + 1.5), (2.0, raised)], [(0, shut), (2.0, shut)],
                              lid=[(0, True)], lashes=[(0, False)]),
        "makeup_end": pose(0.5, [(0, raised), (0.4, level), (0.5, level)], [(0, shut), (0.3, up), (0.5, up)],
                           lid=[(0, True), (0.3, False)], lashes=[(0, False), (0.15, True)]),
        "makeup_lipstick_start": pose(0.4, [(0, level), (0.3, raised), (0.4, raised)], lips=[(0, rest), (0.3, pout), (0.4, pout)]),
        "makeup_lipstick_middle": pose(2.0, [(0, raised), (2.0, raised)], lips=[(0, pout), (1.0, (0.74, 1.12)), (2.0, pout)]),
        "makeup_lipstick_end": pose(0.4, [(0, raised), (0.3, level), (0.4, level)], lips=[(0, pout), (0.3, rest), (0.4, rest)]),
    }


def admire():
    """A hand to her new hair, a tilt of the head and a happy sigh."""
    length = 1.8
    lid_bones, lid_slots = closed_eyes(0.3, 0.45, 1.1, 1.25, length)
    return {"bones": {**lid_bones, **held({
        "arm_left": {"rotate": [(0, 0), (0.35, -135), (1.3, -125), (length, 0)]},
        "hand_left": {"rotate": [(0, 0), (0.35, -20), (1.3, -20), (length, 0)]},
        "head": {"rotate": [(0, 0), (0.35, -5), (1.3, -5), (length, 0)]},
        "eyebrow_left": {"translate": [(0, (0, 0)), (0.3, (0, 0.08)), (1.3, (0, 0.08)), (length, (0, 0))]},
        "eyebrow_right": {"translate": [(0, (0, 0)), (0.3, (0, 0.08)), (1.3, (0, 0.08)), (length, (0, 0))]},
    }, length)}, "slots": {**lid_slots, **open_mouth(0.3, 1.4)}, "duration": length}


def giggle():
    """Eyes shut, a little shake of the head from side to side and a smile."""
    length = 1.2
    lid_bones, lid_slots = closed_eyes(0.05, 0.15, 0.9, 1.0, length)
    shake = [(0, 0)] + [(0.15 + 0.15 * i, 4 if i % 2 == 0 else -4) for i in range(5)] + [(length, 0)]
    return {"bones": {**lid_bones, **held({
        "head": {"rotate": shake},
        "arm_left": {"rotate": [(0, 0), (0.2, -12), (0.9, -12), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.2, 12), (0.9, 12), (length, 0)]},
    }, length)}, "slots": {**lid_slots, **open_mouth(0.1, 1.0)}, "duration": length}


def delight():
    """Wide eyes, brows up and hands clasped under her chin: she loves it."""
    length = 1.6
    brow = [(0, (0, 0)), (0.2, (0, 0.1)), (1.2, (0, 0.1)), (length, (0, 0))]
    eye = [(0, (1, 1)), (0.2, (1.08, 1.08)), (1.2, (1.08, 1.08)), (length, (1, 1))]
    return {"bones": held({
        "eyebrow_left": {"translate": brow}, "eyebrow_right": {"translate": brow},
        "eye_left": {"scale": eye}, "eye_right": {"scale": eye},
        "head": {"rotate": [(0, 0), (0.3, 3), (0.7, -3), (1.2, 0), (length, 0)]},
        "arm_left": {"rotate": [(0, 0), (0.3, -55), (1.2, -55), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.3, 55), (1.2, 55), (length, 0)]},
    }, length), "slots": open_mouth(0.2, 1.3), "duration": length}


def held(bone_keys, length):
    """Bone timelines from {bone: {timeline: [(time, value)]}}, eased, over length seconds."""
    return {bone: {kind: keys(values, kind, length) for kind, values in timelines.items()}
            for bone, timelines in bone_keys.items()}


def open_mouth(start, end):
    return {"mouth": {"attachment": [{"time": 0, "name": None}, {"time": start, "name": "mouth_open"},
                                     {"time": end, "name": None}]},
            "lip_bottom": {"attachment": [{"time": 0, "name": "lip_bottom"}, {"time": start, "name": None},
                                          {"time": end, "name": "lip_bottom"}]}}


def blink_only():
    length = 0.3
    bones, slots = closed_eyes(0, 0.07, 0.1, 0.18, length)
    return {"bones": bones, "slots": slots, "duration": length}


def surprised():
    length = 1.4
    brow = [(0, (0, 0)), (0.15, (0, 0.14)), (1.0, (0, 0.14)), (length, (0, 0))]
    eye = [(0, (1, 1)), (0.15, (1.12, 1.12)), (1.0, (1.12, 1.12)), (length, (1, 1))]
    return {"bones": held({
        "eyebrow_left": {"translate": brow}, "eyebrow_right": {"translate": brow},
        "eye_left": {"scale": eye}, "eye_right": {"scale": eye},
        "mouth": {"scale": [(0, (1, 1)), (0.15, (0.6, 1.1)), (1.0, (0.6, 1.1)), (length, (1, 1))]},
        "torso": {"scale": [(0, (1, 1)), (0.15, (0.98, 1.04)), (0.5, (1, 1)), (length, (1, 1))]},
        "head": {"translate": [(0, (0, 0)), (0.15, (0, 0.06)), (1.0, (0, 0.06)), (length, (0, 0))]},
        "arm_left": {"rotate": [(0, 0), (0.2, -25), (1.0, -25), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.2, 25), (1.0, 25), (length, 0)]},
    }, length), "slots": open_mouth(0.1, 1.1), "duration": length}


def laugh():
    length = 1.8
    shake = [(0, (0, 0))] + [(0.15 + 0.2 * i, (0, 0.05 if i % 2 == 0 else -0.02)) for i in range(7)] + [(length, (0, 0))]
    # Eyes shut tight with laughter.
    lid_bones, lid_slots = closed_eyes(0.05, 0.18, 1.45, 1.6, length)
    return {"bones": {**lid_bones, **held({
        "head": {"translate": shake, "rotate": [(0, 0), (0.2, 8), (1.5, 8), (length, 0)]},
        "torso": {"rotate": [(0, 0), (0.2, -4), (1.5, -4), (length, 0)]},
        "arm_left": {"rotate": [(0, 0), (0.25, -22), (1.5, -22), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.25, 22), (1.5, 22), (length, 0)]},
    }, length)}, "slots": {**lid_slots, **open_mouth(0.1, 1.55)}, "duration": length}


def unhappy():
    length = 1.6
    return {"bones": held({
        "head": {"rotate": [(0, 0), (0.3, -6), (1.2, -6), (length, 0)],
                 "translate": [(0, (0, 0)), (0.3, (0, -0.06)), (1.2, (0, -0.06)), (length, (0, 0))]},
        # Inner ends up: sad, never cross.
        "eyebrow_left": {"rotate": [(0, 0), (0.3, 12), (1.2, 12), (length, 0)]},
        "eyebrow_right": {"rotate": [(0, 0), (0.3, -12), (1.2, -12), (length, 0)]},
        # A mirrored smile is a pout.
        "mouth": {"scale": [(0, (1, 1)), (0.25, (0.9, -1)), (1.25, (0.9, -1)), (length, (1, 1))]},
        "iris_left": {"translate": [(0, (0, 0)), (0.3, (0, -0.06)), (1.2, (0, -0.06)), (length, (0, 0))]},
        "iris_right": {"translate": [(0, (0, 0)), (0.3, (0, -0.06)), (1.2, (0, -0.06)), (length, (0, 0))]},
        "arm_left": {"rotate": [(0, 0), (0.3, 6), (1.2, 6), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.3, -6), (1.2, -6), (length, 0)]},
    }, length), "duration": length}


def wave():
    length = 2.0
    swing = [(0, 0), (0.3, 150)] + [(0.45 + 0.25 * i, 165 if i % 2 == 0 else 135) for i in range(5)] + [(length, 0)]
    return {"bones": held({
        "arm_right": {"rotate": swing},
        "head": {"rotate": [(0, 0), (0.3, -5), (1.6, -5), (length, 0)]},
    }, length), "slots": open_mouth(0.3, 1.6), "duration": length}


def lobby_intro():
    """The lobby's customer steps in from the left, stops and waves hello."""
    length = 3.0
    bones = walk_bones(1.6, 4)
    bones["root"] = {"translate": [(0, (-4, 0)), (1.6, (0, 0)), (length, (0, 0))]}
    bones["arm_right"]["rotate"] += [(1.9, 150), (2.15, 165), (2.4, 135), (2.65, 160), (length, 0)]
    return {"bones": held(bones, length), "slots": open_mouth(1.8, 2.8), "duration": length}


def attract_hop():
    """Two little hops to catch the player's eye."""
    length = 1.4
    hop = [(0, (0, 0)), (0.2, (0, 0.3)), (0.4, (0, 0)), (0.6, (0, 0.3)), (0.8, (0, 0)), (length, (0, 0))]
    return {"bones": held({
        "root": {"translate": hop},
        "arm_left": {"rotate": [(0, 0), (0.2, -40), (0.8, -40), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.2, 40), (0.8, 40), (length, 0)]},
    }, length), "slots": open_mouth(0.15, 0.9), "duration": length}


def attract_look():
    """A curious look to one side, then the other."""
    length = 2.4
    look = [(0, (0, 0)), (0.3, (-0.08, 0.02)), (1.0, (-0.08, 0.02)), (1.3, (0.08, 0.02)), (2.0, (0.08, 0.02)),
            (length, (0, 0))]
    return {"bones": held({
        "iris_left": {"translate": look}, "iris_right": {"translate": look},
        "head": {"rotate": [(0, 0), (0.3, 6), (1.0, 6), (1.3, -6), (2.0, -6), (length, 0)]},
        "eyebrow_left": {"translate": [(0, (0, 0)), (0.3, (0, 0.06)), (2.0, (0, 0.06)), (length, (0, 0))]},
    }, length), "duration": length}


def bonus():
    """A bonus won: a big jump with both arms up and a cheer."""
    length = 1.6
    lid_bones, lid_slots = closed_eyes(0.2, 0.3, 1.1, 1.25, length)
    return {"bones": {**lid_bones, **held({
        "root": {"translate": [(0, (0, 0)), (0.15, (0, -0.12)), (0.45, (0, 0.7)), (0.75, (0, 0)), (length, (0, 0))]},
        "arm_left": {"rotate": [(0, 0), (0.3, -165), (1.2, -165), (length, 0)]},
        "arm_right": {"rotate": [(0, 0), (0.3, 165), (1.2, 165), (length, 0)]},
        "leg_left": {"rotate": [(0, 0), (0.45, -12), (0.75, 0), (length, 0)]},
        "leg_right": {"rotate": [(0, 0), (0.45, 12), (0.75, 0), (length, 0)]},
    }, length)}, "slots": {**lid_slots, **open_mouth(0.2, 1.3)}, "duration": length}


# Each customer's own move: (customer, move).
SIGNATURES = [("sylphine", "twirl"), ("ravinia", "clap"), ("zenobe", "peace"), ("morvella", "hair_flip"),
              ("seamora", "shimmy"), ("coralind", "twirl"), ("lupetta", "peace"), ("umbrine", "clap")]


def signature(move):
    length = 2.0
    if move == "twirl":
        # A turn suggested by squeezing the figure thin and back, arms out.
        bones = {"torso": {"scale": [(0, (1, 1)), (0.4, (0.2, 1)), (0.8, (1, 1)), (length, (1, 1))]},
                 "head": {"scale": [(0, (1, 1)), (0.4, (0.3, 1)), (0.8, (1, 1)), (length, (1, 1))]},
                 "arm_left": {"rotate": [(0, 0), (0.8, -70), (1.6, -70), (length, 0)]},
                 "arm_right": {"rotate": [(0, 0), (0.8, 70), (1.6, 70), (length, 0)]}}
    elif move == "clap":
        claps = [(0, 0)] + [(0.2 + 0.25 * i, 60 if i % 2 == 0 else 40) for i in range(6)] + [(length, 0)]
        bones = {"arm_left": {"rotate": [(t, -v) for t, v in claps]}, "arm_right": {"rotate": claps},
                 "head": {"rotate": [(0, 0), (0.3, 4), (1.4, -4), (length, 0)]}}
    elif move == "peace":
        bones = {"arm_right": {"rotate": [(0, 0), (0.3, 140), (1.6, 140), (length, 0)]},
                 "hand_right": {"rotate": [(0, 0), (0.4, -20), (0.8, 10), (1.2, -20), (1.6, 0), (length, 0)]},
                 "head": {"rotate": [(0, 0), (0.3, -8), (1.6, -8), (length, 0)]}}
    elif move == "hair_flip":
        bones = {"head": {"rotate": [(0, 0), (0.3, -12), (0.6, 10), (1.4, 10), (length, 0)]},
                 "hair_root_back": {"rotate": [(0, 0), (0.35, 8), (0.7, -6), (1.1, 2), (length, 0)]},
                 "arm_left": {"rotate": [(0, 0), (0.3, -130), (0.7, -110), (1.4, -110), (length, 0)]}}
    else:  # shimmy
        sway = [(0, 0)] + [(0.15 + 0.2 * i, 6 if i % 2 == 0 else -6) for i in range(8)] + [(length, 0)]
        bones = {"torso": {"rotate": sway}, "head": {"rotate": [(t, -v / 2) for t, v in sway]},
                 "arm_left": {"rotate": [(0, 0), (0.3, -50), (1.7, -50), (length, 0)]},
                 "arm_right": {"rotate": [(0, 0), (0.3, 50), (1.7, 50), (length, 0)]}}
    return {"bones": held(bones, length), "slots": open_mouth(0.3, 1.6), "duration": length}


def signatures():
    return {"signature_" + name: signature(move) for name, move in SIGNATURES}


def walk_bones(length, steps):
    step = length / steps
    bob = [(0, (0, 0))]
    legs_l, legs_r, arms_l, arms_r = [(0, 0)], [(0, 0)], [(0, 0)], [(0, 0)]
    for i in range(steps):
        t, mid = step * (i + 1), step * (i + 0.5)
        sign = 1 if i % 2 == 0 else -1
        bob += [(mid, (0, 0.08)), (t, (0, 0))]
        legs_l += [(mid, 14 * sign), (t, 0)]
        legs_r += [(mid, -14 * sign), (t, 0)]
        arms_l += [(mid, -16 * sign), (t, 0)]
        arms_r += [(mid, -16 * sign), (t, 0)]
    return {"hip": {"translate": bob}, "leg_left": {"rotate": legs_l}, "leg_right": {"rotate": legs_r},
            "arm_left": {"rotate": arms_l}, "arm_right": {"rotate": arms_r}}


def walk():
    length = 1.0
    return {"bones": held(walk_bones(length, 2), length), "duration": length}


def entrance():
    """The customer walks in from the right and greets the player."""
    length = 3.2
    bones = walk_bones(2.0, 4)
    bones["root"] = {"translate": [(0, (6, 0)), (2.0, (0, 0)), (length, (0, 0))]}
    bones["arm_right"]["rotate"] += [(2.3, 150), (2.6, 165), (2.9, 140), (length, 0)]
    return {"bones": held(bones, length), "slots": open_mouth(2.1, 3.0), "duration": length}


def write_rig(name, looks):
    base = os.path.join("content", "Skeletons", name)
    art = os.path.join(base, "art")
    os.makedirs(art, exist_ok=True)
    for look, p in looks:
        for part, (w, h, body) in p.items():
            with open(os.path.join(art, region_name(look, part) + ".svg"), "w") as f:
                f.write(svg(w, h, body))
    with open(os.path.join(base, name + ".json"), "w") as f:
        json.dump(rig(name, looks), f, indent=1)
        f.write("\n")


# Per customer: (how often reactions play: 1 every time, how long a quiet spell lasts, seconds).
TEMPERAMENTS = {"sylphine": (1, 10.0), "ravinia": (3, 16.0), "zenobe": (2, 12.0), "morvella": (2, 12.0),
                "seamora": (2, 11.0), "coralind": (1, 9.0), "lupetta": (1, 8.0), "umbrine": (3, 15.0)}


def settings(every, quiet, success, pose, intro, transition):
    """What a customer plays when: weighted lists of the rig's animations, tolerances, timers.
    every: how often reactions play (1 every time); quiet: how long a quiet spell lasts."""

    def weighted(*names):
        return [{"AnimationName": n, "Weight": w, "LinkedAnimation": ""} for n, w in names]

    def tolerance(count):
        return {"Tolerance": count, "Variance": 1 if count > 1 else 0, "Predictability": 50}

    result = {key + "Tolerance": tolerance(every) for key in ("Selection", "Activation", "Success", "Fail", "Pose", "Wait")}
    result.update({"IntroTolerance": tolerance(1), "TransitionLeftTolerance": tolerance(1),
                   "TransitionRightTolerance": tolerance(1),
                   "IdleTimer": {"Timer": 6.0, "Variance": 2.0, "Predictability": 50},
                   "AttractTimer": {"Timer": quiet, "Variance": quiet / 4, "Predictability": 50},
                   "SelectionAnimations": weighted(("surprised", 1.0), ("happy", 1.0)),
                   "SuccessAnimations": weighted(*success),
                   "FailAnimations": weighted(("unhappy", 1.0)),
                   "Head_IdleAnimations": weighted(("blink", 1.0)),
                   "Body_IdleAnimations": weighted(("idle", 1.0)),
                   "AttractAnimations": weighted(("attract_hop", 1.0), ("attract_look", 1.0), ("wave", 1.0)),
                   "IntroAnimations": weighted((intro, 1.0)),
                   "TransitionLeftAnimations": weighted((transition, 1.0)),
                   "TransitionRightAnimations": weighted((transition, 1.0)),
                   "PoseAnimations": weighted(*pose),
                   "WaitAnimations": weighted(("idle", 1.0))})
    return result


def animation_settings(name):
    """Hers in the lobby: her temperament and her own move."""
    every, quiet = TEMPERAMENTS[name]
    signature_move = "signature_" + name
    return settings(every, quiet, success=[("happy", 2.0), ("laugh", 1.0), (signature_move, 1.0)],
                    pose=[("happy", 1.0), (signature_move, 1.0), ("laugh", 1.0)], intro="lobby_intro", transition="walk")


def activity_settings():
    """Every customer's in the activities: her entrance into the salon, a glance as the table
    slides, and her joy at what the tools do."""
    return settings(2, 11.0, success=[("hairscene_success0%d" % i, 1.0) for i in range(1, 5)],
                    pose=[("happy", 1.0), ("laugh", 1.0), ("wave", 1.0)], intro="hairscene_entrance01",
                    transition="attract_look")


def main():
    folder = os.path.join("content", "Characters", "AnimationSettings")
    os.makedirs(folder, exist_ok=True)
    files = [(os.path.join(folder, name + ".json"), animation_settings(name)) for name in TEMPERAMENTS]
    files.append((os.path.join("content", "AnimationSettings", "Activity_Customer.json"), activity_settings()))
    for path, data in files:
        with open(path, "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    looks = [(look, parts(palette)) for look, palette in LOOKS]
    # Every look, for the viewers; and the master rig the avatars paint, in one look: its regions
    # are the layout of the character pages the clothing and make-up layers paint.
    write_rig("Character", looks)
    write_rig("CharacterMaster", looks[:1])


if __name__ == "__main__":
    main()
