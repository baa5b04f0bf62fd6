# Writes the visual templates of the bananas and projectiles (assets/resources/Prefabs/Visuals):
# the sprite rig under an Animator and a MobEventReceiver.
import os, json
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'resources', 'Prefabs', 'Visuals')
def sprite(name, path, pos=(0, 0), order=0, rot=None, scale=None, active=True, layer="Characters", children=None, color=None):
    o = {"name": name}
    if not active: o["active"] = False
    t = {}
    if pos != (0, 0): t["position"] = [pos[0], pos[1], 0]
    if rot: t["rotation"] = rot
    if scale: t["scale"] = [scale, scale, 1] if not isinstance(scale, tuple) else [scale[0], scale[1], 1]
    if t: o["transform"] = t
    if path:
        c = {"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer, "orderInLayer": order}
        if color: c["color"] = color
        o["components"] = [c]
    if children: o["children"] = children
    return o
def visual(rel, controller, children, note=None):
    o = {"name": "Visual", "components": [{"type": "Animator", "controller": controller}, {"type": "MobEventReceiver"}],
         "children": children}
    p = os.path.join(R, rel + '.json'); os.makedirs(os.path.dirname(p), exist_ok=True)
    open(p, 'w').write(json.dumps(o, indent=2) + '\n')
E = 'enemy/'
face = lambda pos=(0.4, 0.0), scale=None, order=2: sprite("Face", E + "Faces/angry", pos, order, scale=scale)
visual('Raroruvudev', 'enemy/Raroruvudev', [
    sprite("Body", E + "Raroruvudev/body", order=0), face(),
    sprite("Launcher", E + "Raroruvudev/launcher", (-0.15, 0.3), 3, rot=35),
    sprite("Muzzle", E + "Fires/boom", (0.6, 0.82), 4, scale=0.3, active=False)])
visual('Bananacopter', 'enemy/Bananacopter', [
    sprite("Body", E + "Bananacopter/body", order=0), face(),
    sprite("Blades", E + "Bananacopter/blades", (0.0, 1.1), 1)])
visual('Banazai', 'enemy/Banazai', [
    sprite("Body", E + "Banazai/body", order=0), face(),
    sprite("Flame", E + "Banazai/flame", (-0.56, -0.74), -1)])
visual('Bananagrenade', 'enemy/Bananagrenade', [
    sprite("Body", E + "Bananagrenade/body", order=0), face(),
    sprite("Grenade", E + "Fires/Grenade/grenade", (-0.55, -0.1), 3, scale=0.6)])
visual('Superbanana', 'enemy/Superbanana', [
    sprite("Body", E + "Superbanana/body", order=0), face(),
    sprite("Cape", E + "Superbanana/cape", (-0.07, 0.51), -1),
    sprite("Ring", "fx/ring", (0, 0), 4, active=False, color="#ffe14d")])
visual('Bananabunker', 'enemy/Bananabunker', [
    sprite("Shell", E + "Bananabunker/shell", (0, -0.7), 0),
    sprite("Spikes", E + "Bananabunker/spikes", (0, -0.7), -1, scale=0.72),
    sprite("Peek", E + "Bananabunker/peek", (0, -0.1), 1),
    sprite("Hatch", E + "Bananabunker/hatch", (0, -0.1), 2, active=False)])
visual('Bananapichon', 'enemy/Bananapichon', [
    sprite("Body", E + "Bananapichon/body", order=0), face(),
    sprite("WingBack", E + "Bananapichon/wing", (0.1, 0.08), -1, rot=10),
    sprite("WingFront", E + "Bananapichon/wing", (-0.02, -0.06), 3)])
visual('Bananaballon', 'enemy/Bananaballon', [
    sprite("Body", E + "Bananaballon/body", (0, -0.5), 0), face((0.11, -0.17), scale=0.85),
    sprite("Balloon", E + "Bananaballon/balloon", (0, 0.66), -1)])
visual('BananaDino', 'enemy/BananaDino', [
    sprite("Body", E + "BananaDino/body", order=0), face((0.33, -0.15), scale=1.15),
    sprite("Tail", E + "BananaDino/tail", (-0.95, -0.95), -1)])
# projectiles
def blast(scale):
    return sprite("Blast", None, scale=scale, active=False, children=[
        sprite("Boom", E + "Fires/boom", order=20, layer="FX"),
        sprite("Ring", "fx/ring", order=19, layer="FX", color="#ffb03a")])
F = E + 'Fires/'
visual('Fires/ParableFire', 'enemy/Fires/ParableFire', [
    sprite("Body", F + "ParableFire/rocket", order=10), sprite("Flame", F + "flame", (-0.4, 0), 9), blast(0.7)])
visual('Fires/HomingFire', 'enemy/Fires/HomingFire', [
    sprite("Body", F + "HomingFire/missile", order=10), sprite("Flame", F + "flame", (-0.44, 0), 9), blast(0.7)])
visual('Fires/Grenade', 'enemy/Fires/Grenade', [
    sprite("Body", F + "Grenade/grenade", order=10), sprite("Flame", None),
    sprite("Lamp", F + "Mine/lamp", (0.0, -0.06), 11, active=False), blast(1.0)])
visual('Fires/Mine', 'enemy/Fires/Mine', [
    sprite("Body", F + "Mine/mine", order=10), sprite("Flame", None),
    sprite("Lamp", F + "Mine/lamp", (0, 0), 11, active=False), blast(1.1)])
visual('Fires/Sun', 'enemy/Fires/Sun', [
    sprite("Body", F + "Sun/sun", order=10), sprite("Rays", F + "Sun/rays", order=9), blast(0.9)])
print('ok')
