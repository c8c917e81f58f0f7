#!/usr/bin/env python3
"""Writes the hair head layout of every customer: content/Prefabs/Hair/<name>_HairHead.json, and
gives the customer of the "HairTest" scene the layout of her look (sylphine).

A hair head is an object placed at the centre of the customer's skull (rig units: the skull's
radius is 1.1, its centre 1.24 above the head bone) holding one root per lock: back hair around the crown behind the head, and a
fringe and two locks at each temple in front. Each root has its peg zone (the angles its first segment may take, pointing
away from the scalp), its flex table, sorting order and shape curve. Run it by hand; its
outputs are committed:
    python3 tools/hairlayout/make_hair_heads.py
"""
import json
import math
import os

CONTENT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
OUT = os.path.join(CONTENT, "Prefabs", "Hair")
TEST_SCENE = os.path.join(CONTENT, "Scenes", "HairTest.json")
FLEX = [80, 60, 46, 36, 30, 26, 22, 20]
STIFF_FLEX = [60, 44, 34, 28, 22, 18, 16, 14]

# name: (back length at the crown, at the sides, fringe length, fringe roots, wave scale, flex)
LOOKS = {
    "coralind": (2.8, 2.2, 0.75, 5, 0.10, FLEX),
    "lupetta": (3.2, 2.6, 0.3, 6, 0.25, FLEX),
    "morvella": (2.0, 1.8, 0.65, 6, 0.05, STIFF_FLEX),
    "ravinia": (2.6, 2.1, 0.8, 4, 0.30, FLEX),
    "seamora": (3.0, 2.4, 0.7, 6, 0.18, FLEX),
    "sylphine": (2.6, 2.1, 0.75, 5, 0.15, FLEX),
    "umbrine": (1.6, 1.4, 0.6, 6, 0.05, STIFF_FLEX),
    "zenobe": (2.2, 1.9, 0.7, 6, 0.35, FLEX),
}


# The hair texture's columns a root may draw from: column 15 is double width over column 14's
# pixels (and 31 over 30's), so a head uses 15 but not 14, and 30 but not 31.
COLUMNS = [i for i in range(31) if i != 14]
# Peg toggles are read relative to the head's angle, which is 270 for an upright head.
HEAD_ANGLE = 270.0
# The rig's skull: a circle of this radius around the hair head's origin (rig units).
SKULL = 1.1
# Where the skull's centre stands in the HairTest scene: the rig's head bone (3.54 above its feet)
# and 1.24 above it.
TEST_SKULL_CENTRE = [0.0, 4.78, 0.0]
# The rig's stubble slot ("seamora/stubble") draws its region centred 1.76 above the head bone:
# the stubble object sits there, so that a touch maps onto the region's pixels.
STUBBLE_CENTRE = [0.0, 1.76 - 1.24, 0.0]


def peg(direction_deg, spread=150.0):
    """Toggles of a hard zone of `spread` degrees centred on a direction (a segment at angle a points
    along (sin a, -cos a): 0 is straight down). The zone is where the first segment may not go."""
    centre = (direction_deg - HEAD_ANGLE) % 360
    lo = (centre - spread / 2) % 360
    hi = (centre + spread / 2) % 360
    lo, hi = round(lo, 1), round(hi, 1)
    return [lo, hi] if lo < hi else [0.0, hi, lo]


def rest_angle(outward, reach=75.0):
    """The angle nearest straight down within `reach` degrees of the outward direction: hair starts at rest."""
    signed = (outward + 180) % 360 - 180
    return max(signed - reach, min(0.0, signed + reach)) % 360


def root(name, index, x, y, z, kind, length, outward, sorting, wave, flex, phase, width, reach=75.0, max_length=None, mirror=-1):
    """A root; one on the right (x > 0) mirrors its left partner: its wave swings the other way and
    its column's pattern is flipped."""
    right = x > 1e-6
    return {
        "name": name,
        "position": [round(x, 3), round(y, 3), z],
        "components": [
            {
                "type": "HairRoot",
                "HairIndex": COLUMNS[index],
                "MirrorIndex": COLUMNS[mirror] if mirror >= 0 else -1,
                "StrandType": kind,
                "m_length": round(length, 2),
                "m_maxLength": max_length if max_length is not None else (14.0 if kind == "BACK" else 6.0),
                "m_minCutLength": 2.0 if kind == "BACK" else 0.3,
                "m_widthMultiplier": width,
                "m_segmentResolutionModifier": 0.5 if kind == "BACK" else 0.25,
                "CreationAngle": round(rest_angle(outward, reach), 1),
                # Leaving the scalp within `reach` degrees of its outward direction.
                "m_pegAngles": peg((outward + 180) % 360, 360.0 - 2 * reach),
                "m_flexAngles": flex,
                "m_sortingOrder": sorting,
                "m_textureMode": "H_MIRRORED" if right else "NORMAL",
                "ShapeCurve": {"offset": round(phase, 2), "frequency": 1.6, "scale": -wave if right else wave},
            },
            {"type": "MeshFilter"},
            {"type": "MeshRenderer"},
        ],
    }


def head(name, look):
    crown, side, fringe, fringe_count, wave, flex = look
    children = []
    # Back hair, drawn behind the head: 20 roots just inside the skull's outline from the left ear
    # over the crown to the right ear, each leaving the scalp outwards, longest at the crown.
    count = 20  # even: no root stands alone at the crown, so the hair parts evenly
    for k in range(count):
        a = math.radians(-125 + 250 * k / (count - 1))  # 0 at the crown, clockwise to the right
        x, y = math.sin(a) * SKULL * 0.95, math.cos(a) * SKULL * 0.95
        t = abs(k - (count - 1) / 2) / ((count - 1) / 2)
        length = crown + (side - crown) * t
        outward = math.degrees(math.atan2(x, -y)) % 360  # away from the skull
        # Drawn nearer towards the ears: the side locks lie over the ends of the crown's hair.
        z = round(0.4 + 0.01 * abs(k - (count - 1) / 2), 3)
        children.append(root(f"Back{k:02d}", k, x, y, z, "BACK", length, outward, -10, wave, flex, 0.35 * abs(k - (count - 1) / 2), 0.5,
                             mirror=count - 1 - k))
    # Front hair, drawn over the face: a fringe over the crown of the forehead that ends above the
    # brows, and at each temple a lock that frames the face beside the eyes, down to the cheek.
    index = count
    for k in range(fringe_count):
        u = (k + 0.5) / fringe_count
        a = math.radians(-52 + 104 * u)
        x, y = math.sin(a) * SKULL * 0.97, math.cos(a) * SKULL * 0.97
        length = max(y - (0.42 + fringe * 0.05), 0.3)
        children.append(root(f"Fringe{k:02d}", index, x, y, -0.4, "FRONT", length, 0.0, 10, wave * 0.3, flex,
                             0.5 * abs(k - (fringe_count - 1) / 2), 0.3, reach=35.0, mirror=count + fringe_count - 1 - k))
        index += 1
    locks = (64.0, 76.0)
    for side, side_sign in enumerate((-1, 1)):
        for k, deg in enumerate(locks):
            a = math.radians(side_sign * deg)
            x, y = math.sin(a) * SKULL * 0.98, math.cos(a) * SKULL * 0.98
            outward = 0.0
            length = y + 0.75 + fringe * 0.3
            mirror = index + len(locks) if side == 0 else index - len(locks)
            children.append(root(f"Lock{'L' if side_sign < 0 else 'R'}{k}", index, x, y, -0.4, "FRONT", length, outward, 10, wave * 0.5,
                                 flex, 0.7 * k, 0.17, reach=20.0, mirror=mirror))
            index += 1
    assert len(children) <= len(COLUMNS), name
    children.append({"name": "Stubble", "position": STUBBLE_CENTRE, "components": [{"type": "HairStubble"}]})
    return {
        "name": f"{name}_HairHead",
        "components": [{"type": "HairHead", "OuterRootClipperRadius": SKULL * 1.05, "InnerRootClipperRadius": 0.0}],
        "children": children,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, look in LOOKS.items():
        with open(os.path.join(OUT, f"{name}_HairHead.json"), "w") as f:
            json.dump(head(name, look), f, indent=1)
            f.write("\n")
    with open(TEST_SCENE) as f:
        scene = json.load(f)
    customer = next(o for o in scene["objects"] if o["name"] == "Customer")
    hair_head = next(c for c in customer["children"] if c["name"] == "HairHead")
    layout = head("sylphine", LOOKS["sylphine"])
    hair_head["position"] = TEST_SKULL_CENTRE
    hair_head["components"] = layout["components"]
    hair_head["children"] = layout["children"]
    with open(TEST_SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
