#!/usr/bin/env python3
"""Writes the event scene and its templates:

- content/Scenes/Event.json: the party stage with its photobooth, the avatar arrangements
  (PreShoot2/3 before the shoot, Arrangement2/3 for it), the off-screen square photo camera,
  the main screen (photo and home buttons), the shoot screen (three frames, three bubbles, the
  rainbow) and the curtain;
- content/Prefabs/Event/UIEventGiftBox.json, UIEventReward.json: the gift box and the reward;
- content/Prefabs/Event/UIEventCreateImagePost.json: the feed's post screen, its picture flying
  in from the tapped frame, and the share panel's continue button going on with the event;
- content/AnimationSettings/Event_LeftAvatar.json, Event_RightAvatar.json: the friends' poses.
Run from the repository root: python3 tools/eventscene/make_event.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lobbyscenes"))
from ui import button, image, label, message, rect  # noqa: E402

A = "UIAtlas/Event:"
PLUM = [0.55, 0.12, 0.36, 1.0]
CAMERA = {"position": [0, 0, -10], "size": 5.0}
FEET = -4.45
# (arrangement, slots as (name, x, scale)); the customer takes "Middle", else "Right".
ARRANGEMENTS = [
    ("PreShoot2", [("Left", -2.7, 1.2), ("Right", 2.7, 1.25)]),
    ("PreShoot3", [("Left", -4.6, 1.15), ("Middle", 0.0, 1.25), ("Right", 4.6, 1.15)]),
    ("Arrangement2", [("Left", -1.7, 1.25), ("Right", 1.7, 1.3)]),
    ("Arrangement3", [("Left", -3.0, 1.2), ("Middle", 0.0, 1.3), ("Right", 3.0, 1.2)]),
]
FRAMES = [(-390, 30, -6), (0, 50, 3), (390, 30, 7)]  # x, y, degrees


def arrangements():
    kids = []
    for name, slots in ARRANGEMENTS:
        kids.append({"name": name, "children": [
            {"name": slot, "position": [x, FEET, 0], "scale": [s, s, 1]} for slot, x, s in slots]})
    return {"name": "CharacterArrangements", "children": kids}


def main_screen():
    photo = button("PhotoButton", (0, 110), (180, 180), (0.5, 0), A + "button_photo", actions=[message("photo")])
    photo["components"].append({"type": "UIAnimationPosition", "m_hiddenPosition": [0, -200], "m_shownPosition": [0, 110],
                                "m_duration": 0.45, "m_showEasing": "BACK_EASE_OUT"})
    photo["components"].append({"type": "TutorialTrackerMono", "TrackerName": "EventPhotoButton"})
    home = button("HomeButton", (70, -70), (100, 100), (0, 1), "UIAtlas/LobbyUI:round_button", "UIAtlas/DressUp:icon_home",
                  actions=[message("finish")])
    home["components"].append({"type": "UIAnimationPosition", "m_hiddenPosition": [-120, -70], "m_shownPosition": [70, -70],
                               "m_duration": 0.3})
    return rect("UIEventMain", stretch=True, components=[{"type": "UIEventMain", "m_activeAfterInitialization": False}],
                children=[rect("UI", stretch=True, children=[home, photo])])


def frame(index, x, y, degrees):
    path = f"UIEventPhotos/UI/Frame{index + 1}"
    picture = rect("Picture", (0, 21), (180, 180), components=[{"type": "RawImage", "m_raycastTarget": False},
                                                               {"type": "UIRawImageUVAspectMode", "m_mode": "Fill"}])
    return rect(f"Frame{index + 1}", (x, y), (220, 250), components=[
        image(A + "photo_frame", raycast=True),
        {"type": "UIPhotoFrame", "m_image": path + "/Picture"},
        {"type": "Button", "m_pressedColor": [0.9, 0.9, 0.9, 1.0]},
        {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick"},
        {"type": "FAEventPhotoMono"},
        {"type": "UIAnimationPosition", "m_hiddenPosition": [x, 620], "m_shownPosition": [x, y], "m_duration": 0.45,
         "m_showEasing": "BACK_EASE_OUT"},
        {"type": "UIAnimationRotation", "m_hiddenRotation": degrees * 4, "m_shownRotation": degrees, "m_duration": 0.45},
        {"type": "TutorialTrackerMono", "TrackerName": f"EventPhoto{index + 1}"}],
        children=[picture])


def bubble(index, x):
    y = 255
    text = label("Text", "LABEL_TUTORIAL_EVENT_PIC_1", size=(200, 80), pos=(0, 8), font=30, color=PLUM)
    return rect(f"Bubble{index + 1}", (x + 40, y), (240, 130), components=[
        image(A + "bubble"),
        {"type": "UIAnimationPosition", "m_hiddenPosition": [x + 40, 560], "m_shownPosition": [x + 40, y], "m_duration": 0.35,
         "m_showEasing": "BACK_EASE_OUT", "m_showDelay": 0.25}], children=[text])


def photos_screen():
    frames = [frame(i, x, y, r) for i, (x, y, r) in enumerate(FRAMES)]
    bubbles = [bubble(i, x) for i, (x, _, _) in enumerate(FRAMES)]
    background = rect("Background", stretch=True)
    rainbow = rect("Rainbow", (0, 0), (760, 418), (0.5, 0), pivot=(0.5, 0.85), components=[image(A + "rainbow")])
    return rect("UIEventPhotos", stretch=True, components=[{
        "type": "UIEventPhotos", "m_activeAfterInitialization": False, "m_background": "UIEventPhotos/UI/Background",
        "m_rainbow": "UIEventPhotos/UI/Rainbow", "PhotoFrames": [f"UIEventPhotos/UI/Frame{i + 1}" for i in range(len(FRAMES))],
        "m_speechBubbles": [f"UIEventPhotos/UI/Bubble{i + 1}" for i in range(len(FRAMES))]}],
        children=[rect("UI", stretch=True, children=[background, rainbow] + frames + bubbles + [
            # The guide's bubble hangs from here, under the pictures.
            rect("MessageAnchor", (-210, -130), (0, 0), components=[{"type": "TutorialTrackerMono", "TrackerName": "EventPhotosMessageAnchor"}])])])


def scene():
    height = 2 * CAMERA["size"]
    width = height * 1280 / 720
    canvas = rect("Canvas", components=[
        {"type": "Canvas", "m_scaleMode": "SCALE_WITH_SCREEN_SIZE", "m_referenceResolution": [1280, 720], "m_matchWidthOrHeight": 0.5},
        {"type": "UICanvasController"}], children=[main_screen(), photos_screen()])
    return {"objects": [
        {"name": "Director", "components": [{"type": "EventDirector"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Camera", "tag": "MainCamera", "position": CAMERA["position"],
         "components": [{"type": "Camera", "m_orthographicSize": CAMERA["size"], "m_backgroundColor": [0.96, 0.88, 1.0, 1.0]}]},
        # The square picture: the group of the shoot from the knees up, without the screen's buttons.
        {"name": "RenderCamera", "position": [0, 0.4, -10],
         "components": [{"type": "Camera", "m_orthographicSize": 4.3, "m_backgroundColor": [1.0, 0.93, 0.97, 1.0]},
                        {"type": "RenderCamera", "m_aspect": 1.0}]},
        {"name": "Stage", "position": [0, 0, 0], "scale": [width / 6.4, height / 3.6, 1],
         "components": [{"type": "SpriteRenderer", "m_sprite": A + "backdrop", "m_sortingOrder": -100}]},
        {"name": "EventScene", "components": [{"type": "EventSceneController"},
                                              {"type": "CharacterAnimationSettingsMono", "Settings": "AnimationSettings/Event_Customer"}]},
        arrangements(),
        canvas,
        {"template": "Prefabs/UI/UICurtain", "name": "CurtainCanvas"},
    ]}


def dim():
    return rect("Dim", stretch=True, components=[image(color=[0.25, 0.05, 0.2, 0.55], raycast=True)])


def gift_box():
    box = rect("GiftBox", (0, -10), (340, 340), components=[
        image(A + "giftbox", preserve=True), {"type": "UIAnimationScale", "scaleFrom": 0, "scaleTo": 1, "m_duration": 0.5,
                                              "m_showEasing": "BACK_EASE_OUT"},
        {"type": "TutorialTrackerMono", "TrackerName": "GiftBox"}])
    # The guide's bubble hangs from here, beside the box.
    anchor = rect("MessageAnchor", (200, 230), (0, 0), components=[{"type": "TutorialTrackerMono", "TrackerName": "GiftBoxMessageAnchor"}])
    rays = rect("Rays", (0, -10), (620, 620), components=[
        image(A + "rays"), {"type": "UIAnimationScale", "scaleFrom": 0, "scaleTo": 1, "m_duration": 0.6}])
    tap = label("Label", "LABEL_EVENT_GIFTBOX", size=(700, 90), pos=(0, -270), font=52, color=[1, 1, 1, 1])
    tap["components"] += [{"type": "CanvasGroup"}, {"type": "UIAnimationFade", "m_duration": 0.4, "m_showDelay": 0.3}]
    return {"name": "UIEventGiftBox", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "components": [{"type": "UIEventGiftBox", "m_activeAfterInitialization": False}],
            "children": [rect("UI", stretch=True, children=[dim(), rays, box, tap, anchor])]}


def reward():
    rays = rect("Rays", (0, 30), (300, 300), components=[
        image(A + "rays"), {"type": "UIAnimationScale", "scaleFrom": 0, "scaleTo": 1, "m_duration": 0.5}])
    # Shown only when the item draws no icon of its own.
    fallback = rect("Fallback", (0, 0), (200, 200), components=[image(A + "reward_star", preserve=True)], active=False)
    panel = rect("Panel", (0, 0), (560, 540), components=[
        image("UIAtlas/Dialogs:dialog_panel", sliced=True),
        {"type": "UIAnimationScale", "scaleFrom": 0.2, "scaleTo": 1, "m_duration": 0.4, "m_showEasing": "BACK_EASE_OUT"}], children=[
        label("UnlockText", "TEXT_ITEM_REWARD", size=(520, 80), pos=(0, 205), font=40, color=PLUM),
        rays,
        rect("ItemContainer", (0, 30), (220, 220), children=[fallback]),
        label("SceneText", "LABEL_EVENT_REWARD", size=(520, 70), pos=(0, -125), font=32, color=PLUM),
        button("OkButton", (0, -205), (240, 88), (0.5, 0.5), "UIAtlas/Radadazadur:button_pill",
               actions=[{"type": "FAPopState"}], color=[0.32, 0.78, 0.45, 1.0],
               children=[label("Label", "BUTTON_OK", size=(200, 70), font=38, color=[1, 1, 1, 1])]),
    ])
    return {"name": "UIEventReward", "rect": True, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "components": [{"type": "UIEventReward", "m_activeAfterInitialization": False, "m_itemContainer": "UI/Panel/ItemContainer",
                            "unlockText": "UI/Panel/UnlockText", "sceneText": "UI/Panel/SceneText"}],
            "children": [rect("UI", stretch=True, children=[dim(), panel])]}


def find(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def create_post():
    with open("content/Prefabs/Radadazadur/UIRadadazadurCreateImagePost.json") as f:
        post = json.load(f)
    post = copy.deepcopy(post)
    post["name"] = "UIEventCreateImagePost"
    post["components"].append({"type": "FAEventLaunchRadadazadur"})
    post["components"][0]["m_eventLaunchRadadazadur"] = "."
    container = find(post, "AspectRatioContainer")
    container.setdefault("components", []).extend([
        {"type": "UIAnimationPosition", "m_hiddenPosition": [0, 0], "m_shownPosition": [0, 0], "m_duration": 0.45,
         "m_showEasing": "QUAD_EASE_OUT", "m_hideEasing": "QUAD_EASE_IN"},
        {"type": "UIAnimationRotation", "m_hiddenRotation": 0, "m_shownRotation": 0, "m_duration": 0.45},
        {"type": "UIAnimationScale", "scaleFrom": 0.35, "scaleTo": 1, "m_duration": 0.45}])
    # Over the age limit the share panel shows; its continue button goes on with the event.
    continue_button = find(find(find(container, "SharePanel"), "Panel"), "ContinueButton")
    continue_button["components"] = [c for c in continue_button["components"] if c["type"] != "FARadadazadurLaunchRadadazadur"]
    continue_button["components"].append({"type": "FAEventLaunchRadadazadur"})
    return post


def settings(poses):
    with open("content/Characters/AnimationSettings/ravinia.json") as f:
        data = json.load(f)
    data["PoseAnimations"] = [{"AnimationName": p, "Weight": 1.0, "LinkedAnimation": ""} for p in poses]
    return data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("content/Scenes/Event.json", scene())
    write("content/Prefabs/Event/UIEventGiftBox.json", gift_box())
    write("content/Prefabs/Event/UIEventReward.json", reward())
    write("content/Prefabs/Event/UIEventCreateImagePost.json", create_post())
    write("content/AnimationSettings/Event_LeftAvatar.json", settings(["happy", "laugh"]))
    write("content/AnimationSettings/Event_RightAvatar.json", settings(["laugh", "happy"]))
    write("content/AnimationSettings/Event_Customer.json", settings(["happy", "laugh"]))


if __name__ == "__main__":
    main()
