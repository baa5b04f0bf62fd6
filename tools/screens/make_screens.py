#!/usr/bin/env python3
"""Writes the game's screens: the menu scenes and the interface templates of the level scenes.

Layouts are for a 1920 x 1080 reference canvas that matches width and height half and half, so a
tall phone (19.5:9) sees about 2120 x 980 units: every screen keeps its content inside that.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ui import *  # noqa: E402,F403

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write(rel, doc):
    path = os.path.join(ROOT, "assets", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# [SECTION] Loading curtains
def curtain(name, color_left, color_right, badge_children):
    ref = name + "/"
    return node(name, fill(), [{"type": "SingleLoadingScreen", "left": {"ref": ref + "Left"},
                                "right": {"ref": ref + "Right"}, "badge": {"ref": ref + "Badge"},
                                "duration": 0.3}], [
        node("Left", {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [40, 40], "pivot": [0.5, 0.5]},
             [image("ui/panel", color_left, sliced=True, raycast=True)]),
        node("Right", {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
             [image("ui/panel", color_right, sliced=True, raycast=True)]),
        node("Badge", rect((0, 0), (420, 420)), [image("ui/gauge_back"), shadow(12)], badge_children),
    ])


def pepper_face(size=300, body=RED):
    return [node("Body", rect((0, 0), (size, size)), [image("player/body", body)]),
            node("Face", rect((0, 0), (size, size)), [image("player/face")])]


loading = canvas("LoadingScreen", 1000, [
    curtain("PsCurtain", RED, ORANGE, pepper_face()),
    curtain("KbCurtain", "#5b4270", PINK, pepper_face(body=GREEN)),
    curtain("LevelCurtain", YELLOW, ORANGE,
            [node("Banana", rect((0, 0), (300, 300)), [image("enemy/banana")])]),
], [{"type": "LoadingScreen", "psLoadingScreen": {"ref": "PsCurtain"},
     "kbLoadingScreen": {"ref": "KbCurtain"},
     "levelLoadingScreen": {"ref": "LevelCurtain"}}])
write("resources/Prefabs/LoadingScreen.json", loading)

if __name__ == "__main__":
    print("screens written")
