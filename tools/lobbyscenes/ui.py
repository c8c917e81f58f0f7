"""Small builders for the lobby's scene and template JSON (UI rects, buttons, labels)."""

PINK = [0.85, 0.25, 0.55, 1.0]
WHITE = [1.0, 1.0, 1.0, 1.0]


def rect(name, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, components=None, children=None, active=True,
         stretch=False):
    o = {"name": name, "rect": True}
    if stretch:
        o.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    else:
        o.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)})
    if pivot is not None:
        o["pivot"] = list(pivot)
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(sprite=None, color=None, raycast=False, sliced=False, preserve=False):
    c = {"type": "Image", "m_raycastTarget": raycast}
    if sprite:
        c["m_sprite"] = sprite
    if color:
        c["m_color"] = color
    if sliced:
        c["m_type"] = "SLICED"
    if preserve:
        c["m_preserveAspect"] = True
    return c


def label(name, key, size=(400, 80), pos=(0, 0), font=44, color=None, anchor=(0.5, 0.5)):
    return rect(name, pos, size, anchor, components=[
        {"type": "Text", "m_fontSize": font, "m_fontStyle": "BOLD", "m_alignment": "MIDDLE_CENTER",
         "m_color": color or PINK, "m_raycastTarget": False},
        {"type": "TextLocalisationMono", "m_key": key, "m_font": "Bold"}])


def button(name, pos, size, anchor, sprite, icon=None, actions=(), color=None, icon_size=None, children=None, sound=True):
    comps = [image(sprite, color, raycast=True, preserve=True), {"type": "Button", "m_pressedColor": [0.8, 0.8, 0.8, 1.0]},
             {"type": "UIButtonInteractionController", "m_onClickSfxId": "UI_ButtonClick" if sound else ""}]
    comps.extend(actions)
    kids = []
    if icon:
        s = icon_size or (size[0] * 0.55, size[1] * 0.55)
        kids.append(rect("Icon", (0, 4), s, components=[image(icon, preserve=True)]))
    kids.extend(children or [])
    return rect(name, pos, size, anchor, components=comps, children=kids or None)


def message(text):
    return {"type": "FAGenericMessage", "m_message": text}


def tracker(name):
    """Where the tutorials' pointer or bubble finds this object by name."""
    return {"type": "TutorialTrackerMono", "TrackerName": name}
