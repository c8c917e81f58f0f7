"""Writes the character select scene "Scenes/CharacterSelect" and its eight character templates.
Run from the repository root: python3 tools/lobbyscenes/make_characterselect.py (outputs committed)."""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from ui import PINK, button, image, rect  # noqa: E402

CHARACTERS = ["SYLPHINE", "RAVINIA", "ZENOBE", "MORVELLA", "SEAMORA", "CORALIND", "LUPETTA", "UMBRINE"]


def character(name):
    # The rig stands on its feet at the origin, about 6 units tall: the tap area covers her.
    return {"name": f"Character_{name}", "components": [
        {"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/Character/Character", "m_animationName": "idle"},
        {"type": "BoxCollider2D", "m_size": [2.6, 6.0], "m_offset": [0.0, 3.0]}]}


def scene():
    paths = [f"Prefabs/CharacterSelect/Character_{n}" for n in CHARACTERS]
    name = rect("NamePlate", (0, -70), (420, 96), (0.5, 1), components=[image("UIAtlas/CharacterSelect:name_plate", sliced=True)],
                children=[rect("Name", (0, 2), (400, 90), components=[
                    {"type": "Text", "m_fontSize": 54, "m_fontStyle": "BOLD", "m_alignment": "MIDDLE_CENTER",
                     "m_color": PINK, "m_raycastTarget": False}])])
    ui = rect("UI", stretch=True, children=[name])
    canvas = rect("Canvas", stretch=True, components=[
        {"type": "Canvas", "m_scaleMode": "SCALE_WITH_SCREEN_SIZE", "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 0.5},
        {"type": "UICanvasController"}], children=[
        rect("UICharacterSelect", stretch=True, components=[
            {"type": "UICharacterSelect", "m_UIContainer": "UICharacterSelect/UI", "m_characterPrefabs": paths,
             "m_nameText": "UICharacterSelect/UI/NamePlate/Name"}], children=[ui])])
    del canvas["anchorMin"], canvas["anchorMax"], canvas["sizeDelta"]
    return {"objects": [
        {"name": "Director", "components": [{"type": "CharacterSelectDirector"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "SelectCamera", "tag": "MainCamera", "position": [0, -2.9, -10],
         "components": [{"type": "Camera", "m_orthographicSize": 3.6, "m_backgroundColor": [0.95, 0.86, 1.0, 1.0]}]},
        {"name": "Stage", "position": [0, -2.9, 0], "scale": [1.64, 1.64, 1],
         "components": [{"type": "SpriteRenderer", "m_sprite": "UIAtlas/CharacterSelect:stage", "m_sortingOrder": -100}]},
        canvas, {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"}]}


def write(path, data):
    Path(path).write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


for n in CHARACTERS:
    write(f"content/Prefabs/CharacterSelect/Character_{n}.json", character(n))
write("content/Scenes/CharacterSelect.json", scene())
