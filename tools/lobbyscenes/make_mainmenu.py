"""Writes the lobby scene "Scenes/MainMenu" and its templates. Run from the repository root:
python3 tools/lobbyscenes/make_mainmenu.py (its outputs are committed)."""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from ui import PINK, WHITE, button, image, label, message, rect, tracker  # noqa: E402

L = "UIAtlas/LobbyUI:"
ACTIVITIES = [("salon", "SALON", "Icon_SalonHair01"), ("makeup", "MAKEUP", "Icon_SalonMakeup01"),
              ("nails", "NAILS", "Icon_SalonNails01"), ("dressup", "DRESSUP", "Icon_SalonDressup01"),
              ("selfie", "SELFIE", "Icon_SalonSelfie01")]


def sprite_object(name, sprite, pos, scale=1.0, order=0, children=None, components=None):
    o = {"name": name, "position": list(pos), "scale": [scale, scale, 1],
         "components": [{"type": "SpriteRenderer", "m_sprite": sprite, "m_sortingOrder": order}] + (components or [])}
    if children:
        o["children"] = children
    return o


def world():
    front_scale = 0.8
    return [
        {"name": "LobbyCamera", "tag": "MainCamera", "position": [0.51, 0.55, -10],
         "components": [{"type": "Camera", "m_orthographicSize": 1.63, "m_backgroundColor": [0.99, 0.86, 0.92, 1.0]},
                        {"type": "MenuCameraControl"}]},
        {"name": "SceneController", "components": [{"type": "LobbySceneController"}]},
        {"name": "SalonFront", "position": [0.51, 0.4, 0], "children": [
            sprite_object("Backdrop", "UIAtlas/Splash:backdrop", [0, -0.3, 0], 1.6, -100),
            sprite_object("Doorway", "UIAtlas/Lobby:door_shadow", [0, -0.08, 0], front_scale, -40),
            sprite_object("Front", "UIAtlas/Lobby:salon_front", [0, 0, 0], front_scale, -20),
            {"name": "Door", "position": [0, -0.08, 0], "scale": [front_scale, front_scale, 1],
             "components": [{"type": "Animator", "m_controller": "Animators/Door"}, {"type": "DoorControl"}],
             "children": [{"name": "Hinge", "position": [-0.54, 0, 0], "children": [
                 sprite_object("Leaf", "UIAtlas/Lobby:door", [0.54, 0, 0], 1.0, -10)]}]},
        ]},
        # Her feet stand in the doorway while she waits, on the floor in front once presented.
        {"name": "CustomerAnchor", "position": [0.51, -2.43, 0], "children": [
            {"name": "CustomerNode", "position": [0, 1.95, 0], "scale": [0.14, 0.14, 1]}]},
    ]


def start_screen():
    sparkles = [rect(f"Sparkle{i}", (x, y), (60, 60), components=[
        image(L + "icon_star", [1.0, 0.95, 0.6, 1.0]),
        {"type": "AutoSparkle", "m_duration": 1.1, "m_delayMin": 0.1 * i, "m_delayMax": 0.9, "m_minScale": 0.2,
         "m_maxScale": 1.0, "m_minRadius": 130, "m_maxRadius": 170,
         "m_uiToFade": f"UILobbyStart/UI/ParticleSystem/Sparkle{i}"}]) for i, (x, y) in enumerate([(-150, 40), (150, 80), (0, 170)])]
    ui = rect("UI", stretch=True, children=[
        rect("ParticleSystem", (0, 190), (10, 10), (0.5, 0), children=sparkles),
        button("GoButton", (0, 190), (240, 240), (0.5, 0), L + "go_button", actions=[message("start"), dict(tracker("StartButton"), SendTutorialMessage=True)],
               children=[label("Label", "BUTTON_GO", (240, 120), (0, 6), 64, WHITE)]),
        # The welcome's bubble hangs right of the Go button, clear of it and of the finger on it.
        rect("MessageAnchor", (150, 300), (10, 10), (0.5, 0), components=[tracker("LobbyMessageAnchor")]),
        button("InformationButton", (90, -80), (110, 110), (0, 1), L + "round_button", L + "icon_info",
               [message("information")]),
        button("AgeButton", (210, -80), (110, 110), (0, 1), L + "round_button", L + "icon_cake",
               [{"type": "FAPushModal", "m_pushState": "AGE_GATE"}]),
    ])
    ui["active"] = False
    return rect("UILobbyStart", stretch=True, components=[{"type": "UILobbyStart", "m_UIContainer": "UILobbyStart/UI"}],
                children=[ui])


def age_gate():
    panel = rect("Panel", (0, 0), (900, 520), components=[image(L + "panel", sliced=True)], children=[
        label("Title", "TITLE_AGE_GATE", (800, 90), (0, 190), 56),
        label("Body", "BODY_AGE_GATE", (800, 60), (0, 120), 30, [0.6, 0.3, 0.5, 1.0]),
        rect("Strip", (0, -10), (820, 200), components=[image(L + "strip", sliced=True)]),
        rect("Selector", (0, -10), (190, 190), components=[image(L + "selector")]),
        rect("Viewport", (0, -10), (820, 200), components=[{"type": "RectMask"}]),
        button("ConfirmButton", (0, -190), (130, 130), (0.5, 0.5), L + "round_button", L + "icon_tick",
               [message("setAge")], color=[0.55, 1.0, 0.7, 1.0]),
    ])
    ui = rect("UI", stretch=True, children=[
        rect("Dim", stretch=True, components=[image(color=[0.35, 0.1, 0.25, 0.55], raycast=True)]), panel])
    ui["active"] = False
    return rect("UILobbyAge", stretch=True, components=[
        {"type": "UILobbyAge", "m_UIContainer": "UILobbyAge/UI", "m_numberPrefab": "Prefabs/UI/AgeNumber",
         "m_confirmButton": "UILobbyAge/UI/Panel/ConfirmButton", "m_viewport": "UILobbyAge/UI/Panel/Viewport"}], children=[ui])


def hub():
    buttons = []
    statuses = []
    x0 = -330
    for i, (msg, _, icon) in enumerate(ACTIVITIES):
        name = f"Activity_{msg}"
        buttons.append(rect(name + "Slot", (x0 + i * 124, 66), (104, 104), (0.5, 0), components=[
            {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.2}], children=[
            button(name, (0, 0), (104, 104), (0.5, 0.5), "UIAtlas/Icons:" + icon, actions=[message(msg), {"type": "UIButtonStatus"}],
                   children=[rect("ButtonStatus", (38, 38), (48, 48), components=[
                       image(), {"type": "UISpriteSetter", "m_atlas": "Icons", "m_key": "Icon_Lock"}])]),
        ]))
        statuses.append(f"UILobbyCustomer/UI/Activities/{name}Slot/{name}")
    buttons.append(rect("EventSlot", (x0 + 5 * 124 + 16, 70), (120, 120), (0.5, 0), components=[
        {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.2}], children=[
        {"name": "EventButton", "rect": True, "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [120, 120],
         "components": [image(L + "round_button", raycast=True), {"type": "Button", "m_pressedColor": [0.8, 0.8, 0.8, 1.0]},
                        {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"}, message("event")],
         "children": [rect("Icon", (0, 4), (96, 96), components=[
             image(preserve=True), {"type": "UISpriteSetter", "m_atlas": "Icons", "m_key": "Icon_SalonEvent_Locked"}])]}]))
    activity_list = rect("Activities", (0, 0), (1, 1), (0.5, 0), components=[
        {"type": "UIAppearStaggeredList", "animationDelay": 0.08}], children=buttons)
    bubble = rect("RequestBubble", (250, 60), (220, 200), (0.5, 0.5), components=[
        image(L + "bubble", preserve=True),
        {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.25, "ShownPosition": [250, 60, 0],
         "HiddenPostion": [250, 60, 0]},
        {"type": "AutoBob", "m_period": 2.4, "m_bobDistance": 6}], children=[
        {"name": "Activity_Button", "rect": True, "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "anchoredPosition": [10, 10], "sizeDelta": [100, 100],
         "components": [image(raycast=True, preserve=True), {"type": "UISpriteSetter", "m_atlas": "Icons", "m_key": "Icon_SalonHair01"},
                        {"type": "Button", "m_pressedColor": [0.8, 0.8, 0.8, 1.0]},
                        {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"}, message("Bubble_salon"),
                        tracker("Activity_Button")]}])
    ui = rect("UI", stretch=True, children=[
        activity_list, bubble,
        button("CharacterSelectButton", (-90, -80), (110, 110), (1, 1), L + "round_button", L + "icon_people",
               [message("characterSelect")]),
        button("InformationButton", (90, -80), (110, 110), (0, 1), L + "round_button", L + "icon_info",
               [message("information")]),
        button("SkipButton", (-210, -80), (110, 110), (1, 1), L + "round_button", L + "icon_skip", [message("skip")],
               color=[0.8, 0.8, 1.0, 1.0]),
    ])
    ui["active"] = False
    return rect("UILobbyCustomer", stretch=True, components=[
        {"type": "UILobbyCustomer", "m_UIContainer": "UILobbyCustomer/UI", "m_activityButtonStatus": statuses,
         "m_requestBubble": "UILobbyCustomer/UI/RequestBubble",
         "m_characterSelectButton": "UILobbyCustomer/UI/CharacterSelectButton",
         "m_eventButton": "UILobbyCustomer/UI/Activities/EventSlot/EventButton"}], children=[ui])


def panel_ui(name, component, title, content, extra=None):
    inner = rect("Panel", (0, 0), (760, 520), components=[
        image(L + "panel", sliced=True), {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.2}],
        children=[label("Title", title, (660, 90), (0, 190), 56),
                  button("CloseButton", (380, 250), (100, 100), (0.5, 0.5), L + "round_button", L + "icon_close",
                         [message("close")])] + content)
    ui = rect("UI", stretch=True, children=[rect("Dim", stretch=True, components=[
        image(color=[0.35, 0.1, 0.25, 0.45], raycast=True)]), inner])
    ui["active"] = False
    comp = {"type": component, "m_UIContainer": f"{name}/UI"}
    comp.update(extra or {})
    return rect(name, stretch=True, components=[comp], children=[ui])


def information():
    toggle = rect("AudioOff", (-160, 10), (150, 150), components=[
        image(L + "round_button", raycast=True), {"type": "Toggle", "m_isOn": False,
                                                   "m_graphic": "UILobbyInformation/UI/Panel/AudioOff/Muted"},
        {"type": "UIToggleInteractionController"}, {"type": "FAAudioMuteToggle"}], children=[
        rect("Sound", (0, 4), (80, 80), components=[image(L + "icon_sound")]),
        rect("Muted", (0, 4), (80, 80), components=[image(L + "icon_mute", [1.0, 0.85, 0.9, 1.0])]),
        label("Label", "LABEL_SOUND", (220, 50), (0, -110), 32)])
    credits = button("CreditsButton", (40, 10), (150, 150), (0.5, 0.5), L + "round_button", L + "icon_star",
                     [message("credits")], children=[label("Label", "LABEL_CREDITS", (220, 50), (0, -110), 32)])
    age = button("AgeButton", (240, 10), (150, 150), (0.5, 0.5), L + "round_button", L + "icon_cake",
                 [{"type": "FAPushModal", "m_pushState": "AGE_GATE"}],
                 children=[label("Label", "LABEL_AGE", (220, 50), (0, -110), 32)])
    return panel_ui("UILobbyInformation", "UILobbyInformation", "TITLE_INFORMATION", [toggle, credits, age])


def credits():
    text = {"name": "CreditsText", "rect": True, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 900],
            "components": [{"type": "Text", "m_fontSize": 34, "m_alignment": "UPPER_CENTER", "m_color": [0.55, 0.2, 0.45, 1.0],
                            "m_lineSpacing": 1.2, "m_raycastTarget": False}]}
    scroll = rect("Scroll", (0, -40), (640, 340), components=[
        image(color=[1.0, 1.0, 1.0, 0.01], raycast=True), {"type": "RectMask"},
        {"type": "ScrollRect", "m_content": "UILobbyCredits/UI/Panel/Scroll/CreditsText", "m_horizontal": False,
         "m_vertical": True}], children=[text])
    return panel_ui("UILobbyCredits", "UILobbyCredits", "TITLE_CREDITS", [scroll],
                    {"m_creditsText": "UILobbyCredits/UI/Panel/Scroll/CreditsText",
                     "m_scrollRect": "UILobbyCredits/UI/Panel/Scroll"})


def persistent():
    debug = rect("DebugAdButtons", (-90, 90), (10, 10), (1, 0), children=[
        button("Interstitial", (0, 0), (100, 100), (0.5, 0.5), L + "round_button", L + "icon_ad", [message("ad_interstitial")],
               color=[0.8, 0.8, 1.0, 1.0]),
        button("RewardVideo", (0, 120), (100, 100), (0.5, 0.5), L + "round_button", L + "icon_ad", [message("ad_rewardVideo")],
               color=[1.0, 0.9, 0.6, 1.0])])
    ui = rect("UI", stretch=True, children=[
        button("MoreAppsButton", (90, 90), (110, 110), (0, 0), L + "round_button", L + "icon_apps", [message("moreapps")]),
        debug])
    return rect("UILobbyPersistent", stretch=True, components=[
        {"type": "UILobbyPersistent", "m_UIContainer": "UILobbyPersistent/UI"}], children=[ui])


def main_menu():
    canvas = rect("Canvas", stretch=True, components=[
        {"type": "Canvas", "m_scaleMode": "SCALE_WITH_SCREEN_SIZE", "m_referenceResolution": [1280, 720],
         "m_matchWidthOrHeight": 0.5},
        {"type": "UICanvasController"}],
        children=[start_screen(),
                  rect("UILobbyMain", stretch=True, components=[{"type": "UILobbyMain", "m_UIContainer": "UILobbyMain/UI"}],
                       children=[rect("UI", stretch=True, active=False)]),
                  hub(), persistent(), information(), credits(), age_gate(),
                  # The publisher's rate and more-apps screens, opened from the hub and the persistent screen.
                  {"template": "Prefabs/UI/UILobbyRate", "name": "UILobbyRate"},
                  {"template": "Prefabs/UI/UILobbyMoreApps", "name": "UILobbyMoreApps"}])
    del canvas["anchorMin"], canvas["anchorMax"], canvas["sizeDelta"]
    return {"objects": [{"name": "Director", "components": [{"type": "LobbyDirector"}]},
                        {"name": "EventSystem", "components": [{"type": "EventSystem"}]}] + world() +
            [canvas, {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"}]}


def unlock_instruction():
    return {"name": "UIUnlockEventInstruction", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "components": [{"type": "UIUnlockEventInstruction", "m_activeAfterInitialization": False}],
            "children": [rect("Container", stretch=True, children=[
                rect("Dim", stretch=True, components=[image(color=[0.35, 0.1, 0.25, 0.45], raycast=True)]),
                rect("Panel", (0, 0), (760, 460), components=[
                    image(L + "panel", sliced=True), {"type": "UIAppear", "AppearWithScaling": True, "AnimationTime": 0.2}],
                    children=[
                        rect("Body", (0, 110), (660, 160), components=[
                            {"type": "Text", "m_fontSize": 40, "m_fontStyle": "BOLD", "m_alignment": "MIDDLE_CENTER",
                             "m_color": PINK, "m_raycastTarget": False},
                            {"type": "TextLocalisationMono", "m_key": "BODY_EVENT_LOCKED", "m_font": "Bold"}]),
                        button("RequestButton", (0, -60), (150, 150), (0.5, 0.5), L + "round_button", actions=[message("gotorequest")],
                               children=[rect("Icon", (0, 0), (120, 120), components=[
                                   image(preserve=True), {"type": "UISpriteSetter", "m_atlas": "Icons", "m_key": "Icon_SalonHair01"}])]),
                        button("CloseButton", (360, 210), (100, 100), (0.5, 0.5), L + "round_button", L + "icon_close",
                               [{"type": "FAPopState"}]),
                    ])])]}


def write(path, data):
    Path(path).write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


write("content/Scenes/MainMenu.json", main_menu())
write("content/Prefabs/UI/UIUnlockEventInstruction.json", unlock_instruction())
