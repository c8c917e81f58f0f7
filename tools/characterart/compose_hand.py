#!/usr/bin/env python3
"""Composes the hand rig the nail salon paints: writes its SVG parts into
content/Skeletons/Hand/art/ and the skeleton into content/Skeletons/Hand/Hand.json.

The hand is seen from the back, fingers up, so every nail faces the player. Each finger has a
base bone and a "<finger>_bone_tip" bone carrying its nail, and a "<finger>_ring_slot" slot (the
ring finger's is "ring_finger_ring_slot").
The five nail shapes are regions of one size, so any shape can be worn on any finger.
It also writes the hand avatar's grey pages (content/Skeletons/HandAvatar/art/), the hand's colour
parts (content/Nails/HandParts.json), each customer's hand colours
(content/Characters/CharacterHands.json) and the nail view's finger (content/Nails/SingleFinger.svg).
Run from the repository root: python3 tools/characterart/compose_hand.py
"""
import json
import os

from compose_customer import MORVELLA, region, svg

PX = 100
NAIL_W, NAIL_H = 36, 48
NAIL_SHAPES = {
    "nail_round_large_outline_Duplicate": "M4 20 C 4 6 32 6 32 20 L 32 44 L 4 44 Z",
    "nail_oval_large_outline": "M4 22 C 4 2 32 2 32 22 L 32 44 L 4 44 Z",
    "nail_round_large_outline": "M4 20 C 4 6 32 6 32 20 L 32 44 L 4 44 Z",
    "nail_almond_large_outline": "M18 3 C 28 10 32 20 32 28 L 32 44 L 4 44 L 4 28 C 4 20 8 10 18 3 Z",
    "nail_square_large_outline": "M4 10 C 4 6 6 5 10 5 L 26 5 C 30 5 32 6 32 10 L 32 44 L 4 44 Z",
}
# finger: (base x, base y, length, width, rotation)
FINGERS = {
    "thumb": (-0.92, 1.2, 1.15, 0.46, 48),
    "index": (-0.6, 2.35, 1.45, 0.44, 4),
    "middle": (-0.19, 2.45, 1.65, 0.44, 0),
    "ring": (0.22, 2.4, 1.5, 0.44, -3),
    "little": (0.6, 2.25, 1.15, 0.4, -8),
}


def parts(c):
    p = {
        "cuff": (220, 90, f'''
  <rect x="6" y="6" width="208" height="78" rx="22" fill="{c['top']}" stroke="{c['top_shade']}" stroke-width="5"/>
  <path d="M20 22 L 200 22" stroke="{c['top_trim']}" stroke-width="6" stroke-linecap="round"/>'''),
        "palm": (204, 200, f'''
  <path d="M30 8 L 174 8 C 194 8 198 30 196 60 L 188 150 C 184 186 150 196 102 196 C 54 196 20 186 16 150 L 8 60 C 6 30 10 8 30 8 Z"
        fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="5" stroke-linejoin="round"/>'''),
        # Palm skin over the finger roots, so fingers and palm read as one hand.
        "palm_cover": (182, 56, f'''
  <defs><linearGradient id="pc" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0.5" stop-color="{c['skin']}"/><stop offset="1" stop-color="{c['skin']}" stop-opacity="0"/></linearGradient></defs>
  <rect x="0" y="0" width="182" height="56" rx="6" fill="url(#pc)"/>'''),
        "ring_band": (54, 22, f'''
  <rect x="3" y="5" width="48" height="12" rx="6" fill="#ffd35c" stroke="#d9a62b" stroke-width="3"/>
  <circle cx="27" cy="11" r="8" fill="#ff7ab0" stroke="#d94d86" stroke-width="3"/>
  <circle cx="24" cy="8" r="2.5" fill="#ffffff"/>'''),
    }
    for finger, (_, _, length, width, _) in FINGERS.items():
        w, h = int(width * PX), int(length * PX)
        p["finger_" + finger] = (w, h, f'''
  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{(w - 6) // 2}" fill="{c['skin']}" stroke="{c['skin_shade']}" stroke-width="4"/>
  <path d="M{w * 0.3:.0f} {h * 0.55:.0f} C {w * 0.45:.0f} {h * 0.58:.0f} {w * 0.6:.0f} {h * 0.58:.0f} {w * 0.7:.0f} {h * 0.55:.0f}"
        fill="none" stroke="{c['skin_shade']}" stroke-width="3" stroke-linecap="round" opacity="0.5"/>''')
    for shape, d in NAIL_SHAPES.items():
        p[shape] = (NAIL_W, NAIL_H, f'''
  <path d="{d}" fill="#fff1f4" stroke="#e9b7c2" stroke-width="3" stroke-linejoin="round"/>
  <path d="M10 16 C 12 12 16 10 20 10" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>''')
    return p


def ring_slot(finger):
    """The ring slot of a finger; the ring finger's is named after the finger's full name."""
    return ("ring_finger" if finger == "ring" else finger) + "_ring_slot"


def rig(p):
    bones = [{"name": "root"}, {"name": "wrist", "parent": "root", "y": 0.5}, {"name": "palm", "parent": "wrist", "y": 0.3}]
    slots = [{"name": "cuff", "bone": "wrist", "attachment": "cuff"}, {"name": "palm", "bone": "palm", "attachment": "palm"}]
    skin = {"cuff": {"cuff": region("cuff", 0, -0.1, *p["cuff"][:2])},
            "palm": {"palm": region("palm", 0, 0.95, *p["palm"][:2])}}
    for finger, (x, y, length, _, rotation) in FINGERS.items():
        bones.append({"name": finger + "_bone", "parent": "palm", "x": x, "y": y - 0.55, "rotation": rotation})
        bones.append({"name": finger + "_bone_tip", "parent": finger + "_bone", "y": length - NAIL_H / PX / 2 - 0.06})
        name = "finger_" + finger
        # The thumb behind the palm and cuff; the other fingers' roots under the palm cover.
        slots.insert(0 if finger == "thumb" else len(slots), {"name": name, "bone": finger + "_bone", "attachment": name})
        skin[name] = {name: region(name, 0, length / 2 - 0.05, *p[name][:2])}
    slots.append({"name": "palm_cover", "bone": "palm", "attachment": "palm_cover"})
    skin["palm_cover"] = {"palm_cover": region("palm_cover", 0, 1.95 - 0.04 - 0.28, *p["palm_cover"][:2])}
    for finger in FINGERS:
        nail = finger + "_nail"
        setup = "nail_round_large_outline_Duplicate" if finger == "thumb" else "nail_oval_large_outline"
        slots.append({"name": nail, "bone": finger + "_bone_tip", "attachment": setup})
        skin[nail] = {shape: region(shape, 0, 0, NAIL_W, NAIL_H) for shape in NAIL_SHAPES}
    for finger in FINGERS:
        ring = ring_slot(finger)
        slots.append({"name": ring, "bone": finger + "_bone"})
        skin[ring] = {"ring_band": region("ring_band", 0, 0.5, *p["ring_band"][:2])}
    wiggle = {}
    for i, finger in enumerate(FINGERS):
        t = 0.3 * i
        wiggle[finger + "_bone"] = {"rotate": [{"time": 0, "value": 0}, {"time": 0.5 + t, "value": 0, "curve": [0.42, 0, 0.58, 1]},
                                               {"time": 0.8 + t, "value": 6}, {"time": 1.1 + t, "value": 0}, {"time": 3.0, "value": 0}]}
    wiggle["wrist"] = {"rotate": [{"time": 0, "value": 0, "curve": [0.42, 0, 0.58, 1]}, {"time": 1.5, "value": 3, "curve": [0.42, 0, 0.58, 1]},
                                  {"time": 3.0, "value": 0}]}
    # Rings are the player's: the rig wears none, but its showcase (for the viewers) wears one.
    showcase = {"bones": wiggle, "slots": {ring_slot("ring"): {"attachment": [{"time": 0, "name": "ring_band"}]}},
                "duration": 3.0}
    return {"skeleton": {"name": "Hand"}, "bones": bones, "slots": slots, "skins": {"default": skin},
            "animations": {"idle": {"bones": wiggle, "duration": 3.0}, "ring_showcase": showcase}}


# The hand avatar's pages are recoloured per customer from each pixel's red channel, so its art
# is drawn in greys: the skin mid grey (the gradient's middle), the outlines dark.
GREY = dict(MORVELLA, skin="#8c8c8c", skin_shade="#383838")
SKIN_SLOTS = ["palm", "palm_cover"] + ["finger_" + finger for finger in FINGERS]


def write_art(folder, p):
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, body) in p.items():
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(svg(w, h, body))


def main():
    base = os.path.join("content", "Skeletons", "Hand")
    p = parts(MORVELLA)
    write_art(os.path.join(base, "art"), p)
    # Same parts, same sizes, so the grey pages pack to the same layout as the rig's.
    write_art(os.path.join("content", "Skeletons", "HandAvatar", "art"), parts(GREY))
    with open(os.path.join(base, "Hand.json"), "w") as f:
        json.dump(rig(p), f, indent=1)
        f.write("\n")
    with open(os.path.join("content", "Nails", "HandParts.json"), "w") as f:
        json.dump({"Skin": {"Slots": SKIN_SLOTS}, "Cuff": {"Slots": ["cuff"]}}, f, indent=1)
        f.write("\n")
    with open(os.path.join("content", "Characters", "CharacterHands.json"), "w") as f:
        names = ["sylphine", "ravinia", "zenobe", "morvella", "seamora", "coralind", "lupetta", "umbrine"]
        json.dump({n: {"Skin": "Skin" + n.capitalize(), "Cuff": "Unchanged"} for n in names}, f, indent=1)
        f.write("\n")
    # The nail view's enlarged finger, recoloured like the hand.
    w, h, body = parts(GREY)["finger_index"]
    with open(os.path.join("content", "Nails", "SingleFinger.svg"), "w") as f:
        f.write(svg(w, h, body))


if __name__ == "__main__":
    main()
