#!/usr/bin/env python3
"""Writes the salon's UI art as SVG into content/UIAtlas/GUIHair/ (tool icons "Tool_<TOOL>", the
reset buttons' faces "ui_reset_<name>_non|_selected", the section tray, the table, the navigation
icons and their glow) and the salon's room into content/UIAtlas/SalonRoom/ (backdrop, mirror,
floor, decor). Plain shapes with a dark plum outline, so they stay crisp at any size."""

import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "UIAtlas")
INK = "#5a2a5e"
W = 'stroke="%s" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"' % INK
BLADE = 'stroke="%s" stroke-width="12" stroke-linecap="round"' % INK


def svg(w, h, body):
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n' % (w, h, w, h, body)


def write(folder, name, text):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".svg"), "w") as f:
        f.write(text)


# --- tool pictograms, drawn in a 160 x 160 box ---------------------------------------------------

def drops(colour):
    return "".join('<path d="M%d %d q-9 14 0 20 q9 -6 0 -20z" fill="%s" %s/>' % (x, y, colour, W.replace("6", "4"))
                   for x, y in ((52, 104), (80, 112), (108, 104)))


TOOLS = {
    "SHOWER": '<path d="M40 30 q40 -20 80 0 l-8 40 h-64z" fill="#8fd3ff" %s/><rect x="70" y="12" width="20" height="22" rx="6" fill="#c9c9f0" %s/>' % (W, W) + drops("#5ab0ff"),
    "SHAMPOO": '<rect x="48" y="48" width="64" height="92" rx="18" fill="#ff8fc8" %s/><rect x="64" y="26" width="32" height="24" rx="6" fill="#ffffff" %s/>'
               '<circle cx="80" cy="96" r="16" fill="#ffffff" %s/><circle cx="120" cy="40" r="10" fill="#e8f7ff" %s/><circle cx="132" cy="62" r="6" fill="#e8f7ff" %s/>' % (W, W, W, W, W),
    "MASK": '<rect x="34" y="64" width="92" height="66" rx="16" fill="#7fe0b0" %s/><rect x="28" y="46" width="104" height="24" rx="10" fill="#ffffff" %s/>'
            '<path d="M60 96 q20 16 40 0" fill="none" %s/>' % (W, W, W),
    "DRYER": '<path d="M30 50 h70 a30 30 0 0 1 0 60 h-70z" fill="#b99cff" %s/><rect x="60" y="100" width="26" height="46" rx="10" fill="#b99cff" %s/>'
             '<circle cx="100" cy="80" r="14" fill="#ffffff" %s/><path d="M138 66 h14 M140 80 h18 M138 94 h14" %s fill="none"/>' % (W, W, W, W),
    "BRUSH": '<rect x="40" y="20" width="80" height="70" rx="34" fill="#ffb36b" %s/><rect x="70" y="84" width="20" height="62" rx="10" fill="#ffb36b" %s/>' % (W, W)
             + "".join('<circle cx="%d" cy="%d" r="5" fill="%s"/>' % (x, y, INK) for x in (60, 80, 100) for y in (42, 64)),
    "SCISSORS_FLAT": '<path d="M62 92 L120 20 M98 92 L40 20" %s fill="none"/><circle cx="56" cy="118" r="20" fill="#ff7eb6" %s/><circle cx="104" cy="118" r="20" fill="#ff7eb6" %s/>' % (BLADE, W, W),
    "SCISSORS_ANGLED": '<path d="M62 92 L132 40 M98 92 L60 16" %s fill="none"/><circle cx="56" cy="118" r="20" fill="#9b6bff" %s/><circle cx="104" cy="118" r="20" fill="#9b6bff" %s/>' % (BLADE, W, W),
    "GROW": '<rect x="50" y="60" width="60" height="84" rx="14" fill="#7fe0b0" %s/><path d="M80 58 V20 M62 38 L80 20 L98 38" %s fill="none"/>'
            '<path d="M80 118 q-18 -10 -12 -30 q16 4 12 30 q4 -26 20 -30 q4 20 -20 30z" fill="#3cc87a" %s/>' % (W, W, W),
    "SHAVER_BUZZ": '<rect x="52" y="40" width="56" height="104" rx="22" fill="#8fd3ff" %s/><rect x="46" y="22" width="68" height="26" rx="8" fill="#d8d8e8" %s/>'
                   '<circle cx="80" cy="92" r="10" fill="#ffffff" %s/>' % (W, W, W),
    "SHAVER_BALD": '<rect x="52" y="40" width="56" height="104" rx="22" fill="#ffd35c" %s/><rect x="46" y="22" width="68" height="26" rx="8" fill="#d8d8e8" %s/>'
                   '<path d="M70 92 l8 8 l14 -16" %s fill="none"/>' % (W, W, W),
    "MOUSSE": '<rect x="52" y="56" width="56" height="88" rx="12" fill="#ff9f7e" %s/><rect x="66" y="38" width="28" height="20" rx="4" fill="#ffffff" %s/>'
              '<circle cx="108" cy="30" r="14" fill="#ffffff" %s/><circle cx="128" cy="44" r="10" fill="#ffffff" %s/>' % (W, W, W, W),
    "STRAIGHTENER": '<rect x="40" y="14" width="26" height="132" rx="12" fill="#ff7eb6" %s/><rect x="94" y="14" width="26" height="132" rx="12" fill="#ff7eb6" %s/>'
                    '<path d="M66 120 q14 20 28 0" %s fill="none"/>' % (W, W, W),
    "CURLER": '<rect x="66" y="14" width="28" height="100" rx="14" fill="#b99cff" %s/><path d="M60 30 q40 10 0 24 q40 10 0 24 q40 10 0 24" fill="none" stroke="#ff7eb6" stroke-width="8" stroke-linecap="round"/>'
              '<rect x="72" y="110" width="16" height="36" rx="6" fill="#5a2a5e"/>' % W,
    "TOASTER": '<rect x="28" y="50" width="104" height="80" rx="22" fill="#ffd35c" %s/><path d="M48 50 v-18 h24 v18 M88 50 v-18 h24 v18" fill="#fff4c8" %s/>'
               '<path d="M44 96 l12 -10 l12 10 l12 -10 l12 10 l12 -10 l12 10" %s fill="none"/>' % (W, W, W),
    "BRAID": "".join('<ellipse cx="%d" cy="%d" rx="18" ry="14" fill="#ffb36b" %s transform="rotate(%d %d %d)"/>' % (80 + (8 if i % 2 else -8), 24 + i * 22, W, 30 if i % 2 else -30, 80 + (8 if i % 2 else -8), 24 + i * 22) for i in range(6)),
    "PONYTAIL": '<circle cx="80" cy="44" r="24" fill="#ff7eb6" %s/><path d="M80 66 q-30 40 -6 80 q6 -20 12 0 q24 -40 -6 -80z" fill="#ffb36b" %s/>' % (W, W),
    "VOLTIFY": '<path d="M92 10 L40 90 H76 L62 150 L122 64 H86z" fill="#ffd35c" %s/>' % W,
    "COLOR_SMALL": '<rect x="72" y="60" width="16" height="86" rx="8" fill="#ffb36b" %s/><path d="M66 62 q14 -52 28 0z" fill="#ff5a8a" %s/>' % (W, W),
    "COLOR_LARGE": '<rect x="30" y="26" width="100" height="50" rx="20" fill="#ff5a8a" %s/><path d="M80 76 v24 h30 v46" %s fill="none"/>' % (W, W),
    "ACCESSORY": '<path d="M80 80 L30 46 q-14 34 0 68z M80 80 L130 46 q14 34 0 68z" fill="#ff7eb6" %s/><circle cx="80" cy="80" r="16" fill="#ffd35c" %s/>' % (W, W),
    "CAMERA": '<rect x="22" y="50" width="116" height="82" rx="16" fill="#ff8fc8" %s/><path d="M56 50 l10 -18 h28 l10 18" fill="#ffffff" %s/>'
              '<circle cx="80" cy="91" r="24" fill="#e8f7ff" %s/><circle cx="80" cy="91" r="10" fill="#5ab0ff"/><circle cx="118" cy="66" r="6" fill="#ffd35c"/>' % (W, W, W),
    "BACKGROUND": '<rect x="24" y="30" width="112" height="100" rx="12" fill="#8fd3ff" %s/><path d="M30 120 l34 -40 l24 26 l16 -14 l28 28z" fill="#7fe0b0" %s/><circle cx="106" cy="58" r="12" fill="#ffd35c" %s/>' % (W, W, W),
    "WAVY": "".join('<path d="M30 %d q12 -16 25 0 t25 0 t25 0 t25 0" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % (y, c)
                    for y, c in ((56, "#ff7eb6"), (84, "#b99cff"), (112, "#3cc8c0"))),
}


def tool_icon(name):
    return svg(160, 160, TOOLS[name])


# --- reset faces ----------------------------------------------------------------------------------

FACES = {"sylphine": ("#ffd9c2", "#ffe27a"), "rav": ("#f2c6a8", "#3b2a3a"), "zenobe": ("#c98f6b", "#ff7eb6"),
         "morv": ("#ffe0d0", "#9b6bff"), "coralind": ("#b07552", "#ff9f4a"), "lupetta": ("#ffd9c2", "#c26a3a"),
         "umbrine": ("#8f5c42", "#2a1f3a"), "seamora": ("#d9f0ff", "#3cc8c0")}


def reset_face(skin, hair, selected):
    ring = "#ffd35c" if selected else "#ffffff"
    return svg(160, 160,
               '<circle cx="80" cy="80" r="72" fill="%s" %s/>' % (ring, W) +
               '<path d="M34 84 q-6 -58 46 -58 q52 0 46 58 q-10 -30 -46 -30 q-36 0 -46 30z" fill="%s" %s/>' % (hair, W) +
               '<circle cx="80" cy="88" r="34" fill="%s" %s/>' % (skin, W) +
               '<circle cx="68" cy="86" r="4" fill="%s"/><circle cx="92" cy="86" r="4" fill="%s"/>' % (INK, INK) +
               '<path d="M70 102 q10 8 20 0" fill="none" %s/>' % W.replace("6", "4") +
               '<circle cx="122" cy="124" r="24" fill="#ff7eb6" %s/>' % W +
               '<path d="M112 118 a11 11 0 1 1 4 14 M110 110 v9 h9" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')


# --- trays, table, navigation -----------------------------------------------------------------------

def tray():
    return svg(96, 96, '<rect x="4" y="4" width="88" height="88" rx="30" fill="#ffffff" stroke="#ffb3d4" stroke-width="6"/>')


def slot():
    return svg(128, 128, '<circle cx="64" cy="64" r="58" fill="#fff4fa" stroke="#ffc4de" stroke-width="6"/>')


def slot_glow():
    return svg(128, 128, '<defs><radialGradient id="g"><stop offset="0.55" stop-color="#fff7b0" stop-opacity="1"/>'
                         '<stop offset="1" stop-color="#fff7b0" stop-opacity="0"/></radialGradient></defs><circle cx="64" cy="64" r="62" fill="url(#g)"/>')


def table():
    return svg(128, 96, '<rect x="2" y="10" width="124" height="84" rx="26" fill="#ffffff"/>'
                        '<rect x="2" y="2" width="124" height="20" rx="10" fill="#ffe1ef"/>')


def nav_bar():
    return svg(96, 64, '<rect x="2" y="2" width="92" height="60" rx="30" fill="#ffffff" fill-opacity="0.85"/>')


def nav_glow():
    return svg(96, 96, '<defs><radialGradient id="g"><stop offset="0.4" stop-color="#ffffff" stop-opacity="1"/>'
                       '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs><circle cx="48" cy="48" r="46" fill="url(#g)"/>')


def sparkle():
    return svg(64, 64, '<path d="M32 2 q4 26 30 30 q-26 4 -30 30 q-4 -26 -30 -30 q26 -4 30 -30z" fill="#ffffff"/>')


def bottle():
    return svg(96, 128, '<rect x="34" y="6" width="28" height="22" rx="6" fill="#ffffff" %s/>'
                        '<path d="M22 40 q26 -16 52 0 v70 q0 12 -12 12 h-28 q-12 0 -12 -12z" fill="#ffffff" fill-opacity="0.3" %s/>' % (W, W))


def bottle_fill():
    return svg(96, 128, '<path d="M26 64 q22 10 44 0 v44 q0 10 -10 10 h-24 q-10 0 -10 -10z" fill="#ffffff"/>')


def bottle_shine():
    return svg(96, 128, '<path d="M32 50 v50" stroke="#ffffff" stroke-opacity="0.8" stroke-width="7" stroke-linecap="round"/>')


def badge_new():
    # The mark of an item just won: a golden star with a shine, no words to translate.
    return svg(64, 64, '<path d="M32 4 l8 17 l19 2 l-14 13 l4 19 l-17 -10 l-17 10 l4 -19 l-14 -13 l19 -2z" fill="#ffd35c" %s/>'
                       '<path d="M24 24 q4 -4 8 -3" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>' % W.replace("6", "4"))


# --- the room -------------------------------------------------------------------------------------

def wall():
    dots = "".join('<circle cx="%d" cy="%d" r="5" fill="#ffffff" fill-opacity="0.28"/>' % (x + (20 if (y // 40) % 2 else 0), y)
                   for x in range(20, 512, 40) for y in range(20, 256, 40))
    return svg(512, 256, '<rect width="512" height="256" fill="#ffffff"/>' + dots)


def wash():
    # A soft light over the wall: the section's colour stays, but brighter towards the top.
    return svg(64, 256, '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
                        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.15"/></linearGradient></defs><rect width="64" height="256" fill="url(#g)"/>')


def floor():
    tiles = "".join('<rect x="%d" y="%d" width="64" height="32" fill="#ffffff" fill-opacity="%s"/>' % (x, y, "0.18" if ((x // 64) + (y // 32)) % 2 else "0")
                    for x in range(0, 512, 64) for y in range(0, 128, 32))
    return svg(512, 128, '<rect width="512" height="128" fill="#ffffff"/>' + tiles + '<rect width="512" height="8" fill="#ffffff" fill-opacity="0.6"/>')


def mirror():
    return svg(360, 460, '<path d="M30 440 V170 a150 150 0 0 1 300 0 V440z" fill="#ffd35c" %s/>' % W +
               '<path d="M58 440 V176 a122 122 0 0 1 244 0 V440z" fill="#e8f7ff"/>'
               '<path d="M90 200 l60 -60 M100 250 l100 -100" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>'
               + "".join('<circle cx="%d" cy="%d" r="8" fill="#fff4c8" %s/>' % (x, y, W.replace("6", "3"))
                         for x, y in ((44, 300), (44, 380), (316, 300), (316, 380), (180, 34))))


def plant():
    return svg(200, 300, '<path d="M100 190 q-70 -40 -60 -150 q50 40 60 150 q0 -120 50 -170 q30 110 -50 170 q60 -70 90 -60 q-10 60 -90 60z" fill="#3cc87a" %s/>' % W +
               '<path d="M50 190 h100 l-14 100 h-72z" fill="#ffb36b" %s/>' % W)


def shelf():
    bottles = "".join('<rect x="%d" y="%d" width="34" height="%d" rx="10" fill="%s" %s/>' % (x, 110 - h, h, c, W.replace("6", "4"))
                      for x, h, c in ((24, 70, "#ff8fc8"), (70, 54, "#8fd3ff"), (116, 80, "#ffd35c"), (162, 60, "#b99cff"), (208, 46, "#7fe0b0")))
    return svg(260, 140, bottles + '<rect x="6" y="108" width="248" height="22" rx="8" fill="#ffffff" %s/>' % W)


def lamp():
    return svg(160, 320, '<path d="M30 110 q50 -120 100 0z" fill="#fff4c8" %s/>' % W +
               '<rect x="74" y="110" width="12" height="180" fill="#c9c9f0" %s/><ellipse cx="80" cy="296" rx="50" ry="14" fill="#c9c9f0" %s/>' % (W, W))


def star():
    return svg(96, 96, '<path d="M48 4 l13 28 30 4 -22 21 6 31 -27 -15 -27 15 6 -31 -22 -21 30 -4z" fill="#ffd35c" %s/>' % W.replace("6", "4"))


def heart():
    return svg(96, 96, '<path d="M48 86 q-44 -26 -40 -54 q4 -24 28 -22 q10 2 12 14 q2 -12 12 -14 q24 -2 28 22 q4 28 -40 54z" fill="#ff8fc8" %s/>' % W.replace("6", "4"))


# --- the shower head on its pipe, and the photobooth's roll-down backdrops ------------------------

def shower_head():
    return svg(160, 140, '<rect x="66" y="0" width="28" height="34" rx="8" fill="#c9c9f0" %s/>' % W +
               '<path d="M22 92 q58 -84 116 0z" fill="#8fd3ff" %s/><rect x="18" y="88" width="124" height="22" rx="11" fill="#c9c9f0" %s/>' % (W, W) +
               "".join('<circle cx="%d" cy="99" r="4" fill="%s"/>' % (x, INK) for x in (42, 62, 80, 98, 118)) +
               '<path d="M52 56 q14 -16 34 -20" stroke="#ffffff" stroke-width="8" stroke-linecap="round" fill="none"/>')


def shower_pipe():
    return svg(32, 128, '<rect x="4" y="0" width="24" height="128" fill="#c9c9f0" stroke="%s" stroke-width="5"/>' % INK +
               '<rect x="10" y="0" width="5" height="128" fill="#ffffff" fill-opacity="0.7"/>')


def booth(base, accent, motif):
    w, h = 400, 520
    pattern = ""
    for row in range(7):
        for col in range(5):
            x = 40 + col * 80 + (40 if row % 2 else 0)
            y = 40 + row * 76
            if motif == "hearts":
                pattern += ('<path d="M%d %d q-22 -13 -20 -27 q2 -12 14 -11 q5 1 6 7 q1 -6 6 -7 q12 -1 14 11 q2 14 -20 27z" fill="%s"/>'
                            % (x, y + 16, accent))
            elif motif == "stars":
                pattern += ('<path d="M%d %d l6 13 14 2 -10 10 3 15 -13 -7 -13 7 3 -15 -10 -10 14 -2z" fill="%s"/>' % (x, y - 16, accent))
            else:
                pattern += '<circle cx="%d" cy="%d" r="14" fill="%s"/>' % (x, y, accent)
    if motif == "stripes":
        pattern = "".join('<rect x="%d" y="0" width="40" height="%d" fill="%s" fill-opacity="0.55"/>' % (x, h, accent) for x in range(0, w, 80)) + pattern
    return svg(w, h, '<rect width="%d" height="%d" fill="%s"/>' % (w, h, base) + pattern +
               '<path d="M0 0 h%d v26 q-%d 22 -%d 0z" fill="#ffffff" fill-opacity="0.6"/>' % (w, w / 2, w))


def booth_floor():
    return svg(128, 64, '<rect width="128" height="64" rx="10" fill="#ffffff"/><rect y="0" width="128" height="10" fill="#ffffff" fill-opacity="0.6"/>')


def main():
    for name in TOOLS:
        write("GUIHair", "Tool_" + name, tool_icon(name))
    for name, (skin, hair) in FACES.items():
        write("GUIHair", "ui_reset_%s_non" % name, reset_face(skin, hair, False))
        write("GUIHair", "ui_reset_%s_selected" % name, reset_face(skin, hair, True))
    for name, make in (("salon_tray", tray), ("salon_slot", slot), ("salon_slot_glow", slot_glow), ("salon_table", table),
                       ("salon_navbar", nav_bar), ("salon_navglow", nav_glow), ("salon_sparkle", sparkle),
                       ("bottle", bottle), ("bottle_fill", bottle_fill), ("bottle_shine", bottle_shine),
                       ("badge_new", badge_new)):
        write("GUIHair", name, make())
    for name, border in (("salon_tray", "32,32,32,32"), ("salon_table", "40,40,30,40"), ("salon_navbar", "30,30,30,30")):
        with open(os.path.join(ROOT, "GUIHair", name + ".split"), "w") as f:
            f.write(border + "\n")
    for name, make in (("wall", wall), ("wash", wash), ("floor", floor), ("mirror", mirror), ("plant", plant), ("shelf", shelf),
                       ("lamp", lamp), ("star", star), ("heart", heart), ("booth_floor", booth_floor)):
        write("SalonRoom", name, make())
    for name, base, accent, motif in (("booth_hearts", "#ffd6ea", "#ff8fc8", "hearts"), ("booth_stars", "#d8ecff", "#ffd35c", "stars"),
                                      ("booth_stripes", "#e6dcff", "#b99cff", "stripes"), ("booth_dots", "#d6f7e6", "#7fe0b0", "dots")):
        write("SalonRoom", name, booth(base, accent, motif))
    write("GUIHair", "shower_head", shower_head())
    write("GUIHair", "shower_pipe", shower_pipe())


if __name__ == "__main__":
    main()
