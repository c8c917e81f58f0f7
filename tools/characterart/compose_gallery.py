#!/usr/bin/env python3
"""Writes the developers' contact sheet of the customers, content/Scenes/CharacterGallery.json:
every customer in idle on the top row and in a reaction below, their names under them, and the
hand wearing a ring on the right.
Run from the repository root: python3 tools/characterart/compose_gallery.py
"""
import json
import os

# (skin, name shown, reaction); the reactions peak about 0.7 s in.
CUSTOMERS = [("sylphine", "Sylphine", "happy"), ("ravinia", "Ravinia", "laugh"), ("zenobe", "Zenobe", "surprised"),
             ("default", "Morvella", "laugh"), ("seamora", "Seamora", "happy"), ("coralind", "Coralind", "surprised"),
             ("lupetta", "Lupetta", "happy"), ("umbrine", "Umbrine", "laugh")]
SPACING, LEFT, SCALE = 2.25, -9.2, 0.72
ROWS = [("Idle", 6.2, None), ("Reaction", 0.4, 2)]  # (name, feet y, index of the animation)
BACKGROUND = [0.99, 0.93, 0.88, 1.0]
INK = [0.55, 0.32, 0.45, 1.0]
REFERENCE = (1920, 1080)
CAMERA_Y, CAMERA_SIZE = 5.6, 6.0


def customer(row, column, skin, reaction):
    name, feet, index = row
    x = LEFT + SPACING * column
    animation = "idle" if index is None else reaction
    component = {"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/Character/Character",
                 "m_animationName": animation}
    if skin != "default":
        component["m_initialSkin"] = skin
    return {"name": "%s_%s" % (name, skin), "position": [x, feet, 0], "scale": SCALE, "components": [component]}


def label(text, x, y, size=30):
    """A text centred on world point (x, y), placed on the canvas by the camera's framing."""
    units = REFERENCE[1] / (2 * CAMERA_SIZE)  # canvas units per world unit
    return {"name": "Label_" + text, "rect": True, "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pivot": [0.5, 0.5], "anchoredPosition": [round(x * units, 1), round((y - CAMERA_Y) * units, 1)],
            "sizeDelta": [300, 44],
            "components": [{"type": "Text", "m_text": text, "m_fontSize": size, "m_fontStyle": "BOLD",
                            "m_alignment": "MIDDLE_CENTER", "m_color": INK, "m_raycastTarget": False}]}


def main():
    objects = [{"name": "Camera", "position": [0, CAMERA_Y, 0],
                "components": [{"type": "Camera", "m_orthographicSize": CAMERA_SIZE,
                                "m_backgroundColor": BACKGROUND}]}]
    labels = []
    for column, (skin, shown, reaction) in enumerate(CUSTOMERS):
        for row in ROWS:
            objects.append(customer(row, column, skin, reaction))
        labels.append(label(shown, LEFT + SPACING * column, ROWS[0][1] - 0.35))
        labels.append(label(reaction, LEFT + SPACING * column, ROWS[1][1] - 0.35, 24))
    hand_x = LEFT + SPACING * len(CUSTOMERS) + 0.4
    objects.append({"name": "Hand", "position": [hand_x, 3.2, 0], "scale": 0.8,
                    "components": [{"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/Hand/Hand",
                                    "m_animationName": "ring_showcase"}]})
    labels.append(label("Hand", hand_x, 2.85))
    objects.append({"name": "Canvas", "rect": True,
                    "components": [{"type": "Canvas", "m_scaleMode": "SCALE_WITH_SCREEN_SIZE",
                                    "m_referenceResolution": list(REFERENCE), "m_matchWidthOrHeight": 1.0}],
                    "children": labels})
    with open(os.path.join("content", "Scenes", "CharacterGallery.json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
