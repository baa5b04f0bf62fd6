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


# [SECTION] Shared pieces
WORLD_COLORS = ["#6ee866", "#ffb43a", "#8fd8ff", "#ff9fbe"]
CHARACTER_COLORS = ["#ff5a48", "#6ee866", "#ffc23a", "#b47cff"]


def icon_button(name, sprite, pos, anchor, size=128, extra=None):
    return node(name, rect(pos, (size, size), anchor),
                [image(sprite, raycast=True), {"type": "Button"}, shadow(6)] + (extra or []))


def sound_buttons(pos_music, pos_sfx, anchor):
    return [
        icon_button("MusicButton", "ui/music_on", pos_music, anchor,
                    extra=[{"type": "SoundButton", "type_": 1}]),
        icon_button("SfxButton", "ui/sfx_on", pos_sfx, anchor, extra=[{"type": "SoundButton"}]),
    ]


def fix_sound_buttons(objs):
    # The component's "type" field clashes with the component type key: written as "type_" above.
    for o in objs:
        for c in o.get("components", []):
            if c.get("type") == "SoundButton":
                kind = c.pop("type_", 0)
                c.update({"onSprite": "ui/music_on" if kind else "ui/sfx_on",
                          "offSprite": "ui/music_off" if kind else "ui/sfx_off"})
                c["buttonType"] = kind
    return objs


def settings_panel(root):
    """The settings window; `root` is the path of its parent in the file."""
    me = root + "/Settings/Window/"
    row = lambda n, y: button(n, "", (0, y), (660, 112), color=ORANGE, children=[])
    rows = []
    for name, y in (("FullScreen", 70), ("Shake", -60), ("Flashes", -190)):
        b = row(name + "Button", y)
        b["children"] = [label("", 46, name="Label")]
        rows.append(b)
    sounds = fix_sound_buttons(sound_buttons((-110, 215), (110, 215), (0.5, 0.5)))
    window = panel("Window", (0, 0), (900, 860), CREAM, children=[
        node("Title", rect((0, 0), (640, 130), (0.5, 1)), [image("ui/button", RED, sliced=True), shadow()],
             [label("Settings", 76)]),
        *sounds,
        *rows,
        button("CloseButton", "Back", (0, -330), (380, 120), color=GREEN),
    ])
    return node("Settings", fill(), [
        image(None, "#2b1b30aa", raycast=True),
        {"type": "SettingsPanel", "closeButton": {"ref": me + "CloseButton"},
         "fullScreenButton": {"ref": me + "FullScreenButton"}, "shakeButton": {"ref": me + "ShakeButton"},
         "flashesButton": {"ref": me + "FlashesButton"},
         "fullScreenText": {"ref": me + "FullScreenButton/Label"}, "shakeText": {"ref": me + "ShakeButton/Label"},
         "flashesText": {"ref": me + "FlashesButton/Label"}}], [window])


def shell():
    return [node("PepperSnapMain", None, [{"type": "PepperSnapMain"}]), node("IPhoneX", None, [{"type": "IPhoneX"}])]


# [SECTION] Home
home_buttons = fix_sound_buttons(sound_buttons((-250, 100), (-100, 100), (1, 0)))
# The corner row sits on the right: a tall phone moves it inwards (away from the rounded corner).
main = canvas("Canvas", 0, [
    node("Backdrop", fill(), [image("map/background1", preserveAspect=False)]),
    node("Hills", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300]},
         [image("ui/hills", "#6ee866")]),
    node("Logo", rect((0, -150), (1000, 190), (0.5, 1)), [image("ui/button", RED, sliced=True), shadow(12)],
         [label("Pepper<color=#ffe14dff>Snap</color>", 130, lift=12)]),
    node("AchievementGoal", rect((-430, 420), (10, 10))),
    node("PepperSnap", rect((-430, -60), (380, 380)), [], pepper_face(380)),
    button("PlayButton", "Play", (380, 40), (600, 190), color=GREEN, size_text=100),
    button("LevelsButton", "Levels", (380, -190), (600, 150), color=ORANGE, size_text=72),
    button("CreditsButton", "Credits", (-620, 100), (300, 120), color=BLUE, anchor=(1, 0), size_text=54),
    icon_button("SettingsButton", "ui/gear", (-400, 100), (1, 0)),
    *home_buttons,
    settings_panel("Canvas"),
], [{"type": "Home", "playButton": {"ref": "Canvas/PlayButton"}, "levelButton": {"ref": "Canvas/LevelsButton"},
     "creditsButton": {"ref": "Canvas/CreditsButton"}, "musicButton": {"ref": "Canvas/MusicButton"},
     "sfxButton": {"ref": "Canvas/SfxButton"}, "settingsButton": {"ref": "Canvas/SettingsButton"},
     "pepperSnap": {"ref": "Canvas/PepperSnap"}, "achievementGoal": {"ref": "Canvas/AchievementGoal"},
     "settings": {"ref": "Canvas/Settings"}}])
write("scenes/Main.json", {"objects": shell() + [main]})


# [SECTION] Level select
def level_button(level):
    me = "Canvas/Scroll/Viewport/Content/World%d/Grid/Level%d/" % ((level - 1) // 10 + 1, level)
    disc = (0, 30)
    return node("Level%d" % level, rect((0, 0), (210, 270)), [
        image(None, "#00000000", raycast=True),
        {"type": "Button", "targetGraphic": {"ref": me + "State"},
         "colors": {"pressedColor": "#d9c2a0", "disabledColor": "#ffffffff"}},
        {"type": "LevelButton", "level": level, "outline": {"ref": me + "Number"}, "text": {"ref": me + "Number"},
         "completed": {"ref": me + "Medals/Completed"}, "score": {"ref": me + "Medals/Score"},
         "time": {"ref": me + "Medals/Time"}, "availableStateImage": {"ref": me + "Next"},
         "otherStatesImage": {"ref": me + "State"}, "giftImage": {"ref": me + "Gift"},
         "soonText": {"ref": me + "Soon"}, "levelColors": WORLD_COLORS,
         "completeLevelSprites": ["ui/level", "ui/level", "ui/level"],
         "completeLevelColors": ["#ffe7b8", "#ffd36b", "#ffc23a"]}], [
        node("Next", rect(disc, (200, 200)), [image("ui/level", "#ffffff"), shadow(8)]),
        node("State", rect(disc, (200, 200)), [image("ui/level", "#ffffff"), shadow(8)]),
        node("Number", rect((0, 52), (200, 100)), [text("1.", 72), outline(5)]),
        node("Gift", rect((72, 108), (72, 72)), [image("ui/gift")], active=False),
        node("Medals", rect((0, -105), (210, 64)), [], [
            node(n, rect((x, 0), (52, 60)), [image("ui/medal_empty")])
            for n, x in (("Completed", -64), ("Score", 0), ("Time", 64))]),
        node("Soon", rect((0, -105), (210, 60)), [text("Soon", 40, PLUM)]),
    ])


def world_page(w):
    return node("World%d" % w, {"anchorMin": [0, 0], "anchorMax": [0, 1], "anchoredPosition": [0, 0],
                                "sizeDelta": [1920, 0]}, [], [
        node("Grid", rect((-230, -10), (1210, 570)), [
            {"type": "GridLayoutGroup", "cellSize": [210, 270], "spacing": [40, 30], "constraint": "FixedColumnCount",
             "constraintCount": 5}], [level_button(10 * (w - 1) + i) for i in range(1, 11)]),
    ])


select_root = "Canvas/"
decors, pages, dots, bgs, titles = [], [], [], [], []
for w in range(1, 5):
    bgs.append(node("Bg%d" % w, fill(), [image("map/background%d" % w)]))
    decors.append(node("Decor%d" % w, {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                       "sizeDelta": [0, 300]}, [image("ui/hills", WORLD_COLORS[w - 1])]))
    titles.append(node("Title%d" % w, rect((0, -90), (620, 130), (0.5, 1)), [{"type": "CanvasGroup"}], [
        node("Pill", fill(), [image("ui/button", WORLD_COLORS[w - 1], sliced=True), shadow()],
             [label("World %d" % w, 76)])]))
    dots.append(node("World%dButton" % w, rect((-195 + 130 * (w - 1), 80), (96, 96), (0.5, 0)), [
        image("ui/level", WORLD_COLORS[w - 1], raycast=True), {"type": "Button"},
        {"type": "LevelAvailableSpriteSwitch", "world": w, "availableSprite": "ui/level",
         "unavailableSprite": "ui/level_locked"}], [
        node("Number", rect((0, 4), (96, 96)), [text(str(w), 52), outline(4)])]))

selector = panel("Selector", (690, -10), (420, 600), CREAM, children=[
    node("Caption", rect((0, -60), (380, 80), (0.5, 1)), [text("Character", 54, PLUM)]),
    node("PsPlaceHolder", rect((0, 20), (300, 300)), [], [
        node("ps0", rect((0, 0), (300, 300)), [], pepper_face(300, CHARACTER_COLORS[0]))]),
    node("QuestionMark", rect((0, 20), (200, 200)), [text("?", 190), outline(8)]),
    node("Pouf", rect((0, 20), (300, 300)), [image("fx/puff")], active=False),
    button("PreviousPsButton", "<", (-120, -215), (130, 120), color=ORANGE, size_text=70),
    button("NextPsButton", ">", (120, -215), (130, 120), color=ORANGE, size_text=70),
])

medals = panel("Medals", (-220, -90), (360, 120), CREAM, anchor=(1, 1), children=[
    node("MedalIcon", rect((-125, 0), (76, 88)), [image("ui/medal")]),
    node("MedalText", rect((10, 2), (180, 90)), [text("0/10", 56, PLUM)]),
    node("Gift", rect((130, 0), (80, 80)), [image("ui/gift", "#ff9fbe")]),
    node("AllMedals", rect((130, 0), (76, 88)), [image("ui/medal")], active=False),
])

page_refs = lambda fmt: [{"ref": fmt % w} for w in range(1, 5)]
levels = canvas("Canvas", 0, [
    node("Backdrops", fill(), [], bgs),
    node("Decors", fill(), [], decors),
    node("Scroll", fill(), [
        {"type": "ScrollRect", "content": {"ref": "Canvas/Scroll/Viewport/Content"},
         "viewport": {"ref": "Canvas/Scroll/Viewport"}, "vertical": False, "movementType": "Elastic",
         "decelerationRate": 0.135},
        {"type": "ScrollRectSnap", "snapSpeed": 10, "inertiaCutoffMagnitude": 900}], [
        node("Viewport", fill(), [image(None, "#ffffff01", raycast=True)], [
            node("Content", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "pivot": [0, 0.5],
                             "sizeDelta": [1920, 0]}, [], [world_page(w) for w in range(1, 5)])])]),
    node("Titles", fill(), [], titles),
    button("HomeButton", "Home", (160, -90), (260, 120), color=BLUE, anchor=(0, 1), size_text=56),
    medals,
    selector,
    *dots,
], [{"type": "Levels", "tween": 0.25,
     "decor": page_refs("Canvas/Decors/Decor%d"), "world": page_refs("Canvas/Scroll/Viewport/Content/World%d"),
     "button": page_refs("Canvas/World%dButton"), "bg": page_refs("Canvas/Backdrops/Bg%d"),
     "fixedLevel": page_refs("Canvas/Titles/Title%d"), "content": {"ref": "Canvas/Scroll/Viewport/Content"},
     "previousPsButton": {"ref": "Canvas/Selector/PreviousPsButton"},
     "nextPsButton": {"ref": "Canvas/Selector/NextPsButton"}, "homeButton": {"ref": "Canvas/HomeButton"},
     "psPlaceHolder": {"ref": "Canvas/Selector/PsPlaceHolder"}, "questionMark": {"ref": "Canvas/Selector/QuestionMark"},
     "pouf": {"ref": "Canvas/Selector/Pouf"}, "scrollRectSnap": {"ref": "Canvas/Scroll"},
     "medalText": {"ref": "Canvas/Medals/MedalText"}, "allMedalsSprite": {"ref": "Canvas/Medals/AllMedals"},
     "giftSprite": {"ref": "Canvas/Medals/Gift"}}])
write("scenes/LevelSelect.json", {"objects": shell() + [levels]})
for i, c in enumerate(CHARACTER_COLORS):
    write("resources/Prefabs/LevelSelect/ps%d.json" % i, node("ps%d" % i, rect((0, 0), (300, 300)), [],
                                                              pepper_face(300, c)))

if __name__ == "__main__":
    print("screens written")
