#!/usr/bin/env python3
"""Composes the hair style patterns: the luminance and alpha of a strand, in greys, one root,
repeat and end piece per style ("<Style>-Root", "<Style>", "<Style>-End"), and the bald head's
base ("BaldHead"), as SVG in content/CustomisableTexture/HairStyles/. The build packs them into
the pattern atlas data/CustomisableTexture/HairStyles.atlas.txt and its page. A strand runs down
the piece: the root piece's top meets the scalp, the end piece's foot is the tip.
Run from the repository root: python3 tools/characterart/compose_hair.py
"""
import math
import os

from compose_customer import svg

W = 64              # strand width at the full resource level
ROOT_H, REPEAT_H, END_H = 96, 128, 128
FOLDER = os.path.join("content", "CustomisableTexture", "HairStyles")


def band(h, edge, strokes, light="#d8d8d8"):
    """The strand's body: a vertical band, its sides moved in by edge(y), a soft highlight, and
    the style's strokes inside it."""
    left = " L".join("%.1f %.1f" % (4 + edge(y), y) for y in range(0, h + 1, 4))
    right = " L".join("%.1f %.1f" % (W - 4 - edge(y), y) for y in range(h, -1, -4))
    d = "M%s L%s Z" % (left, right)
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#707070"/>'
            f'<stop offset="0.45" stop-color="{light}"/><stop offset="1" stop-color="#606060"/></linearGradient>'
            f'<clipPath id="c"><path d="{d}"/></clipPath></defs>\n  <path d="{d}" fill="url(#g)"/>'
            f'<g clip-path="url(#c)">{strokes}</g>')


def lines(paths, colour="#3a3a3a", width=3, opacity=0.6):
    return "".join(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
                   f'opacity="{opacity}"/>' for d in paths)


def wave_path(x, h, amplitude, period, phase=0.0):
    return "M" + " L".join("%.1f %d" % (x + amplitude * math.sin(2 * math.pi * (y / period) + phase), y)
                           for y in range(0, h + 1, 4))


def texture(style, h):
    """The style's strokes over h rows, repeating every REPEAT_H rows."""
    if style == "Straight":
        return lines(["M20 0 L 20 %d" % h, "M44 0 L 44 %d" % h], opacity=0.35)
    if style == "Wavy":
        return lines([wave_path(22, h, 8, 64), wave_path(42, h, 8, 64)], opacity=0.45)
    if style == "Curly":
        return lines(["M32 %d m -16 0 a 16 14 0 1 0 32 0 a 16 14 0 1 0 -32 0" % y for y in range(16, h, 32)],
                     width=4, opacity=0.5)
    if style == "Voltified":  # tight coils
        return lines(["M8 %d Q 32 %d 56 %d Q 32 %d 8 %d" % (y, y + 6, y + 8, y + 14, y + 16) for y in range(0, h, 16)],
                     width=3, opacity=0.55)
    if style == "Toasted":  # a soft frizz
        return lines(["M%d %d l %d %d" % (8 + (i * 23) % 48, (i * 37) % h, 6 if i % 2 else -6, 10)
                      for i in range(h // 4)], width=2, opacity=0.5)
    # Braid: lobes crossing from side to side.
    return lines(["M6 %d C 20 %d 44 %d 58 %d" % (y, y + 4, y + 20, y + 30) for y in range(0, h, 32)] +
                 ["M58 %d C 44 %d 20 %d 6 %d" % (y, y + 4, y + 20, y + 30) for y in range(16, h, 32)],
                 width=4, opacity=0.55)


def edge(style):
    if style == "Voltified":
        return lambda y: 3 + 3 * abs(math.sin(math.pi * y / 16))
    if style == "Curly":
        return lambda y: 2 + 5 * abs(math.sin(math.pi * y / 32))
    if style == "Toasted":
        return lambda y: 2 + 3 * abs(math.sin(y * 1.7))
    if style == "Wavy":
        return lambda y: 2 + 2 * math.sin(2 * math.pi * y / 64)
    return lambda y: 0.0


def pieces(style):
    base = style.replace("Ponytail_", "")
    # A ponytail's strands are gathered: narrower at the root.
    gather = 8 if style.startswith("Ponytail_") else 0
    e = edge(base)
    root = band(ROOT_H, lambda y: e(y) + gather * (1 - y / ROOT_H), texture(base, ROOT_H), "#bdbdbd")
    repeat = band(REPEAT_H, e, texture(base, REPEAT_H))
    # The tip tapers to a point at the foot.
    end = band(END_H, lambda y: e(y) + (W / 2 - 6) * (y / END_H) ** 2, texture(base, END_H))
    return {style + "-Root": (W, ROOT_H, root), style: (W, REPEAT_H, repeat), style + "-End": (W, END_H, end)}


STYLES = ["Straight", "Toasted", "Curly", "Voltified", "Braid", "Wavy"]


def main():
    os.makedirs(FOLDER, exist_ok=True)
    out = {}
    for style in STYLES + ["Ponytail_" + s for s in STYLES]:
        out.update(pieces(style))
    # The bald head: the scalp's soft shading where the hair grows, to be tinted with the skin.
    out["BaldHead"] = (232, 130, '''<defs><radialGradient id="s" cx="0.5" cy="0.9" r="0.8">
    <stop offset="0" stop-color="#a0a0a0" stop-opacity="0"/><stop offset="0.6" stop-color="#909090" stop-opacity="0.35"/>
    <stop offset="1" stop-color="#606060" stop-opacity="0.6"/></radialGradient></defs>
  <path d="M6 124 C 6 50 56 6 116 6 C 176 6 226 50 226 124 Z" fill="url(#s)"/>''')
    for name, (w, h, body) in out.items():
        with open(os.path.join(FOLDER, name + ".svg"), "w") as f:
            f.write(svg(w, h, body))


if __name__ == "__main__":
    main()
