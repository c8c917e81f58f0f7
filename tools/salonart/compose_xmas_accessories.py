#!/usr/bin/env python3
"""Writes the Christmas event's hair accessories (holly clip, snowflake clip, little Santa hat):
the sprites the salon places, content/UIAtlas/Accessories/"xmas_hair_ access<N>.svg" (the
ids keep the event list's spelling), and their reward cards, content/UIAtlas/GUIHair/xmas_hair_access<N>.svg.
Run from the repository root: python3 tools/salonart/compose_xmas_accessories.py
"""

SIZE = 96

HOLLY = '''<path d="M48 52 C 34 30 14 30 6 40 C 14 44 12 52 20 56 C 28 62 40 60 48 52 Z" fill="#3cae5c" stroke="#23803f" stroke-width="4" stroke-linejoin="round"/>
<path d="M48 52 C 62 30 82 30 90 40 C 82 44 84 52 76 56 C 68 62 56 60 48 52 Z" fill="#3cae5c" stroke="#23803f" stroke-width="4" stroke-linejoin="round"/>
<path d="M44 50 C 34 44 22 42 14 42 M52 50 C 62 44 74 42 82 42" stroke="#8fdca0" stroke-width="3" fill="none" stroke-linecap="round"/>
<circle cx="38" cy="56" r="11" fill="#e8364f" stroke="#a81f33" stroke-width="4"/><circle cx="58" cy="56" r="11" fill="#e8364f" stroke="#a81f33" stroke-width="4"/>
<circle cx="48" cy="40" r="11" fill="#e8364f" stroke="#a81f33" stroke-width="4"/>
<circle cx="34" cy="52" r="3.5" fill="#ffffff"/><circle cx="54" cy="52" r="3.5" fill="#ffffff"/><circle cx="44" cy="36" r="3.5" fill="#ffffff"/>'''

ARM = ('<path d="M0 0 L 0 -38 M0 -22 L -11 -32 M0 -22 L 11 -32 M0 -10 L -8 -17 M0 -10 L 8 -17" '
       'stroke="#3a7fd0" stroke-width="7" stroke-linecap="round"/>'
       '<path d="M0 -4 L 0 -36" stroke="#dff1ff" stroke-width="2.5" stroke-linecap="round"/>')
SNOWFLAKE = ('<g transform="translate(48 48)">' + "".join(f'<g transform="rotate({a})">{ARM}</g>' for a in range(0, 360, 60))
             + '<circle r="9" fill="#ffffff" stroke="#3a7fd0" stroke-width="4"/>'
             '<circle cx="-3" cy="-3" r="2.5" fill="#bfe2fa"/></g>')

SANTA_HAT = '''<path d="M16 72 C 22 40 40 14 66 16 C 80 18 86 30 84 44 C 80 36 72 32 66 36 C 62 48 66 62 72 72 Z" fill="#e8364f" stroke="#a81f33" stroke-width="4" stroke-linejoin="round"/>
<path d="M30 50 C 36 34 48 24 60 22" stroke="#ff8a9a" stroke-width="5" fill="none" stroke-linecap="round"/>
<rect x="8" y="66" width="72" height="20" rx="10" fill="#ffffff" stroke="#d9dde6" stroke-width="4"/>
<circle cx="84" cy="48" r="10" fill="#ffffff" stroke="#d9dde6" stroke-width="4"/>
<circle cx="26" cy="74" r="3" fill="#eef1f6"/><circle cx="44" cy="78" r="3" fill="#eef1f6"/><circle cx="62" cy="74" r="3" fill="#eef1f6"/>'''

ACCESSORIES = (HOLLY, SNOWFLAKE, SANTA_HAT)


def sprite(body, size=SIZE):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {SIZE} {SIZE}">\n{body}\n</svg>\n'


def card(body):
    """The reward screen's round card with the accessory inside it."""
    return sprite(f'<circle cx="48" cy="48" r="44" fill="#f2fbf4" stroke="#8fd0a0" stroke-width="4"/>\n'
                  f'<g transform="translate(12 12) scale(0.75)">{body}</g>', 64)


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    for number, body in enumerate(ACCESSORIES, start=1):
        write(f"content/UIAtlas/Accessories/xmas_hair_ access{number}.svg", sprite(body))
        write(f"content/UIAtlas/GUIHair/xmas_hair_access{number}.svg", card(body))


if __name__ == "__main__":
    main()
