"""Outline helpers for the character art: smooth closed paths through points, bumpy outlines
for curly hair, and the hair styles and face shapes the customers are composed from.

Every hair style answers {"hair_back": (w, h, body), "hair_front": (w, h, body)} in the same
frames as the straight style, so a look can change style without moving the rig's bones.
"""
import math


def smooth(points):
    """A closed Catmull-Rom curve through points, as cubic Bezier path data."""
    n = len(points)
    d = "M%.1f %.1f" % points[0]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.1f %.1f %.1f %.1f %.1f %.1f" % (c1 + c2 + p2)
    return d + " Z"


def bumps(points, radius):
    """A closed outline of outward arcs between successive points (points run clockwise)."""
    d = "M%.1f %.1f" % points[0]
    for i in range(len(points)):
        d += " A%d %d 0 0 1 %.1f %.1f" % ((radius, radius) + points[(i + 1) % len(points)])
    return d + " Z"


def ellipse_points(cx, cy, rx, ry, count, start=0.0, end=2 * math.pi):
    span = end - start
    closed = abs(span - 2 * math.pi) < 1e-6
    steps = count if closed else count - 1
    return [(cx + rx * math.cos(start + span * i / steps), cy + ry * math.sin(start + span * i / steps))
            for i in range(count)]


def cloud(cx, cy, rx, ry, count, radius):
    """Coily hair's soft silhouette: outward bumps around an ellipse."""
    return bumps(ellipse_points(cx, cy, rx, ry, count), radius)


def curls(cx, cy, rx, ry, count, colour, size=8, opacity=0.4):
    """Small curl strokes scattered inside an ellipse, for texture."""
    out = []
    for i in range(count):
        a = 2.399963 * i  # golden angle: an even scatter
        r = math.sqrt((i + 0.5) / count)
        x, y = cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)
        out.append('<path d="M%.1f %.1f a%d %d 0 1 1 %.1f %.1f" fill="none" stroke="%s" stroke-width="3" '
                   'stroke-linecap="round" opacity="%.2f"/>' % (x - 5, y, size, size, size * 1.25, size * 0.75,
                                                               colour, opacity))
    return "\n  ".join(out)


def head_path(w, h, jaw, chin):
    """A face outline: round at the top, the jaw and chin fuller (square) or narrower (heart)."""
    cx, top, bottom, left, right = w / 2, 6, h - 6, 6, w - 6
    mid = h * 0.46
    k = 0.552
    return ("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f "
            "C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z" % (
                cx, top, cx + k * (cx - left), top, right, mid - k * (mid - top), right, mid,
                right, mid + jaw * (bottom - mid), cx + chin * (cx - left), bottom, cx, bottom,
                cx - chin * (cx - left), bottom, left, mid + jaw * (bottom - mid), left, mid,
                left, mid - k * (mid - top), cx - k * (cx - left), top, cx, top))


def _gradient(ident, c):
    return (f'<defs><linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{c["hair_light"]}"/><stop offset="1" stop-color="{c["hair"]}"/>'
            f'</linearGradient></defs>')


def _filled(d, c, fill=None):
    return (f'<path d="{d}" fill="{fill or c["hair"]}" stroke="{c["hair_shade"]}" stroke-width="5" '
            f'stroke-linejoin="round"/>')


def _strands(paths, c, width=4, opacity=0.45):
    return "\n  ".join(f'<path d="{d}" fill="none" stroke="{c["hair_shade"]}" stroke-width="{width}" '
                       f'stroke-linecap="round" opacity="{opacity}"/>' for d in paths)


def _shine(d, width=6):
    return f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round" opacity="0.25"/>'


def straight(c):
    back = f'''
  {_gradient("hb", c)}
  <path d="M150 8 C 60 8 20 70 22 150 C 24 200 10 240 18 290 C 24 318 60 322 80 300
           C 92 318 120 320 132 300 L 168 300 C 180 320 208 318 220 300 C 240 322 276 318 282 290
           C 290 240 276 200 278 150 C 280 70 240 8 150 8 Z"
        fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M60 120 C 50 180 56 240 48 286", "M240 120 C 250 180 244 240 252 286"], c)}'''
    front = f'''
  {_gradient("hf", c)}
  <path d="M128 6 C 54 6 8 44 10 104 C 12 124 22 130 30 118 C 38 96 52 80 70 72
           C 96 92 140 84 160 62 C 178 82 206 90 224 104 C 232 124 246 124 248 104
           C 250 44 202 6 128 6 Z"
        fill="url(#hf)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_shine("M80 26 C 100 16 130 14 150 20")}'''
    return {"hair_back": (300, 330, back), "hair_front": (256, 134, front)}


def coily(c):
    back = f'''
  <defs><radialGradient id="hb" cx="0.45" cy="0.35" r="0.6">
    <stop offset="0" stop-color="{c['hair_light']}"/><stop offset="1" stop-color="{c['hair']}"/></radialGradient></defs>
  <path d="{cloud(180, 176, 160, 142, 22, 26)}" fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {curls(180, 176, 120, 100, 14, c['hair_shade'])}'''
    front = f'''
  {_filled(cloud(128, 58, 112, 36, 12, 14), c)}
  {curls(128, 56, 80, 18, 7, c['hair_shade'])}'''
    return {"hair_back": (360, 390, back), "hair_front": (256, 134, front)}


def _long_outline(bottom, wave, lobes):
    """A long hair outline (clockwise from the crown): a dome, sides falling to bottom with a
    gentle wave, and a scalloped tip line of lobes."""
    pts = ellipse_points(150, 150, 128, 142, 5, -math.pi / 2, 0)
    for i in range(1, 6):
        t = i / 5
        pts.append((278 - 6 * t + wave * math.sin(t * 3 * math.pi), 150 + (bottom - 150) * t))
    for i in range(1, lobes):
        x = 272 - 244 * i / lobes
        pts.append((x, bottom + (6 if i % 2 else -14)))
    for i in range(5, 0, -1):
        t = i / 5
        pts.append((22 + 6 * t - wave * math.sin(t * 3 * math.pi), 150 + (bottom - 150) * t))
    pts += ellipse_points(150, 150, 128, 142, 5, math.pi, 1.5 * math.pi)[:-1]
    return pts


def wavy(c):
    """Long, loose waves with a side-swept fringe."""
    back = f'''
  {_gradient("hb", c)}
  <path d="{smooth(_long_outline(306, 12, 8))}" fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M52 130 C 40 170 64 200 48 240 C 40 262 52 280 46 296",
             "M248 130 C 260 170 236 200 252 240 C 260 262 248 280 254 296"], c)}'''
    front_pts = [(14, 112), (20, 58), (60, 20), (128, 6), (196, 18), (238, 56), (250, 112), (238, 124),
                 (214, 96), (170, 76), (124, 66), (88, 60), (62, 80), (40, 112), (24, 128)]
    front = f'''
  {_gradient("hf", c)}
  <path d="{smooth(front_pts)}" fill="url(#hf)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M96 30 C 140 36 190 60 224 100", "M70 40 C 120 44 170 66 200 90"], c, 3, 0.4)}
  {_shine("M70 24 C 100 14 140 14 170 24")}'''
    return {"hair_back": (300, 330, back), "hair_front": (256, 134, front)}


def curly(c):
    """Shoulder-length ringlets: a long outline of round curls, curly bangs."""
    outline = _long_outline(300, 6, 8)
    ringlets = outline[::2]
    # The curls bulge past the straight style's frame: a frame 40 pixels larger on the same centre.
    back = f'''
  <defs><radialGradient id="hb" cx="0.5" cy="0.35" r="0.7">
    <stop offset="0" stop-color="{c['hair_light']}"/><stop offset="1" stop-color="{c['hair']}"/></radialGradient></defs>
  <g transform="translate(20 20)">
  <path d="{bumps(ringlets, 34)}" fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {curls(150, 200, 120, 110, 16, c['hair_shade'], 9, 0.5)}
  </g>'''
    front = f'''
  {_filled(cloud(128, 62, 112, 40, 14, 17), c)}
  {curls(128, 58, 86, 20, 9, c['hair_light'], 7, 0.7)}'''
    return {"hair_back": (340, 370, back), "hair_front": (256, 134, front)}


def bun(c):
    """Short hair swept back into a round bun on top."""
    back = f'''
  {_gradient("hb", c)}
  <ellipse cx="150" cy="152" rx="132" ry="126" fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5"/>
  <circle cx="150" cy="50" r="42" fill="{c['hair']}" stroke="{c['hair_shade']}" stroke-width="5"/>
  {_strands(["M124 40 C 140 22 168 26 174 46", "M128 62 C 146 76 170 70 176 56"], c, 4, 0.5)}'''
    front_pts = [(12, 116), (16, 58), (58, 18), (128, 6), (198, 18), (240, 58), (244, 116), (230, 118),
                 (214, 84), (186, 64), (160, 70), (128, 58), (96, 70), (70, 64), (42, 84), (26, 118)]
    front = f'''
  {_gradient("hf", c)}
  <path d="{smooth(front_pts)}" fill="url(#hf)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M60 40 C 80 30 100 34 112 48", "M144 48 C 160 32 184 32 200 42"], c, 3, 0.45)}
  {_shine("M84 22 C 110 14 146 14 172 22")}'''
    return {"hair_back": (300, 330, back), "hair_front": (256, 134, front)}


def bob(c):
    """A chin-length bob with blunt bangs."""
    back_pts = [(150, 8), (234, 30), (276, 100), (282, 180), (280, 252), (262, 282), (220, 286), (150, 280),
                (80, 286), (38, 282), (20, 252), (18, 180), (24, 100), (66, 30)]
    back = f'''
  {_gradient("hb", c)}
  <path d="{smooth(back_pts)}" fill="url(#hb)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M56 120 C 48 170 50 220 54 268", "M244 120 C 252 170 250 220 246 268"], c)}'''
    front_pts = [(10, 128), (14, 60), (60, 16), (128, 6), (196, 16), (242, 60), (246, 128), (232, 130),
                 (222, 100), (180, 104), (128, 106), (76, 104), (34, 100), (24, 130)]
    front = f'''
  {_gradient("hf", c)}
  <path d="{smooth(front_pts)}" fill="url(#hf)" stroke="{c['hair_shade']}" stroke-width="5" stroke-linejoin="round"/>
  {_strands(["M80 40 L 76 98", "M128 36 L 128 100", "M176 40 L 180 98"], c, 3, 0.35)}
  {_shine("M70 28 C 100 16 150 16 186 28")}'''
    return {"hair_back": (300, 330, back), "hair_front": (256, 134, front)}


def crop(c):
    """A short, tapered crop of tight coils, flecked with grey."""
    specks = "".join('<circle cx="%.1f" cy="%.1f" r="2.6" fill="%s" opacity="0.8"/>' % (x, y, c["hair_light"])
                     for x, y in ellipse_points(150, 150, 96, 80, 23) + ellipse_points(150, 140, 52, 40, 11))
    back = f'''
  {_filled(cloud(150, 156, 134, 126, 28, 15), c)}
  {specks}'''
    front_specks = "".join('<circle cx="%.1f" cy="%.1f" r="2.4" fill="%s" opacity="0.8"/>' % (x, y, c["hair_light"])
                           for x, y in ellipse_points(128, 52, 84, 22, 13))
    front = f'''
  {_filled(cloud(128, 54, 112, 34, 20, 10), c)}
  {front_specks}'''
    return {"hair_back": (300, 330, back), "hair_front": (256, 134, front)}


HAIR_STYLES = {"straight": straight, "coily": coily, "wavy": wavy, "curly": curly, "bun": bun, "bob": bob,
               "crop": crop}
