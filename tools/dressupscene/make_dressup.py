#!/usr/bin/env python3
"""Writes the dress-up scene and its templates:

- content/Scenes/Dressup.json: the boutique, the customer's place, the six garment menus with
  their tab bar, the validate and home buttons, the tutorial avatar and the curtain;
- content/Prefabs/UI/UIClothingSelectButton.json: one garment button;
- content/Prefabs/Particles/clothing_shine_particles.json: the burst where a garment goes on.
Each menu's list is as wide as the columns its garments of the outfit bank need.
Run from the repository root after compose_wardrobe.py: python3 tools/dressupscene/make_dressup.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lobbyscenes"))
from ui import button, image, message, rect  # noqa: E402

A = "UIAtlas/DressUp:"
# (tab name, section, menu object, categories, tab icon); the order of the tab bar.
MENUS = [
    ("Bottoms", "Clothing-Bottoms", ("shorts", "trousers", "skirt"), "tab_bottom"),
    ("Dresses", "Clothing-Dresses", ("dress_long",), "tab_dress"),
    ("Tops", "Clothing-Tops", ("top",), "tab_top"),
    ("Shoes", "Clothing-Shoes", ("shoes", "boots"), "tab_shoe"),
    ("Socks", "Clothing-Socks", ("socks",), "tab_sock"),
    ("Accessories", "Clothing-Other", ("necklaces", "earrings"), "tab_accessory"),
]
PANEL = (540, 548)        # the menu card, 24 from the right and 16 from the top of the screen
TAB, TAB_GAP = 72, 10     # tab buttons, their centres 50 below the card's top
CELL, GAP, ROWS = 102, 10, 4
VIEW = (4 * CELL + 3 * GAP + 8, ROWS * CELL + (ROWS - 1) * GAP)
LIST_Y = PANEL[1] / 2 - 96 - VIEW[1] / 2  # the list's centre from the card's: its top 96 below the card's top
# A list shows four rows at once; a menu with more garments scrolls within them.
# Camera: the customer (world x 0) left of the middle, her soles near the bottom of the screen.
CAMERA = {"position": [5.0, 4.6, -10], "size": 10.6}


def garment_counts():
    with open("content/Outfits/OutfitBank.json") as f:
        bank = json.load(f)
    counts = {}
    for item in bank.values():
        counts[item["Category"].lower()] = counts.get(item["Category"].lower(), 0) + 1
    return counts


def menu(name, categories, counts):
    path = f"UIDressUp/UI/Panel/ClothingMenus/{name}"
    n = sum(counts.get(c, 0) for c in categories)
    rows = max(ROWS, math.ceil(n / 4))
    sub = rect("SubMenu", (0, 0), (VIEW[0], rows * CELL + (rows - 1) * GAP), (0, 1), pivot=(0, 1), components=[
        {"type": "GridLayoutGroup", "m_cellSize": [CELL, CELL], "m_spacing": [GAP, GAP], "m_constraint": "FIXED_COLUMN_COUNT",
         "m_constraintCount": 4, "m_padding": [4, 4, 0, 0]},
        {"type": "UINavigationManager", "m_autoInit": False, "m_selectFirstOnStart": False},
        # Marks the sorted list and its scroll view.
        {"type": "UIScrollViewStartScroll", "m_scrollRect": path + "/List", "m_autoStart": False}])
    # The list clips to its four rows and scrolls up and down when a menu holds more garments.
    view = rect("List", (0, LIST_Y), VIEW, (0.5, 0.5), components=[
        {"type": "Image", "m_color": [1, 1, 1, 0.0], "m_raycastTarget": True}, {"type": "RectMask"},
        {"type": "ScrollRect", "m_content": path + "/List/SubMenu", "m_horizontal": False, "m_vertical": True},
        {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.18, "HiddenPostion": [0, LIST_Y, 0],
         "ShownPosition": [0, LIST_Y, 0]}], children=[sub])
    return rect(name, stretch=True, components=[{"type": "UIAppearStaggeredList", "animationDelay": 0.02}], children=[view])


def tab(index, label, name, icon):
    x = -((len(MENUS) - 1) * (TAB + TAB_GAP)) / 2 + index * (TAB + TAB_GAP)
    return rect(label, (x, PANEL[1] / 2 - 50), (TAB, TAB), components=[
        {"type": "UINavigationElement", "StandardBackdrop": "tab", "HighlightedBackdrop": "tab_on",
         "m_subMenu": f"UIDressUp/UI/Panel/ClothingMenus/{name}"},
        {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"}], children=[
        rect("Backdrop", stretch=True, components=[image(A + "tab", raycast=True), {"type": "UISpriteSetter", "m_atlas": "DressUp",
                                                                                   "m_key": "tab"}]),
        rect("Icon", (0, 2), (TAB * 0.62, TAB * 0.62), components=[image(A + icon, preserve=True)])])


def validate_button():
    return rect("ValidateButton", (-100, 20), (340, 130), (1, 0), pivot=(1, 0), components=[
        {"type": "UIValidateButton"}, {"type": "Button"}, {"type": "UIButtonInteractionController"},
        message("validate"), {"type": "TutorialTrackerMono", "TrackerName": "ValidateButton", "SendTutorialMessage": True}], children=[
        rect("Track", (0, 0), (280, 70), (0, 0.5), pivot=(0, 0.5),
             components=[image("UIAtlas/Activity:validate_track")]),
        rect("ProgressFill", (0, 0), (280, 70), (0, 0.5), pivot=(0, 0.5),
             components=[dict(image("UIAtlas/Activity:validate_fill"), m_type="FILLED", m_fillAmount=0)]),
        rect("ProgressIcon", (0, 0), (120, 120), (1, 0.5),
             components=[image("UIAtlas/Icons:Icon_SalonDressup01", preserve=True)]),
        rect("DoneContainer", (0, 0), (150, 150), (1, 0.5), children=[
            rect("DoneRays1", size=(260, 260), components=[image("UIAtlas/Activity:validate_rays")]),
            rect("DoneRays2", size=(200, 200), components=[image("UIAtlas/Activity:validate_rays", [1.0, 0.8, 0.9, 0.9])]),
            rect("DoneTick", size=(150, 150), components=[image("UIAtlas/Icons:Icon_Tick", preserve=True)])]),
        # The tutorial's finger comes down on the top of the icon.
        rect("TutorialPoint", (0, 0), (10, 10), (1, 1), components=[{"type": "TutorialTrackerMono", "TrackerName": "ValidatePoint"}])])


def scene():
    counts = garment_counts()
    # Icons stay in their slots: the card's pivot is its centre, the slot's anchors its top right.
    panel = rect("Panel", (-24, -16), PANEL, (1, 1), pivot=(1, 1), components=[image("UIAtlas/LobbyUI:panel", sliced=True)],
                 children=[
                     rect("DressUpNavigation", stretch=True, components=[
                         {"type": "UINavigationManager", "m_selectFirstOnStart": False}],
                         children=[tab(i, label, name, icon) for i, (label, name, _, icon) in enumerate(MENUS)]),
                     rect("ClothingMenus", stretch=True, children=[menu(name, cats, counts) for _, name, cats, _ in MENUS]),
                 ])
    home = button("HomeButton", (70, -70), (100, 100), (0, 1), "UIAtlas/LobbyUI:round_button", A + "icon_home",
                  actions=[message("finish")])
    ui = rect("UIDressUp", stretch=True, components=[
        {"type": "UIDressUp", "m_UIContainer": "UIDressUp/UI", "m_activeAfterInitialization": False}],
        children=[rect("UI", stretch=True, children=[home, panel, validate_button()])])
    tutorial = {
        "name": "TutorialAvatar", "rect": True, "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [0, 0],
        "components": [{"type": "UITutorialAvatar", "m_avatar": "TutorialAvatar/Avatar",
                        "m_messageAnchor": "TutorialAvatar/Avatar/Anchor"}],
        "children": [{"name": "Avatar", "rect": True, "active": False, "anchoredPosition": [150, -140], "sizeDelta": [240, 240],
                      "components": [{"type": "UIAnimationScale", "m_duration": 0.3, "m_showEasing": "BACK_EASE_OUT"},
                                     {"type": "SkeletonGraphic", "m_skeletonDataAsset": "Skeletons/Character/Character",
                                      "m_initialSkin": "lupetta", "m_animationName": "idle", "m_unitSize": 45,
                                      "m_raycastTarget": False}],
                      "children": [{"name": "Anchor", "rect": True, "anchoredPosition": [120, 360]}]}]}
    # The canvas stands in the world over the camera's view, so that the progress sparkles fly from
    # the customer to the validate button in one space.
    height = 2 * CAMERA["size"]
    width = height * 1280 / 720
    canvas = rect("Canvas", components=[
        {"type": "Canvas", "m_renderMode": "WORLD_SPACE", "m_sortingOrder": 5}, {"type": "UICanvasController"}],
        children=[ui, tutorial])
    del canvas["anchorMin"], canvas["anchorMax"], canvas["anchoredPosition"]
    canvas.update({"sizeDelta": [1280, 720], "position": [CAMERA["position"][0], CAMERA["position"][1], 0],
                   "scale": [height / 720, height / 720, 1]})
    return {"objects": [
        {"name": "Director", "components": [{"type": "DressUpDirector"}]},
        # Her reactions to the clothes.
        {"name": "CustomerAnimation", "components": [{"type": "CharacterAnimationSettingsMono", "Settings": "AnimationSettings/Activity_Customer"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Camera", "tag": "MainCamera", "position": CAMERA["position"],
         "components": [{"type": "Camera", "m_orthographicSize": CAMERA["size"], "m_backgroundColor": [0.98, 0.9, 0.96, 1.0]}]},
        {"name": "Boutique", "position": [CAMERA["position"][0], CAMERA["position"][1], 0],
         "scale": [width / 6.4, height / 3.6, 1],
         "components": [{"type": "SpriteRenderer", "m_sprite": A + "boutique", "m_sortingOrder": -100}]},
        canvas,
        {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"},
    ]}


def clothing_button():
    return {
        "name": "UIClothingSelectButton", "rect": True, "sizeDelta": [CELL, CELL],
        "components": [
            image(A + "item", raycast=True), {"type": "UISpriteSetter", "m_atlas": "DressUp", "m_key": "item"},
            {"type": "Button", "m_pressedColor": [0.85, 0.85, 0.85, 1.0]},
            {"type": "UIButtonInteractionController"},
            # The lock offer first; the tutorial hears the tap before the garment goes on (which ends the button's actions).
            {"type": "FALockedButtonController"},
            {"type": "TutorialTrackerMono", "TrackPosition": True, "SendTutorialMessage": True},
            {"type": "FADressUpApplyClothing"},
            {"type": "UINavigationElement", "StandardBackdrop": "item", "HighlightedBackdrop": "item_on", "Backdrop": ""},
            {"type": "InterleaverSortType"},
            {"type": "UIButtonStatus"},
            {"type": "UILockedButtonStatusController"},
        ],
        "children": [
            {"name": "Icon", "rect": True, "sizeDelta": [CELL - 22, CELL - 22],
             "components": [image(preserve=True), {"type": "UISpriteSetter", "m_atlas": "DressUpIcons", "m_key": ""}]},
            {"name": "ButtonStatus", "rect": True, "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-16, -16],
             "sizeDelta": [40, 40],
             "components": [image(preserve=True), {"type": "UISpriteSetter", "m_atlas": "Icons", "m_key": "Icon_Lock"}]},
        ],
    }


def shine_particles():
    return {
        "name": "clothing_shine_particles", "position": [0, 0, 0],
        "components": [{
            "type": "ParticleSystem", "m_sortingOrder": 60, "m_maxParticles": 80, "m_looping": False, "m_playOnAwake": False,
            "m_duration": 0.8, "m_rateOverTime": 0, "m_bursts": [{"m_time": 0, "m_count": 26, "m_cycles": 1}],
            "m_simulationSpace": "WORLD", "m_shape": "CIRCLE", "m_radius": 2.2,
            "m_startLifetime": {"m_min": 0.5, "m_max": 0.9}, "m_startSpeed": {"m_min": 1.0, "m_max": 3.0},
            "m_startSize": {"m_min": 0.6, "m_max": 1.3}, "m_startRotation": {"m_min": 0, "m_max": 360},
            "m_startColor": [1.0, 0.97, 0.66, 1.0], "m_startColor2": [1.0, 0.72, 0.9, 1.0],
            "m_sprite": "UIAtlas/Particles:sparkle",
            "m_colorOverLifetime": [{"m_time": 0, "m_colour": [1, 1, 1, 1]}, {"m_time": 0.7, "m_colour": [1, 1, 1, 0.9]},
                                    {"m_time": 1, "m_colour": [1, 1, 1, 0]}],
            "m_sizeOverLifetime": [{"m_time": 0, "m_value": 0.4}, {"m_time": 0.3, "m_value": 1.0}, {"m_time": 1, "m_value": 0.2}]}],
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("content/Scenes/Dressup.json", scene())
    write("content/Prefabs/UI/UIClothingSelectButton.json", clothing_button())
    write("content/Prefabs/Particles/clothing_shine_particles.json", shine_particles())


if __name__ == "__main__":
    main()
