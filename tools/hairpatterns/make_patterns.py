#!/usr/bin/env python3
"""Writes the hair style pattern art: content/CustomisableTexture/HairPatterns/<Style>[-Root|-End].svg.

Each piece is grey luminance (the strand's colour gradient picks a colour by it) with alpha as the
strand's shape. The top of a piece faces the root, the bottom the tip. Repeat pieces tile
vertically. Run it by hand; its outputs are committed:
    python3 tools/hairpatterns/make_patterns.py
"""
import math
import os

WIDTH = 64
REPEAT = 64
ROOT = 40
END = 56
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "CustomisableTexture", "HairPatterns")
STYLES = ["Straight", "Toasted", "Curly", "Voltified", "Braid", "Wavy"]


def grey(v):
    c = max(0, min(255, int(round(v * 255))))
    return "#%02x%02x%02x" % (c, c, c)


def defs():
    # Across the strand: soft edges, a light middle.
    return ('<defs><linearGradient id="body" x1="0" x2="1" y1="0" y2="0">'
            f'<stop offset="0" stop-color="{grey(0.30)}" stop-opacity="0"/>'
            f'<stop offset="0.12" stop-color="{grey(0.38)}" stop-opacity="1"/>'
            f'<stop offset="0.5" stop-color="{grey(0.62)}" stop-opacity="1"/>'
            f'<stop offset="0.88" stop-color="{grey(0.38)}" stop-opacity="1"/>'
            f'<stop offset="1" stop-color="{grey(0.30)}" stop-opacity="0"/>'
            '</linearGradient></defs>')


def lines(style, height, phase=0.0):
    """The style's strokes over rows 0..height (periodic over REPEAT rows)."""
    out = []
    if style in ("Straight", "Wavy", "Toasted", "Voltified"):
        for i, x0 in enumerate(range(10, 58, 8)):
            light = 0.80 if i % 2 == 0 else 0.22
            pts = []
            for y in range(-8, height + 9, 2):
                t = (y + phase) / REPEAT * 2 * math.pi
                if style == "Straight":
                    dx = 0.0
                elif style == "Wavy":
                    dx = 6 * math.sin(t)
                elif style == "Toasted":
                    u = ((y + phase) / 16.0) % 1.0  # a crimp every 16 rows
                    dx = 4 * (1 - 4 * abs(u - 0.5))
                else:
                    u = ((y + phase + i * 5) / 21.333) % 1.0  # zig-zag, three a tile
                    dx = 5 * (2 * abs(u - 0.5) * 2 - 1)
                pts.append(f"{x0 + dx:.2f},{y}")
            out.append(f'<polyline points="{" ".join(pts)}" fill="none" stroke="{grey(light)}" '
                       f'stroke-width="{2.6 if light > 0.5 else 1.6}" stroke-linecap="round" stroke-opacity="0.9"/>')
    elif style == "Curly":
        for k in range(-1, height // 16 + 2):
            y = k * 16 + 8 - phase % 16
            for x in (18, 46):
                cx = x + (6 if k % 2 else -6) * (1 if x < 32 else -1)
                out.append(f'<circle cx="{cx}" cy="{y}" r="9" fill="none" stroke="{grey(0.85)}" stroke-width="2.4"/>')
                out.append(f'<circle cx="{cx}" cy="{y + 2}" r="7" fill="none" stroke="{grey(0.20)}" stroke-width="1.4"/>')
    elif style == "Braid":
        for k in range(-1, height // 32 + 2):
            y = k * 32 - phase % 32
            for side, x in ((0, 20), (1, 44)):
                yy = y + side * 16
                out.append(f'<ellipse cx="{x}" cy="{yy + 16}" rx="15" ry="11" fill="{grey(0.66)}" '
                           f'stroke="{grey(0.18)}" stroke-width="2"/>')
                out.append(f'<path d="M{x - 9},{yy + 12} Q{x},{yy + 20} {x + 9},{yy + 12}" fill="none" '
                           f'stroke="{grey(0.90)}" stroke-width="2" stroke-linecap="round"/>')
    return "".join(out)


def svg(height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
            f'viewBox="0 0 {WIDTH} {height}">{body}</svg>\n')


def piece(style, kind, ponytail):
    height = {"repeat": REPEAT, "root": ROOT, "end": END}[kind]
    clip_id = "shape"
    if kind == "end":
        # The tip: the strand narrows to a soft point at the bottom.
        shape = (f'<clipPath id="{clip_id}"><path d="M0,0 H{WIDTH} C{WIDTH},{height * 0.45} {WIDTH * 0.62},{height * 0.8} '
                 f'{WIDTH / 2},{height} C{WIDTH * 0.38},{height * 0.8} 0,{height * 0.45} 0,0 Z"/></clipPath>')
    else:
        shape = f'<clipPath id="{clip_id}"><rect width="{WIDTH}" height="{height}"/></clipPath>'
    body = defs() + shape + f'<g clip-path="url(#{clip_id})">'
    body += f'<rect width="{WIDTH}" height="{height}" fill="url(#body)"/>'
    # End pieces continue the repeat pattern where it meets the tip (row 0 is the bottom).
    body += lines(style, height, phase=(REPEAT - height % REPEAT) % REPEAT if kind == "end" else 0.0)
    if kind == "root":
        # Where the hair leaves the scalp: a little darker, fading into the strand.
        body += ('<defs><linearGradient id="scalp" x1="0" x2="0" y1="0" y2="1">'
                 f'<stop offset="0" stop-color="{grey(0.12)}" stop-opacity="0.8"/>'
                 f'<stop offset="1" stop-color="{grey(0.12)}" stop-opacity="0"/></linearGradient></defs>'
                 f'<rect width="{WIDTH}" height="{height}" fill="url(#scalp)"/>')
        if ponytail:
            # The hair tie: a dark band with a light rim.
            body += (f'<rect x="2" y="{height * 0.45}" width="{WIDTH - 4}" height="10" rx="5" fill="{grey(0.08)}"/>'
                     f'<rect x="6" y="{height * 0.45 + 2}" width="{WIDTH - 12}" height="2.5" rx="1.2" fill="{grey(0.95)}"/>')
    body += "</g>"
    return svg(height, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    for ponytail in (False, True):
        for style in STYLES:
            name = ("Ponytail_" if ponytail else "") + style
            for kind, suffix in (("repeat", ""), ("root", "-Root"), ("end", "-End")):
                with open(os.path.join(OUT, name + suffix + ".svg"), "w") as f:
                    f.write(piece(style, kind, ponytail))


if __name__ == "__main__":
    main()
