#!/usr/bin/env python3
"""Writes the salon scene "Scenes/Salon" and its templates (the colour picker and bottle, the
accessory picker, the tool sparkles) as JSON under content/. Layout: a room backdrop that takes
each section's colours, the customer in front of a big mirror, the six sections' tool trays on
the table along the bottom (the table slides between sections), the section icons along the top,
the reset button top left and the validate button top right."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lobbyscenes"))
from ui import image, rect, tracker  # noqa: E402

CONTENT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
HAIR = "UIAtlas/GUIHair:"
ROOM = "UIAtlas/SalonRoom:"
CANVAS = "UIHairSalon/UI"
TABLE_HEIGHT = 200
CAMERA_Y = 3.4
CAMERA_SIZE = 4.4  # half the view's height in world units
ROOM_SCALE = CAMERA_SIZE * 2 / 720.0  # the room canvas fills the view

# Table position -> (panel class, its tools, default tool, the navigation icon).
SECTIONS = [
    ("UIHairSalonAccessorize", ["ACCESSORY", "BACKGROUND"], "ACCESSORY", "ACCESSORY"),
    ("UIHairSalonStyle", ["STRAIGHTENER", "CURLER", "TOASTER", "WAVY"], "CURLER", "CURLER"),
    ("UIHairSalonCut", ["BRUSH", "SCISSORS_FLAT", "SCISSORS_ANGLED", "GROW", "SHAVER_BUZZ", "SHAVER_BALD"], "SCISSORS_FLAT", "SCISSORS_FLAT"),
    ("UIHairSalonDesign", ["MOUSSE", "BRAID", "PONYTAIL", "VOLTIFY"], "BRAID", "BRAID"),
    ("UIHairSalonColor", ["COLOR_SMALL", "COLOR_LARGE"], "COLOR_SMALL", "COLOR_LARGE"),
    ("UIHairSalonWash", ["SHOWER", "SHAMPOO", "MASK", "DRYER"], "SHOWER", "SHOWER"),
]
TOOL_SIZE = 128
TOOL_STEP = 150


def write(path, data):
    full = os.path.join(CONTENT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def clickable(sprite=None, color=None):
    return [image(sprite, color, raycast=True, preserve=True), {"type": "Button", "m_pressedColor": [0.85, 0.85, 0.85, 1.0]},
            {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"}]


def tool_button(tool, x):
    # The background button also rolls the next photobooth backdrop down on every press.
    extra = [{"type": "FAHairSalonPhotoboothBackground"}] if tool == "BACKGROUND" else []
    return rect("Tool_" + tool, (x, 0), (TOOL_SIZE, TOOL_SIZE), components=clickable(HAIR + "salon_slot") + [
        {"type": "UIHairTool", "hairTool": tool}, {"type": "FAHairSalonToolSelect"}] + extra + [
        {"type": "FALockedButtonController"}, {"type": "UIButtonStatus"}], children=[
        rect("Selected", (0, 0), (TOOL_SIZE + 36, TOOL_SIZE + 36), active=False, components=[image(HAIR + "salon_slot_glow")]),
        rect("Icon", (0, 0), (TOOL_SIZE - 22, TOOL_SIZE - 22), components=[image(HAIR + "Tool_" + tool, preserve=True)]),
    ])


def camera_button(x):
    # Takes the photobooth picture (not a hair tool: it has no tool state of its own).
    return rect("CameraButton", (x, 0), (TOOL_SIZE, TOOL_SIZE), components=clickable(HAIR + "salon_slot") + [{"type": "CameraTool"}],
                children=[rect("Icon", (0, 0), (TOOL_SIZE - 22, TOOL_SIZE - 22), components=[image(HAIR + "Tool_CAMERA", preserve=True)])])


def panel(index, cls, tools, default):
    slots = len(tools) + (1 if cls == "UIHairSalonAccessorize" else 0)
    width = slots * TOOL_STEP
    sub_menu = []
    offset = 0
    if cls in ("UIHairSalonColor", "UIHairSalonAccessorize"):
        # The bottles (two rows of eight: the palette and the event's bottles) or the accessories
        # (two rows of six) on their own tray right of the tools.
        columns = 8 if cls == "UIHairSalonColor" else 6
        sub_width = columns * 58 + (columns - 1) * 8
        # The tool tray and the item tray are centred together (the accessories' tray hides while
        # it is empty).
        offset = -(sub_width + 70) / 2
        sub_menu = [rect("SubTray", (offset + width / 2 + 40 + sub_width / 2 + 10, 0), (sub_width + 40, 168),
                         components=[image(HAIR + "salon_tray", sliced=True)], children=[
                             rect("SubMenu", (-sub_width / 2, 0), (sub_width, 156), pivot=(0, 0.5), components=[
                                 {"type": "GridLayoutGroup", "m_cellSize": [58, 74], "m_spacing": [8, 8],
                                  "m_constraint": "FIXED_COLUMN_COUNT", "m_constraintCount": columns, "m_childAlignment": "MIDDLE_LEFT"}])])]
    buttons = [tool_button(tool, offset - width / 2 + TOOL_STEP / 2 + i * TOOL_STEP) for i, tool in enumerate(tools)]
    if slots > len(tools):
        buttons.append(camera_button(offset - width / 2 + TOOL_STEP / 2 + len(tools) * TOOL_STEP))
    tray = rect("Tray", (offset, 0), (width + 40, 168), components=[image(HAIR + "salon_tray", sliced=True)])
    name = cls.replace("UIHairSalon", "Panel")
    return {"name": name, "rect": True, "anchorMin": [index, 0], "anchorMax": [index + 1, 1], "sizeDelta": [0, 0],
            "components": [{"type": cls, "DefaultHairTool": "%s/Panels/%s/Tool_%s" % (CANVAS + "/TableUI", name, default)}],
            "children": [tray] + buttons + sub_menu}


def table():
    layer = {"name": "Panels", "rect": True, "anchorMin": [-2, 0], "anchorMax": [-1, 0], "pivot": [0, 0], "sizeDelta": [0, TABLE_HEIGHT],
             "components": [{"type": "ParallaxLayer", "ScrollMultiplier": 0.5}],
             "children": [panel(i, cls, tools, default) for i, (cls, tools, default, _) in enumerate(SECTIONS)]}
    return {"name": "TableUI", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, TABLE_HEIGHT],
            "components": [image(HAIR + "salon_table", raycast=True, sliced=True), {"type": "DraggableTable"},
                           {"type": "UIExternalInteractionController"}, {"type": "FAHairSalonChangeSection"}],
            "children": [layer]}


def navigation():
    icons = []
    for i, (_, _, _, icon) in enumerate(SECTIONS):
        icons.append(rect("Nav%d" % i, (-225 + i * 90, 0), (84, 84), components=clickable(HAIR + "salon_slot") + [
            {"type": "FAHairSalonNavigate", "tableIndex": i}], children=[
            rect("Highlight", (0, 0), (110, 110), components=[image(HAIR + "salon_navglow")]),
            rect("Icon", (0, 0), (62, 62), components=[image(HAIR + "Tool_" + icon, preserve=True)])]))
    return rect("Navigation", (0, -58), (580, 100), anchor=(0.5, 1), components=[
        image(HAIR + "salon_navbar", sliced=True), {"type": "NavigationHighlight"}], children=icons)


def validate_button():
    def part(name, sprite, size, anchor, pivot, extra=None):
        c = image(sprite)
        c.update(extra or {})
        return rect(name, (0, 0), size, anchor=anchor, pivot=pivot, components=[c])
    # Wholly on screen: the icon (and the tick that replaces it) sits on the button's right end.
    # A clear image over the whole button takes the tap.
    return rect("ValidateButton", (-90, -30), (240, 120), anchor=(1, 1), pivot=(1, 1), components=[
        image(color=[1.0, 1.0, 1.0, 0.0], raycast=True), {"type": "UIValidateButton"}, {"type": "Button"}, {"type": "UIButtonInteractionController"},
        {"type": "FAGenericMessage", "m_message": "validate"}, dict(tracker("ValidateButton"), SendTutorialMessage=True)], children=[
        part("Track", "UIAtlas/Activity:validate_track", (190, 60), (0, 0.5), (0, 0.5)),
        part("ProgressFill", "UIAtlas/Activity:validate_fill", (190, 60), (0, 0.5), (0, 0.5), {"m_type": "FILLED", "m_fillAmount": 0}),
        rect("ProgressIcon", (0, 0), (110, 110), anchor=(1, 0.5), components=[image("UIAtlas/Icons:Icon_SalonHair01", preserve=True)]),
        rect("DoneContainer", (0, 0), (140, 140), anchor=(1, 0.5), children=[
            rect("DoneRays1", (0, 0), (240, 240), components=[image("UIAtlas/Activity:validate_rays")]),
            rect("DoneRays2", (0, 0), (190, 190), components=[image("UIAtlas/Activity:validate_rays", [1.0, 0.8, 0.9, 0.9])]),
            rect("DoneTick", (0, 0), (140, 140), components=[image("UIAtlas/Icons:Icon_Tick", preserve=True)])]),
        # The tutorial's finger points up at the icon from below: the button sits at the top.
        rect("TutorialPoint", (0, 10), (10, 10), anchor=(1, 0), components=[tracker("ValidatePoint")])])


def reset_button():
    return rect("ResetButton", (84, -84), (120, 120), anchor=(0, 1), components=clickable(HAIR + "ui_reset_seamora_non") + [
        {"type": "UISpriteSetter", "m_atlas": "GUIHair", "m_key": "ui_reset_seamora_non"}, {"type": "UIButtonAnimation"},
        {"type": "FAHairReset"}])


def backdrop():
    def deco(name, sprite, pos, size, color=None):
        return rect(name, pos, size, components=[image(ROOM + sprite, color, preserve=True)])
    return {"name": "Room", "rect": True, "position": [0, CAMERA_Y, 0], "scale": [ROOM_SCALE, ROOM_SCALE, 1], "sizeDelta": [1280, 720],
            "components": [{"type": "Canvas", "m_renderMode": "WORLD_SPACE", "m_sortingOrder": -100, "m_referenceResolution": [1280, 720]},
                           {"type": "SalonBackground"}],
            "children": [
                rect("BackingTop", stretch=True, components=[image(ROOM + "wall")]),
                rect("WallWash", stretch=True, components=[image(ROOM + "wash")]),
                {"name": "BackingBottom", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 250],
                 "components": [image(ROOM + "floor")]},
                deco("Mirror", "mirror", (0, 10), (460, 590)),
                photobooth(),
                deco("StarLeft", "star", (-300, 250), (70, 70)),
                deco("HeartRight", "heart", (300, 240), (70, 70)),
            ]}


BOOTHS = [("booth_hearts", [1.0, 0.62, 0.8, 1.0]), ("booth_stars", [0.55, 0.78, 1.0, 1.0]),
          ("booth_stripes", [0.72, 0.6, 1.0, 1.0]), ("booth_dots", [0.5, 0.88, 0.66, 1.0])]


def photobooth():
    # The accessorise section's backdrop in the mirror: it rolls down from the top like a blind.
    backdrop_image = {"name": "Backdrop", "rect": True, "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                      "components": [image(ROOM + BOOTHS[0][0]), {"type": "UISpriteSetter", "m_atlas": "SalonRoom", "m_key": BOOTHS[0][0]}],
                      "children": [{"name": "OverlayBottom", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 0.3], "sizeDelta": [0, 0],
                                    "components": [image(ROOM + "booth_floor", BOOTHS[0][1])]}]}
    return rect("Photobooth", (0, 0), (500, 624), components=[
        {"type": "PhotoboothBackground", "m_background": "Photobooth/Backdrop", "m_backgroundSprites": [b for b, _ in BOOTHS],
         "m_overlayColours": [c for _, c in BOOTHS]}], children=[backdrop_image])


def shower_head():
    # Put away above the screen; idle at the left, clear of the buttons; it follows the finger while the water runs.
    top_left = {"anchorMin": [0, 1], "anchorMax": [0, 1]}
    head = dict(rect("Head", (0, 0), (150, 130), components=[image(HAIR + "shower_head", preserve=True)]), **top_left)
    head["anchoredPosition"] = [250, 420]
    pipe = dict(rect("Pipe", (0, 0), (30, 100), components=[image(HAIR + "shower_pipe")]), **top_left)
    pipe["anchoredPosition"] = [250, 470]
    return rect("ShowerHead", stretch=True, components=[
        {"type": "ShowerHead", "m_showerHead": "UIHairSalon/ShowerHead/Head", "m_showerPipe": "UIHairSalon/ShowerHead/Pipe", "m_defaultPosition": [250, -250],
         "m_disabledPosition": [250, 420]}], children=[pipe, head])


def decor():
    # Each section's corner of the room, one table width apart (the layer slides with the table).
    # (sprite, its scale, its height above the floor line)
    pieces = [("plant", 1.3, 2.2), ("shelf", 1.3, 4.6), ("lamp", 1.4, 2.5), ("shelf", 1.1, 3.4)]
    children = []
    for section in range(6):
        for side, (sprite, scale, y) in ((-1, pieces[section % 4]), (1, pieces[(section + 1) % 4])):
            x = 13 * section + side * 4.7
            children.append({"name": "Decor%d%s" % (section, "L" if side < 0 else "R"), "position": [x, y, 0],
                             "scale": [scale, scale, 1],
                             "components": [{"type": "SpriteRenderer", "m_sprite": ROOM + sprite, "m_sortingOrder": -60}]})
    return {"name": "Decor", "components": [{"type": "ParallaxLayer", "ScrollMultiplier": 1.0}], "children": children}


def message_anchor():
    # The tutorials' bubbles hang from here, on the wall left of the mirror: clear of her hair,
    # the tool tray and the validate button.
    return rect("MessageAnchor", (60, -200), (10, 10), anchor=(0, 1), components=[tracker("ActivityMessageAnchor")])


def scene():
    ui = rect("UIHairSalon", stretch=True, components=[{"type": "UIHairSalon", "m_validateButton": CANVAS + "/ValidateButton"}],
              children=[shower_head(), rect("UI", stretch=True, children=[table(), navigation(), reset_button(), validate_button(),
                                                                          message_anchor()])])
    canvas = rect("Canvas", stretch=True, components=[
        {"type": "Canvas", "m_scaleMode": "SCALE_WITH_SCREEN_SIZE", "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 0.5},
        {"type": "UICanvasController"}], children=[ui])
    return {"objects": [
        # She waits out of view, right of the room, until her entrance walks her in to (0, -1.5).
        {"name": "Director", "components": [{"type": "SalonDirector", "m_avatarStartingPos": [13, -1.5, 0]}]},
        # Her entrance, her glances as the table slides and her joy at the tools.
        {"name": "CustomerAnimation", "components": [{"type": "CharacterAnimationSettingsMono", "Settings": "AnimationSettings/Activity_Customer"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, CAMERA_Y, -10],
         "components": [{"type": "Camera", "m_orthographicSize": CAMERA_SIZE, "m_backgroundColor": [0.99, 0.88, 0.94, 1.0]}]},
        backdrop(), decor(),
        # The tutorials point here for "her hair": above her face, inside the mirror.
        {"name": "HairCentre", "position": [0, 5.0, 0], "components": [tracker("HairCentre")]},
        canvas,
        {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"}]}


def bottle_graphic():
    return [rect("Fill", stretch=True, components=[image(HAIR + "bottle_fill", preserve=True)]),
            rect("Glass", stretch=True, components=[image(HAIR + "bottle", preserve=True)]),
            rect("Shine", stretch=True, components=[image(HAIR + "bottle_shine", preserve=True)])]


def color_bottle():
    return {"name": "UIColorBottle", "rect": True, "sizeDelta": [84, 112],
            "components": [{"type": "UIColorBottle", "m_color": "Fill", "m_colorGradient": "Shine"}], "children": bottle_graphic()}


def color_picker():
    return {"name": "ColorPicker", "rect": True, "sizeDelta": [84, 120],
            "components": clickable(color=[1.0, 1.0, 1.0, 0.0]) + [{"type": "LayoutElement", "m_preferredSize": [84, 120]},
                                         {"type": "ColorPicker", "m_colorBottle": "Bottle"}, {"type": "InterleaverSortType"},
                                         {"type": "FALockedButtonController"},
                                         # Only the glass greys when locked: the colour stays the bottle's.
                                         {"type": "UIButtonStatus", "GreyOutImages": ["Bottle/Glass"]},
                                         # A bottle the event gave shows a star until it is first tapped.
                                         {"type": "NewItemBadgeOther", "Id": ".", "Badge": "NewBadge"}],
            "children": [rect("Selected", (0, 0), (96, 110), active=False, components=[image(HAIR + "salon_slot_glow")]),
                         {"name": "Bottle", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                          "components": [{"type": "UIColorBottle", "m_color": "Bottle/Fill", "m_colorGradient": "Bottle/Shine"}],
                          "children": bottle_graphic()},
                         rect("NewBadge", (30, 40), (36, 36), active=False, components=[image(HAIR + "badge_new")])]}


def accessory_picker():
    return {"name": "UIAccessoryPicker", "rect": True, "sizeDelta": [110, 110],
            "components": clickable(HAIR + "salon_slot") + [
                {"type": "LayoutElement", "m_preferredSize": [110, 110]},
                {"type": "FAHairSalonAddAccessory"}, {"type": "UIHairSalonAccessoryPicker"}, {"type": "InterleaverSortType"},
                {"type": "FALockedButtonController"}, {"type": "UILockedButtonStatusController"}],
            # The icon fits the cell the tray's grid gives the picker.
            "children": [{"name": "Icon", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-8, -8],
                          "components": [image(preserve=True), {"type": "UISpriteSetter", "m_atlas": "Accessories", "m_key": ""}]}]}


def sparkle(name, size):
    points = [(-0.42, 0.38, 0.34), (0.44, 0.3, 0.26), (0.36, -0.42, 0.3), (-0.38, -0.36, 0.22)]
    return {"name": name, "rect": True, "sizeDelta": [size, size], "components": [{"type": "UIAppearElastic"}],
            "children": [rect("Star%d" % i, (x * size, y * size), (s * size, s * size),
                              components=[image(HAIR + "salon_sparkle", [1.0, 0.96, 0.62, 1.0])])
                         for i, (x, y, s) in enumerate(points)]}


def main():
    write("Scenes/Salon", scene())
    write("Prefabs/UI/ColorPicker", color_picker())
    write("Prefabs/UI/UIColorBottle", color_bottle())
    write("Prefabs/Accessories/UIAccessoryPicker", accessory_picker())
    write("Prefabs/Particles/ToolSparkle_Particle", sparkle("ToolSparkle_Particle", 170))
    write("Prefabs/Particles/ToolSparkleLight_Particle", sparkle("ToolSparkleLight_Particle", 120))


if __name__ == "__main__":
    main()
