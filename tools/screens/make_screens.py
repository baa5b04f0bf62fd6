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
    window = panel("Window", (0, -10), (900, 820), CREAM, children=[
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
    node("AchievementGoal", rect((-430, 250), (10, 10))),
    node("PepperSnap", rect((-430, -60), (380, 380)), [image(None, "#00000000", raycast=True),
                                                       {"type": "Button", "transition": 0}, {"type": "HomeHop"}],
         pepper_face(380)),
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


# [SECTION] Level panels (victory, pause, reward, restart flash)
V = "Victory/Panel/Window/"


def crowns(name, y, xs):
    return node(name, rect((0, y), (10, 10)), [{"type": "CanvasGroup", "alpha": 0.85}],
                [node("Crown%d" % i, rect((x, 0), (120, 96)), [image("ui/crown")]) for i, x in enumerate(xs)])


def caption(name, t, pos, size=44, color=PLUM, w=560, h=70, outlined=False):
    comps = [text(t, size, color)]
    if outlined:
        comps.append(outline(max(3, size // 18)))
    return node(name, rect(pos, (w, h)), comps)


victory_window = panel("Window", (0, -20), (1400, 800), CREAM, children=[
    crowns("TopCrowns", 330, (-520, 520)),
    crowns("BottomCrowns", -110, (-430, 430)),
    node("Title", rect((0, 0), (760, 130), (0.5, 1)), [image("ui/button", RED, sliced=True), shadow()],
         [label("Level 1 - 1", 72, name="LevelText"), label("Endless Mode", 72, name="LevelInfiniteText")]),
    caption("ScoreTitle", "Score :", (-330, 220), 50),
    caption("ScoreText", "0", (-330, 130), 110, "#ffffff", h=130, outlined=True),
    caption("TimeOrWaveTitleText", "Time :", (330, 220), 50),
    caption("TimeOrWaveText", "00:00", (330, 130), 110, "#ffffff", h=130, outlined=True),
    node("Records", rect((0, 40), (10, 10)), [], [
        caption("HighscoreText", "Highscore : 0", (-330, 0), 42, "#6b5a75"),
        caption("BestTimeText", "Best Time : 00:00", (330, 0), 42, "#6b5a75")]),
    node("InfiniteLeft", rect((-330, 40), (10, 10)), [], [caption("HighscoreInfiniteText", "Highscore : 0", (0, 0), 42, "#6b5a75")]),
    node("InfiniteRight", rect((330, 40), (10, 10)), [], [caption("HighestWaveText", "Highest Wave : 0", (0, 0), 42, "#6b5a75")]),
    node("MedalSlots", rect((0, -110), (10, 10)), [], [
        node("CompletedMedal", rect((-220, 0), (96, 112)), [image("ui/medal_empty", "#e6c9a0"),
                                                            {"type": "Shadow", "effectColor": SHADOW, "effectDistance": [0, -8]}]),
        node("ScoreMedal", rect((0, 0), (96, 112)), [image("ui/medal_empty", "#e6c9a0"),
                                                     {"type": "Shadow", "effectColor": SHADOW, "effectDistance": [0, -8]}]),
        node("TimeMedal", rect((220, 0), (96, 112)), [image("ui/medal_empty", "#e6c9a0"),
                                                      {"type": "Shadow", "effectColor": SHADOW, "effectDistance": [0, -8]}]),
        caption("CompletedMedalText", "Won", (-220, -95), 38, w=200, h=56),
        caption("ScoreMedalText", "0", (0, -95), 38, w=200, h=56),
        caption("TimeMedalText", "00:00", (220, -95), 38, w=200, h=56)]),
    node("RewardContainer", rect((-470, -320), (330, 110)), [image("ui/panel", "#f1e4d2", sliced=True)], [
        node("MedalIcon", rect((-115, 0), (72, 84)), [image("ui/medal")]),
        node("MedalText", rect((10, 2), (180, 90)), [text("0/10", 52, PLUM)]),
        node("Gift", rect((118, 0), (76, 76)), [image("ui/gift", "#ff9fbe"), {"type": "Gift"}]),
        node("AllMedals", rect((118, 0), (72, 84)), [image("ui/medal")], active=False)]),
    button("LevelsButton", "Levels", (-110, -320), (250, 120), color=BLUE, size_text=50),
    button("RetryButton", "Retry", (170, -320), (250, 120), color=ORANGE, size_text=50),
    button("NextButton", "Next", (460, -320), (290, 130), color=GREEN, size_text=60),
])
victory = node("Victory", fill(), [{
    "type": "Victory", "curve": {"keys": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]]},
    "levelText": {"ref": V + "Title/LevelText"}, "levelInfiniteText": {"ref": V + "Title/LevelInfiniteText"},
    "highscoreText": {"ref": V + "Records/HighscoreText"}, "bestTimeText": {"ref": V + "Records/BestTimeText"},
    "highscoreInfiniteText": {"ref": V + "InfiniteLeft/HighscoreInfiniteText"},
    "highestWaveText": {"ref": V + "InfiniteRight/HighestWaveText"}, "scoreText": {"ref": V + "ScoreText"},
    "timeOrWaveText": {"ref": V + "TimeOrWaveText"}, "timeOrWaveTitleText": {"ref": V + "TimeOrWaveTitleText"},
    "completedMedal": {"ref": V + "MedalSlots/CompletedMedal"}, "scoreMedal": {"ref": V + "MedalSlots/ScoreMedal"},
    "timeMedal": {"ref": V + "MedalSlots/TimeMedal"},
    "completedMedalText": {"ref": V + "MedalSlots/CompletedMedalText"},
    "scoreMedalText": {"ref": V + "MedalSlots/ScoreMedalText"}, "timeMedalText": {"ref": V + "MedalSlots/TimeMedalText"},
    "medalTemplate": {"template": "Prefabs/Medal"}, "medalIcon": {"ref": V + "RewardContainer/MedalIcon"},
    "giftSprite": {"ref": V + "RewardContainer/Gift"}, "allMedalsSprite": {"ref": V + "RewardContainer/AllMedals"},
    "medalText": {"ref": V + "RewardContainer/MedalText"}, "nextButton": {"ref": V + "NextButton"},
    "retryButton": {"ref": V + "RetryButton"}, "levelsButton": {"ref": V + "LevelsButton"},
    "topCrowns": {"ref": V + "TopCrowns"}, "bottomCrowns": {"ref": V + "BottomCrowns"},
    "rewardContainer": {"ref": V + "RewardContainer"}, "leftContainer": {"ref": V + "Records"},
    "rightContainer": {"ref": V + "MedalSlots"}, "leftInfiniteContainer": {"ref": V + "InfiniteLeft"},
    "rightInfiniteContainer": {"ref": V + "InfiniteRight"}, "gift": {"ref": V + "RewardContainer/Gift"},
    # Everything sits in a centred window, away from a tall phone's rounded corners.
    "panel": {"ref": "Victory/Panel"}, "wideScreenOffset": 0}], [
    node("Panel", fill(), [{"type": "CanvasGroup"}], [
        node("Backdrop", fill(), [image("map/background1", raycast=True)]),
        node("Dim", fill(), [image(None, "#2b1b3040")]),
        victory_window])])

medal = node("Medal", rect((0, 0), (96, 112)), [image("ui/medal"), {
    "type": "Medal", "duration": 0.8, "rotationStrength": 12,
    "velocityCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2.2, 0]]},
    "scaleCurve": {"keys": [[0, 1, 0, 3], [0.35, 1.6, 0, 0], [1, 0.75, -1.5, 0]]},
    "rotationCurve": {"keys": [[0, 0, 0, 0], [0.25, 1, 0, 0], [0.6, -1, 0, 0], [1, 0, 0, 0]]}}])
write("resources/Prefabs/Medal.json", medal)

P = "Pause/"
pause_window = panel("Window", (0, -20), (1000, 800), CREAM, children=[
    node("Title", rect((0, 0), (640, 130), (0.5, 1)), [image("ui/button", RED, sliced=True), shadow()],
         [label("Paused", 76, name="Label")]),
    caption("LevelNameText", "Level 1 - 1", (0, 220), 80, "#ffffff", w=800, h=110, outlined=True),
    node("Objectives", rect((0, 220), (10, 10)), [], [
        caption("LevelNameText2", "Level 1 - 1", (0, 60), 50),
        node("ScoreGoal", rect((-200, -20), (10, 10)), [], [
            node("Medal", rect((-110, 0), (60, 70)), [image("ui/medal_empty", "#e6c9a0")]),
            node("Owned", rect((-110, 0), (60, 70)), [image("ui/medal")]),
            node("ScoreText", rect((40, 0), (240, 70)), [text("0", 54, PLUM, align="MiddleLeft")])]),
        node("TimeGoal", rect((200, -20), (10, 10)), [], [
            node("Medal", rect((-110, 0), (60, 70)), [image("ui/medal_empty", "#e6c9a0")]),
            node("Owned", rect((-110, 0), (60, 70)), [image("ui/medal")]),
            node("TimeText", rect((40, 0), (240, 70)), [text("00:00", 54, PLUM, align="MiddleLeft")])])]),
    button("BackButton", "Resume", (0, 20), (540, 150), color=GREEN, size_text=76),
    button("RetryButton", "Retry", (-150, -160), (270, 120), color=ORANGE, size_text=54),
    button("LevelsButton", "Levels", (150, -160), (270, 120), color=BLUE, size_text=54),
    *fix_sound_buttons(sound_buttons((-160, -305), (0, -305), (0.5, 0.5))),
    icon_button("SettingsButton", "ui/gear", (160, -305), (0.5, 0.5)),
])
pw = P + "Panel/Window/"
pause = node("Pause", fill(), [{
    "type": "Pause", "pauseButton": {"ref": P + "PauseButton"}, "backButton": {"ref": pw + "BackButton"},
    "retryButton": {"ref": pw + "RetryButton"}, "levelsButton": {"ref": pw + "LevelsButton"},
    "musicButton": {"ref": pw + "MusicButton"}, "sfxButton": {"ref": pw + "SfxButton"},
    "settingsButton": {"ref": pw + "SettingsButton"}, "levelNameText": {"ref": pw + "LevelNameText"},
    "levelNameText2": {"ref": pw + "Objectives/LevelNameText2"}, "scoreText": {"ref": pw + "Objectives/ScoreGoal/ScoreText"},
    "timeText": {"ref": pw + "Objectives/TimeGoal/TimeText"}, "objectives": {"ref": pw + "Objectives"},
    "scoreMedal": {"ref": pw + "Objectives/ScoreGoal/Owned"}, "timeMedal": {"ref": pw + "Objectives/TimeGoal/Owned"},
    "panel": {"ref": P + "Panel"}, "settings": {"ref": P + "Settings"}, "windowWideScreenOffset": 0}], [
    icon_button("PauseButton", "ui/pause", (110, -100), (0, 1), size=120),
    node("Panel", fill(), [image(None, "#2b1b30b0", raycast=True)], [pause_window]),
    settings_panel(P[:-1]),
])

R = "NewReward/Overlay/"
reward = node("NewReward", fill(), [{
    "type": "NewReward", "gift": {"ref": R + "Gift"}, "ps": {"ref": R + "Picture"}, "text": {"ref": R + "Caption"},
    "flash": {"ref": R + "Burst"}, "overlay": {"ref": "NewReward/Overlay"}, "psHolder": {"ref": R + "Holder"}}], [
    node("Overlay", fill(), [image(None, "#2b1b30e6", raycast=True)], [
        node("Burst", rect((0, 90), (640, 640)), [image("ui/burst")]),
        node("Gift", rect((0, 60), (300, 300)), [image("ui/gift", "#ff9fbe"), {"type": "Gift", "height": 40}]),
        node("Picture", rect((0, 60), (400, 400)), [image("ui/medal")]),
        node("Holder", rect((0, 60), (420, 420)), []),
        node("Caption", rect((0, -300), (1400, 200)), [text("", 72), outline(5)]),
        node("Hint", rect((0, -430), (900, 60)), [text("Tap to continue", 40, "#fff3dc", font="body")]),
    ])])

flash = node("RetryFlash", fill(), [image(None, "#ffffff"), {"type": "CanvasGroup", "blocksRaycasts": False},
                                    {"type": "Retry", "duration": 0.35}])

intro = node("Intro", fill(), [{"type": "StartAnimation", "levelText": {"ref": "Intro/Banner/Label"},
                                "banner": {"ref": "Intro/Banner"}, "shakeSmooth": True}], [
    node("Banner", rect((0, 120), (900, 170)), [image("ui/button", YELLOW, sliced=True), shadow(12)],
         [label("Level 1 - 1", 96, color="#ffffff", name="Label")])])

screens = canvas("Screens", 20, [intro, pause, victory, reward, flash])
write("resources/Prefabs/Screens.json", screens)


# [SECTION] Credits
TEAM = ("<b>Made by the PepperSnap team</b>\n"
        "Design, code, art, sounds, music and\nlevels were all made here for this game.\n\n"
        "<b>Fonts</b>\n"
        "Cherry Bomb: SIL Open Font License 1.1\n"
        "Open Sans: Apache License 2.0\n\n"
        "<b>Music</b>\n"
        "Played from our own notes by FluidSynth\n(LGPL 2.1 or later) with the TimGM6mb\nsound font (GPL 2)")
LIBRARIES = ("<b>Built with</b>\n"
             "SDL2, SDL2_image, SDL2_ttf: zlib License\n"
             "FreeType (in SDL2_ttf): FreeType License\n"
             "Box2D: MIT License\n"
             "OpenAL Soft: LGPL 2 or later\n"
             "libsndfile: LGPL 2.1 or later\n"
             "SQLite: public domain\n"
             "spdlog and {fmt}: MIT License\n"
             "Dear ImGui: MIT License\n"
             "JSON for Modern C++: MIT License\n"
             "libcurl: curl License\n"
             "zlib: zlib License")
credits = canvas("Canvas", 0, [
    node("Backdrop", fill(), [image("map/background2")]),
    node("Hills", {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300]},
         [image("ui/hills", "#ffb43a")]),
    panel("Window", (0, -40), (1560, 780), CREAM, children=[
        node("Title", rect((0, 0), (640, 130), (0.5, 1)), [image("ui/button", RED, sliced=True), shadow()],
             [label("Credits", 80)]),
        node("Team", rect((-380, -30), (700, 600)), [text(TEAM, 36, PLUM, font="body", align="MiddleCenter")]),
        node("Libraries", rect((380, -30), (700, 600)), [text(LIBRARIES, 36, PLUM, font="body", align="MiddleCenter")]),
    ]),
    button("HomeButton", "Home", (160, -90), (260, 120), color=BLUE, anchor=(0, 1), size_text=56),
], [{"type": "Credits", "homeButton": {"ref": "Canvas/HomeButton"}}])
write("scenes/Credits.json", {"objects": shell() + [credits]})

if __name__ == "__main__":
    print("screens written")
