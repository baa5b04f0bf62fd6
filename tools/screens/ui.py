"""Small builders for interface content (scene and template JSON) so layouts stay readable.

Every screen of the game is written by make_screens.py with these; run it after editing a layout:
    python3 tools/screens/make_screens.py
"""

PLUM = "#2b1b30"
CREAM = "#fff8ec"
RED = "#ff5a48"
YELLOW = "#ffe14d"
ORANGE = "#ffb43a"
GREEN = "#6ee866"
BLUE = "#8fd8ff"
PINK = "#ff9fbe"
SHADOW = "#2b1b3059"


def node(name, rect=None, components=None, children=None, active=True):
    o = {"name": name, "rectTransform": rect if rect is not None else {}}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, amax=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(amax or anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def fill():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite=None, color=None, sliced=False, raycast=False, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def shadow(dist=10):
    return {"type": "Shadow", "effectColor": SHADOW, "effectDistance": [0, -dist]}


def outline(d=4):
    return {"type": "Outline", "effectColor": PLUM, "effectDistance": [d, d]}


def text(t, size=64, color="#ffffff", font="title", align="MiddleCenter", **extra):
    c = {"type": "Text", "text": t, "font": font, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    c.update(extra)
    return c


def label(t, size=64, color="#ffffff", outlined=True, name="Label", lift=8, font="title", align="MiddleCenter"):
    comps = [text(t, size, color, font=font, align=align)]
    if outlined:
        comps.append(outline(max(2, size // 18)))
    return node(name, {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, lift],
                       "sizeDelta": [0, 0]}, comps)


def button(name, caption, pos, size, color=ORANGE, anchor=(0.5, 0.5), size_text=None, extra=None,
           children=None, calls=None):
    comps = [image("ui/button", color, sliced=True, raycast=True),
             {"type": "Button", "colors": {"highlightedColor": "#fff3dc", "pressedColor": "#d9c2a0",
                                           "fadeDuration": 0.08}},
             shadow()]
    if calls:
        comps[1]["onClick"] = calls
    comps += extra or []
    kids = []
    if caption is not None:
        kids.append(label(caption, size_text or int(size[1] * 0.42)))
    kids += children or []
    return node(name, rect(pos, size, anchor), comps, kids)


def panel(name, pos, size, color=CREAM, anchor=(0.5, 0.5), children=None, extra=None, active=True):
    return node(name, rect(pos, size, anchor), [image("ui/panel", color, sliced=True, raycast=True),
                                                 shadow(16)] + (extra or []), children, active)


def canvas(name, order=0, children=None, components=None):
    return node(name, {}, [{"type": "Canvas", "sortingOrder": order, "referenceResolution": [1920, 1080],
                            "matchWidthOrHeight": 0.5}] + (components or []), children)
