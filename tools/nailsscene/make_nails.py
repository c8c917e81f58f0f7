"""Writes the nails scene "Scenes/Nails", its button templates ("Prefabs/UI/UINails*Button",
"Prefabs/UI/UIHandRingButton"), the hand's touch target and ring hint ("Prefabs/Nails/...") and the
sticker template the nail stickers and rings are made from. Run from the repository root:
python3 tools/nailsscene/make_nails.py (its outputs are committed)."""
import json
import os

R = "content/"
def W(path, obj):
    with open(R + path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")

def img(sprite, **kw):
    c = {"type": "Image", "m_sprite": "UIAtlas/" + sprite, "m_raycastTarget": False, "m_preserveAspect": True}
    c.update(kw); return c

def rect(name, size, pos=(0, 0), anchor=(0.5, 0.5), comps=(), children=(), pivot=None, active=None, **kw):
    o = {"name": name, "rect": True, "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot: o["pivot"] = list(pivot)
    if active is not None: o["active"] = active
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

def stretch(name, comps=(), children=(), **kw):
    o = {"name": name, "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

# ---- item buttons ------------------------------------------------------------------------------
def item_button(name, inner, action, nav=True, size=104):
    comps = [{"type": "Image", "m_color": [1, 1, 1, 0.0]}, {"type": "Button", "m_pressedColor": [0.85, 0.85, 0.85, 1.0]},
             {"type": "UIButtonInteractionController"},
             {"type": "FALockedButtonController"}, action,
             {"type": "UILockedButtonStatusController"},
             {"type": "UIButtonStatus", "ButtonStatus": "Status", "GreyOutImages": ["Backdrop"]},
             {"type": "InterleaverSortType"}, {"type": "TutorialTrackerMono", "TrackPosition": False}]
    if nav:
        comps.append({"type": "UINavigationElement", "StandardBackdrop": "item_card", "HighlightedBackdrop": "item_card_on"})
    children = [rect("Backdrop", [size, size], comps=[img("NailsUI:item_card"), {"type": "UISpriteSetter", "m_atlas": "NailsUI", "m_key": "item_card"}])]
    children += inner
    children.append({"template": "Prefabs/UI/ButtonStatus", "name": "Status", "rect": True, "anchorMin": [1, 1], "anchorMax": [1, 1],
                     "anchoredPosition": [-16, -16], "sizeDelta": [40, 40]})
    return {"name": name, "rect": True, "sizeDelta": [size, size], "components": comps, "children": children}

W("Prefabs/UI/UINailsColourButton.json", item_button("UINailsColourButton", [
    rect("Colour", [70, 70], comps=[img("NailsUI:swatch")]),
    rect("Shine", [70, 70], comps=[img("NailsUI:swatch_shine")])], {"type": "FANailsApply"}))
W("Prefabs/UI/UINailsSelectButton.json", item_button("UINailsSelectButton", [
    rect("Icon", [84, 84], comps=[img("NailIcons:icon_pattern_base"), {"type": "UISpriteSetter", "m_atlas": "NailIcons", "m_allowEmptySettings": True}])],
    {"type": "FANailsApply"}))
W("Prefabs/UI/UINailsStickerButton.json", item_button("UINailsStickerButton", [
    rect("Icon", [70, 70], comps=[img("NailAccessories:nail_sticker_heart"), {"type": "UISpriteSetter", "m_atlas": "NailAccessories", "m_allowEmptySettings": True}])],
    {"type": "FANailsApply"}, nav=False))
W("Prefabs/UI/UIHandRingButton.json", dict(item_button("UIHandRingButton", [
    rect("Icon", [84, 84], comps=[img("NailAccessories:ring_heart"), {"type": "UISpriteSetter", "m_atlas": "NailAccessories", "m_allowEmptySettings": True}])],
    {"type": "FAHandApply"}, nav=False)))
# the ring button plays the jewellery tap of its template
rb = json.load(open(R + "Prefabs/UI/UIHandRingButton.json"))
rb["components"][2]["m_onClickSfxId"] = "SFX_Tool_Select_STICKERS"
W("Prefabs/UI/UIHandRingButton.json", rb)
# The eraser sits under its colour menu, left of the panel; it appears with its tab.
W("Prefabs/UI/UINailsEraseButton.json", {
    "name": "UINailsEraseButton", "rect": True, "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [-70, 60],
    "sizeDelta": [104, 104],
    "children": [{"name": "Button", "rect": True, "sizeDelta": [104, 104], "active": False,
                  "components": [{"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.25, "StartDisabled": True},
                                 {"type": "Image", "m_color": [1, 1, 1, 0.0]}, {"type": "Button"},
                                 {"type": "UIButtonInteractionController", "m_onClickSfxId": "SFX_Tool_Select_COLOR_SMALL"},
                                 {"type": "FANailsApply", "m_id": "Eraser"}, {"type": "TutorialTrackerMono", "TrackPosition": False},
                                 {"type": "UINavigationElement", "StandardBackdrop": "item_card", "HighlightedBackdrop": "item_card_on"}],
                  "children": [rect("Backdrop", [104, 104], comps=[img("NailsUI:item_card"), {"type": "UISpriteSetter", "m_atlas": "NailsUI", "m_key": "item_card"}]),
                               rect("Icon", [70, 70], comps=[img("NailsUI:icon_eraser")])]}]})

# ---- world prefabs -----------------------------------------------------------------------------
W("Prefabs/Nails/NailTouchArea.json", {
    "name": "NailTouchArea", "components": [{"type": "NailTouchArea"}, {"type": "TutorialTrackerMono"}],
    "children": [{"name": "Glow", "scale": [0.55, 0.55, 1], "components": [{"type": "SpriteRenderer", "m_sprite": "UIAtlas/NailsUI:touch_glow", "m_sortingOrder": 3}]},
                 {"name": "Collider", "layer": 9, "components": [{"type": "CircleCollider2D", "m_radius": 0.3}]}]})
W("Prefabs/Nails/HandRingHint.json", {
    "name": "HandRingHint",
    "children": [{"name": "Glow", "scale": [0.5, 0.5, 1], "components": [{"type": "SpriteRenderer", "m_sprite": "UIAtlas/NailsUI:ring_hint_glow", "m_sortingOrder": 4}]},
                 {"name": "Ghost", "components": [{"type": "SpriteRenderer", "m_color": [1, 1, 1, 0.55], "m_sortingOrder": 5},
                                                  {"type": "UISpriteSetter", "m_atlas": "NailAccessories", "m_allowEmptySettings": True}]}]})

# ---- the scene ---------------------------------------------------------------------------------
CAM_Y = 5.9
ORTHO = 6.2
CANVAS_SCALE = ORTHO * 2 / 720

def tab(path_menu, name, icon, message, tracker=None):
    comps = [{"type": "Image", "m_color": [1, 1, 1, 0.0]}, {"type": "Button", "m_pressedColor": [0.85, 0.85, 0.85, 1.0]},
             {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"},
             {"type": "FAGenericMessage", "m_message": message},
             {"type": "UINavigationElement", "StandardBackdrop": "tab_bg", "HighlightedBackdrop": "tab_bg_on", "m_subMenu": path_menu}]
    if tracker: comps.append({"type": "TutorialTrackerMono", "TrackerName": tracker})
    return {"name": name, "rect": True, "sizeDelta": [96, 96], "components": comps,
            "children": [rect("Backdrop", [96, 96], comps=[img("NailsUI:tab_bg"), {"type": "UISpriteSetter", "m_atlas": "NailsUI", "m_key": "tab_bg"}]),
                         rect("Icon", [60, 60], pos=(0, 2), comps=[img("NailsUI:" + icon)])]}

def menu(root, name, cols=3, rows_h=470):
    base = root + "/" + name
    return {"name": name, "rect": True, "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-140, 175],
            "sizeDelta": [400, rows_h], "components": [{"type": "UIAppearStaggeredList", "animationDelay": 0.05}],
            "children": [stretch("Panel", comps=[{"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.25},
                                                 img("NailsUI:panel", m_type="SLICED", m_preserveAspect=False)],
                                 children=[{"name": "Scroll", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-30, -30],
                                            "components": [{"type": "Image", "m_color": [1, 1, 1, 0.0]}, {"type": "RectMask"},
                                                           {"type": "ScrollRect", "m_content": base + "/Panel/Scroll/SubMenu", "m_horizontal": False, "m_vertical": True}],
                                            "children": [{"name": "SubMenu", "rect": True, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                          "sizeDelta": [0, 1000],
                                                          "components": [{"type": "UINavigationManager", "m_autoInit": False, "m_selectFirstOnStart": False},
                                                                         {"type": "GridLayoutGroup", "m_cellSize": [104, 104], "m_spacing": [14, 14],
                                                                          "m_padding": [10, 10, 10, 10], "m_constraint": "FIXED_COLUMN_COUNT", "m_constraintCount": cols},
                                                                         {"type": "UIScrollViewStartScroll", "m_scrollRect": base + "/Panel/Scroll", "m_autoStart": False}]}]}])]}

def round_button(name, sprite, message, pos, anchor, size=110, tracker=None, flip=False):
    comps = [img("NailsUI:" + sprite, m_raycastTarget=True), {"type": "Button", "m_pressedColor": [0.8, 0.8, 0.8, 1.0]},
             {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"},
             {"type": "FAGenericMessage", "m_message": message}, {"type": "UIButtonAnimation"}]
    if tracker: comps.append({"type": "TutorialTrackerMono", "TrackerName": tracker, "SendTutorialMessage": True})
    o = rect(name, [size, size], pos=pos, anchor=anchor, comps=comps)
    if flip: o["scale"] = [-1, 1, 1]
    return o

def hint_text(key, pos, width=560):
    return rect("Hint", [width, 70], pos=pos, anchor=(0.5, 1), pivot=(0.5, 1),
                comps=[img("NailsUI:panel", m_type="SLICED", m_preserveAspect=False)],
                children=[stretch("Label", comps=[{"type": "Text", "m_text": "", "m_fontSize": 28, "m_fontStyle": "BOLD", "m_alignment": "MIDDLE_CENTER",
                                                   "m_color": [0.62, 0.18, 0.42, 1.0], "m_raycastTarget": False},
                                                  {"type": "TextLocalisationMono", "m_key": key, "m_font": "Bold"}])])

nails_menus = [("ColourThick", "icon_brush_thick", "colourthick"), ("ColourThin", "icon_brush_thin", "colourthin"),
               ("NailTips", "icon_tips", "nailtips"), ("NailShape", "icon_shape", "nailshape"),
               ("Stickers", "icon_stickers", "stickers"), ("Accessories", "icon_accessories", "accessories")]
NR = "UINails/UI/NailsMenus"
ui_nails = {"name": "UINails", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "components": [{"type": "UINails", "m_activeAfterInitialization": False}],
            "children": [stretch("UI", children=[
                stretch("NailsMenus", children=[menu(NR, m) for m, _, _ in nails_menus]),
                {"name": "NailsNavigation", "rect": True, "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-70, 20],
                 "sizeDelta": [100, 640],
                 "components": [{"type": "UINavigationManager", "m_selectFirstOnStart": False}],
                 "children": [dict(tab(NR + "/" + m, m, icon, msg, "NailsTab_" + m), anchoredPosition=[0, 290 - 92 * i])
                              for i, (m, icon, msg) in enumerate(nails_menus)]},
                round_button("HandButton", "btn_hand", "hand", (90, -90), (0, 1), tracker="NailsHandButton"),
                round_button("CopyToAllButton", "btn_copy_all", "copy_to_all", (90, -225), (0, 1), tracker="NailsCopyToAllButton"),
                rect("NailCentre", [10, 10], pos=(-220, 30), comps=[{"type": "TutorialTrackerMono", "TrackerName": "NailCentre"}]),
                round_button("PrevNailButton", "btn_arrow", "prev_nail", (-440, 40), (0.5, 0.5), size=90, flip=True),
                round_button("NextNailButton", "btn_arrow", "next_nail", (0, 40), (0.5, 0.5), size=90)])]}

HR = "UIHand/UI/HandMenus"
ui_hand = {"name": "UIHand", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
           "components": [{"type": "UIHand", "m_activeAfterInitialization": False}],
           "children": [stretch("UI", children=[
               stretch("HandMenus", children=[menu(HR, "Rings", rows_h=420)]),
               {"name": "HandNavigation", "rect": True, "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-70, -250],
                "sizeDelta": [100, 100], "components": [{"type": "UINavigationManager", "m_selectFirstOnStart": False}],
                "children": [tab(HR + "/Rings", "Rings", "icon_rings", "rings", "HandTab_Rings")]},
               hint_text("TEXT_NAILS_TAP_A_NAIL", (-385, -645), width=490)])]}

validate = {"name": "ValidateButton", "rect": True, "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-150, 14],
            "sizeDelta": [340, 130],
            "components": [{"type": "UIValidateButton"}, {"type": "Button"}, {"type": "UIButtonInteractionController"},
                           {"type": "FAGenericMessage", "m_message": "validate"},
                           {"type": "TutorialTrackerMono", "TrackerName": "ValidateButton", "SendTutorialMessage": True}],
            "children": [
                {"name": "Track", "rect": True, "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [280, 70],
                 "components": [{"type": "Image", "m_sprite": "UIAtlas/Activity:validate_track", "m_raycastTarget": False}]},
                {"name": "ProgressFill", "rect": True, "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [280, 70],
                 "components": [{"type": "Image", "m_sprite": "UIAtlas/Activity:validate_fill", "m_type": "FILLED", "m_fillAmount": 0, "m_raycastTarget": False}]},
                {"name": "ProgressIcon", "rect": True, "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [120, 120],
                 "components": [{"type": "Image", "m_sprite": "UIAtlas/Icons:Icon_SalonNails01", "m_preserveAspect": True}]},
                {"name": "DoneContainer", "rect": True, "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [150, 150],
                 "children": [
                     {"name": "DoneRays1", "rect": True, "sizeDelta": [260, 260], "components": [{"type": "Image", "m_sprite": "UIAtlas/Activity:validate_rays", "m_raycastTarget": False}]},
                     {"name": "DoneRays2", "rect": True, "sizeDelta": [200, 200], "components": [{"type": "Image", "m_sprite": "UIAtlas/Activity:validate_rays", "m_raycastTarget": False, "m_color": [1.0, 0.8, 0.9, 0.9]}]},
                     {"name": "DoneTick", "rect": True, "sizeDelta": [150, 150], "components": [{"type": "Image", "m_sprite": "UIAtlas/Icons:Icon_Tick", "m_preserveAspect": True}]}]},
                # The tutorial's finger comes down on the top of the icon.
                {"name": "TutorialPoint", "rect": True, "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [10, 10],
                 "components": [{"type": "TutorialTrackerMono", "TrackerName": "ValidatePoint"}]}]}
ui_salon = {"name": "UINailSalon", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "components": [{"type": "UINailSalon", "m_activeAfterInitialization": True}],
            "children": [stretch("UI", children=[validate, rect("MessageAnchor", [10, 10], pos=(-115, 350),
                                                                 comps=[{"type": "TutorialTrackerMono", "TrackerName": "ActivityMessageAnchor"}])])]}

NAIL_X = 30.0
scene = {"objects": [
    {"name": "Director", "components": [{"type": "NailsDirector"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, CAM_Y, -10],
     "components": [{"type": "Camera", "m_orthographicSize": ORTHO, "m_backgroundColor": [1.0, 0.89, 0.94, 1.0]}]},
    {"name": "NailsBackground", "position": [0, CAM_Y, 5],
     "children": [{"name": "Art", "scale": [2.48, 2.48, 1], "components": [{"type": "SpriteRenderer", "m_sprite": "UIAtlas/NailsUI:nails_table", "m_sortingOrder": -20}]}]},
    {"name": "NailsController", "components": [{"type": "NailsSceneController"}]},
    {"name": "CustomerFingerAndNail", "position": [NAIL_X, 0, 0],
     "children": [{"name": "FingerView", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "m_sortingOrder": -1}, {"type": "FingerView"}]},
                  {"name": "NailView", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "MeshCollider"}, {"type": "NailView"}]}]},
    {"name": "CharacterCamera", "position": [NAIL_X + 0.43, -0.06, -10],
     "components": [{"type": "Camera", "m_orthographicSize": 0.7, "m_depth": 1, "m_clearFlags": "DEPTH_ONLY"}]},
    {"name": "Canvas", "rect": True, "position": [0, CAM_Y, 0], "sizeDelta": [1280, 720], "scale": [CANVAS_SCALE, CANVAS_SCALE, 1],
     "components": [{"type": "Canvas", "m_renderMode": "WORLD_SPACE", "m_sortingOrder": 5}, {"type": "UICanvasController"}],
     "children": [ui_hand, ui_nails, ui_salon]},
    {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"}]}
W("Scenes/Nails.json", scene)
