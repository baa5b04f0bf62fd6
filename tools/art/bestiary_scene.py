# Writes the Bestiary scene: every banana idle and firing, every projectile flying, warning and
# exploding, side by side at play scale.
import json
import os
KINDS = ['Raroruvudev', 'Bananacopter', 'Banazai', 'Bananagrenade', 'Superbanana', 'Bananabunker', 'Bananapichon', 'Bananaballon', 'BananaDino']
FIRES = ['ParableFire', 'HomingFire', 'Grenade', 'Mine', 'Sun']
U = 1080 / 22  # canvas units per world unit at this camera
xs = [-16 + 4 * i for i in range(9)]
def at(x, y): return {"position": [x, y, 0]}
objs = []
objs.append({"name": "Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "orthographicSize": 11, "backgroundColor": "#9FD8F5", "main": True}]})
objs.append({"name": "Backdrop", "transform": {"position": [0, 0, 5], "scale": [0.7, 0.7, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": "map/background1", "sortingLayer": "Background"}]})
for name, y, w in [("IdleShelf", 3.7, 38), ("FiringShelf", -4.0, 38)]:
    objs.append({"name": name, "transform": {"position": [0, y, 0]},
                 "components": [{"type": "SpriteRenderer", "sprite": "map/block_world1", "sortingLayer": "Arena",
                                 "drawMode": "sliced", "size": [w, 0.9]}]})
idle = {"name": "Idle", "children": []}
firing = {"name": "Firing", "children": []}
for k, x in zip(KINDS, xs):
    lift = {'Bananabunker': 0.96, 'BananaDino': 1.67, 'Bananaballon': 1.55}.get(k, 1.05)
    idle["children"].append({"name": k, "transform": at(x, 4.15 + lift), "children": [{"template": "Prefabs/Visuals/" + k}]})
    if k == 'Bananabunker':
        preset = {"type": "AnimatorPreset", "state": "closed", "setBool": "mine"}
    else:
        preset = {"type": "AnimatorPreset", "state": "fire", "setBool": "Fire", "repeat": 1.6}
    firing["children"].append({"name": k, "transform": at(x, -3.55 + lift),
                               "children": [{"template": "Prefabs/Visuals/" + k, "components": [preset]}]})
fires = {"name": "Fires", "children": []}
fx = [-16, -12, -8, -4, 0]
for f, x in zip(FIRES, fx):
    rot = {"ParableFire": 25, "HomingFire": -15}.get(f, 0)
    fires["children"].append({"name": f, "transform": {"position": [x, -8.6, 0], "rotation": rot},
                              "children": [{"template": "Prefabs/Visuals/Fires/" + f}]})
shows = [("GrenadeWarning", "Grenade", "warning", 4), ("MineWarning", "Mine", "warning", 8),
         ("RocketBoom", "ParableFire", "boom", 12), ("SunBoom", "Sun", "boom", 16)]
for name, f, state, x in shows:
    fires["children"].append({"name": name, "transform": at(x, -8.6),
                              "children": [{"template": "Prefabs/Visuals/Fires/" + f,
                                            "components": [{"type": "AnimatorPreset", "state": state, "repeat": 0.9 if state == "boom" else 0}]}]})
objs += [idle, firing, fires]
# labels
texts = []
for k, x in zip(KINDS, xs):
    texts.append({"name": k, "rectTransform": {"anchoredPosition": [x * U, 2.75 * U], "sizeDelta": [200, 40]},
                  "components": [{"type": "Text", "text": k, "font": "title", "fontSize": 26, "color": "#ffffff", "alignment": "MiddleCenter", "raycastTarget": False},
                                 {"type": "Outline", "effectColor": "#2b1b30", "effectDistance": [2, 2]}]})
for label, y in [("idle", 9.7), ("firing", 1.2), ("projectiles", -6.4)]:
    texts.append({"name": label.title(), "rectTransform": {"anchoredPosition": [-17.2 * U + 90, y * U], "sizeDelta": [300, 50]},
                  "components": [{"type": "Text", "text": label, "font": "title", "fontSize": 34, "color": "#ffe14d", "alignment": "MiddleLeft", "raycastTarget": False},
                                 {"type": "Outline", "effectColor": "#2b1b30", "effectDistance": [3, 3]}]})
objs.append({"name": "Labels", "rectTransform": {},
             "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
             "children": texts})
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'scenes', 'Bestiary.json'), 'w').write(json.dumps({"objects": objs}, indent=1) + '\n')
print('ok')
