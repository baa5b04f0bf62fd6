# Writes the bananas' and projectiles' clips (assets/anim/clips/enemy) and controllers
# (assets/anim/controllers/enemy): one shared banana controller, one override per kind.
import os, json, math
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'anim')
def dump(path, obj):
    p = os.path.join(A, 'clips', path + '.json'); os.makedirs(os.path.dirname(p), exist_ok=True)
    # one track / event per line, like the character's clips
    lines = ['{', f'  "duration": {obj["duration"]},', f'  "loop": {"true" if obj.get("loop") else "false"},']
    tr = obj.get('tracks', []); ev = obj.get('events', [])
    lines.append('  "tracks": [')
    lines += ['    ' + json.dumps(t) + (',' if i < len(tr) - 1 else '') for i, t in enumerate(tr)]
    lines.append('  ]' + (',' if ev else ''))
    if ev: lines.append('  "events": ' + json.dumps(ev))
    lines.append('}')
    open(p, 'w').write('\n'.join(lines) + '\n')

def r(x): return round(x, 4)
def T(path, prop, keys=None, **kw):
    t = {"path": path, "property": prop}
    if keys is not None: t["keys"] = keys
    t.update(kw); return t
def curves(**c): return {k: {"keys": v} for k, v in c.items()}
def osc(d, period, a, b, offset=0.0):
    """Keys swinging a -> b -> a every period, over d seconds."""
    k = []; t = 0.0
    while t < d - 1e-6:
        k += [[r(t), a], [r(t + period / 2), b]]; t += period
    k.append([r(d), a]); return k
def face(sprite): return T("Face", "sprite", [[0, "enemy/Faces/" + sprite]])

# ---- shared root motion ----
def base_tracks(state, d):
    if state == 'apparition':
        return [T("", "scale", curves=curves(x=[[0, 0], [0.18, 1.25], [0.32, 0.88], [0.45, 1.06], [0.6, 1]],
                                             y=[[0, 0], [0.18, 0.8], [0.32, 1.15], [0.45, 0.96], [0.6, 1]])),
                T("", "rotation", curve={"keys": [[0, -30], [0.18, 10], [0.32, -5], [0.6, 0]]})]
    if state == 'idle':
        return [T("", "scale", curves=curves(x=[[0, 1], [d / 2, 0.97], [d, 1]], y=[[0, 1], [d / 2, 1.04], [d, 1]])),
                T("", "position", curves=curves(y=[[0, 0], [d / 2, 0.04], [d, 0]]))]
    if state == 'move':
        return [T("", "rotation", curve={"keys": [[0, 0], [d / 4, 7], [3 * d / 4, -7], [d, 0]]}),
                T("", "position", curves=curves(y=[[0, 0], [d / 4, 0.08], [d / 2, 0], [3 * d / 4, 0.08], [d, 0]]))]
    if state == 'fire':
        return [T("", "scale", curves=curves(x=[[0, 1], [0.3, 0.86], [0.42, 1.2], [0.56, 0.95], [d, 1]],
                                             y=[[0, 1], [0.3, 1.14], [0.42, 0.84], [0.56, 1.04], [d, 1]])),
                T("", "rotation", curve={"keys": [[0, 0], [0.3, 8], [0.42, -10], [0.6, 2], [d, 0]]}), face("fire")]
    if state == 'hit':
        return [T("", "scale", curves=curves(x=[[0, 1.2], [0.1, 0.9], [0.2, 1.05], [0.3, 0.95], [d, 1.2]],
                                             y=[[0, 0.8], [0.1, 1.1], [0.2, 0.95], [0.3, 1.05], [d, 0.8]])), face("hit")]
    if state == 'death':
        return [T("", "scale", curve={"keys": [[0, 1], [0.12, 1.35], [0.4, 0]]}),
                T("", "rotation", curve={"keys": [[0, 0], [0.4, -200]]}), face("dead")]
    if state == 'fall':
        return [T("", "scale", curves=curves(x=[[0, 0.94], [d / 2, 0.9], [d, 0.94]], y=[[0, 1.08], [d / 2, 1.12], [d, 1.08]])),
                face("hit")]
    raise KeyError(state)

DUR = {'apparition': 0.6, 'idle': 1.2, 'move': 0.5, 'fire': 0.8, 'hit': 0.4, 'death': 0.4, 'fall': 0.4}
LOOP = {'idle', 'move', 'hit', 'fall'}
def clip(path, state, extra=(), events=(), d=None, base=True):
    d = d or DUR[state]
    tr = (base_tracks(state, d) if base else []) + list(extra)
    dump(path, {"duration": d, "loop": state in LOOP, "tracks": tr, "events": list(events)})

B = 'enemy/Banana/'
for s in DUR:
    ev = [{"time": 0.42, "name": "Fire"}, {"time": 0.8, "name": "FireComplete"}] if s == 'fire' else []
    clip(B + s, s, events=ev)

# ---- kinds ----
def kind(name, states, extra, events={}, durs={}, bases={}):
    for s in states:
        d = durs.get(s, DUR[s])
        ev = events.get(s, [{"time": 0.42, "name": "Fire"}, {"time": d, "name": "FireComplete"}] if s == 'fire' else [])
        clip(f'enemy/{name}/{s}', s, extra(s, d), ev, d, bases.get(s, True))

# Raroruvudev: the launcher kicks back when the rocket leaves.
kind('Raroruvudev', ['fire'], lambda s, d: [
    T("Launcher", "position", [[0, [-0.15, 0.3]], [0.3, [-0.11, 0.33]], [0.42, [-0.35, 0.16]], [0.6, [-0.19, 0.27]], [d, [-0.15, 0.3]]]),
    T("Launcher", "rotation", curve={"keys": [[0, 35], [0.3, 32], [0.42, 46], [0.6, 36], [d, 35]]}),
    T("Muzzle", "active", [[0, False], [0.42, True], [0.56, False]]),
    T("Muzzle", "scale", curve={"keys": [[0.42, 0.4], [0.5, 1.2], [0.56, 0.6]]})])
# Bananacopter: the rotor spins in every state.
def rotor(s, d):
    return [T("Blades", "scale", curves=curves(x=osc(d, 0.16, 1, -1)))]
kind('Bananacopter', ['apparition', 'idle', 'move', 'fire', 'hit'], lambda s, d: rotor(s, d) + (
    [T("Body", "rotation", curve={"keys": [[0, 0], [0.42, -8], [d, 0]]})] if s == 'fire' else []),
    durs={'idle': 0.96, 'move': 0.48, 'hit': 0.48})
# Banazai: the jet flame flickers; firing, it revs up and dives.
def jet(s, d):
    big = s == 'fire'
    k = osc(d, 0.12, 1, 0.75) if not big else [[0, 1], [0.3, 0.7], [0.42, 1.8], [0.5, 1.5], [0.6, 1.9], [d, 1.6]]
    return [T("Flame", "scale", curves=curves(y=k, x=[[0, 1], [d, 1]] if not big else [[0, 1], [0.42, 1.3], [d, 1.2]]))]
kind('Banazai', ['idle', 'move', 'fire', 'hit'], jet, durs={'idle': 1.2, 'move': 0.48, 'hit': 0.48},
     events={'fire': [{"time": 0.6, "name": "Fire"}, {"time": 0.8, "name": "FireComplete"}]})
# Bananagrenade: winds the grenade back over its head and lobs it.
kind('Bananagrenade', ['fire'], lambda s, d: [
    T("Grenade", "position", [[0, [-0.55, -0.1]], [0.3, [-0.7, 0.5]], [0.42, [0.2, 1.0]], [d, [-0.55, -0.1]]]),
    T("Grenade", "active", [[0, True], [0.42, False], [0.75, True]])])
# Superbanana: its "firing" is the bounce it gives the character; only FireComplete.
kind('Superbanana', ['idle', 'move', 'fire'], lambda s, d: [
    T("Cape", "rotation", curve={"keys": osc(d, d if s != 'fire' else 0.2, 0, -10 if s != 'move' else -18)})],
    durs={'fire': 0.5, 'move': 0.5},
    events={'fire': [{"time": 0.5, "name": "FireComplete"}]},
    bases={'fire': False})
dump('enemy/Superbanana/fire', {"duration": 0.5, "loop": False, "tracks": [
    T("", "scale", curves=curves(x=[[0, 1.45], [0.08, 0.8], [0.18, 1.2], [0.3, 0.92], [0.5, 1]], y=[[0, 0.65], [0.08, 1.3], [0.18, 0.86], [0.3, 1.06], [0.5, 1]])),
    face("fire"), T("Cape", "rotation", curve={"keys": [[0, -30], [0.18, 12], [0.5, 0]]}),
    T("Ring", "active", [[0, True], [0.3, False]]),
    T("Ring", "scale", curve={"keys": [[0, 0.6], [0.3, 2.2]]}),
    T("Ring", "alpha", curve={"keys": [[0, 1], [0.3, 0]]})], "events": [{"time": 0.5, "name": "FireComplete"}]})
# Bananabunker: spikes out and in, on a loop; shut while hooked.
dump('enemy/Bananabunker/idle', {"duration": 2.4, "loop": True, "tracks": [
    T("Spikes", "scale", [[0, [0.72, 0.72]], [0.3, [0.72, 0.72]], [0.38, [1.08, 1.08]], [0.46, [1, 1]], [1.5, [1, 1]], [1.62, [0.72, 0.72]], [2.4, [0.72, 0.72]]]),
    T("Peek", "position", [[0, [0, -0.1]], [0.3, [0.08, -0.1]], [1.5, [-0.08, -0.1]], [2.4, [0, -0.1]]]),
    T("Shell", "scale", curves=curves(x=[[0, 1], [0.3, 0.96], [0.4, 1.04], [0.5, 1], [2.4, 1]], y=[[0, 1], [0.3, 1.05], [0.4, 0.96], [0.5, 1], [2.4, 1]]))],
    "events": [{"time": 0.38, "name": "SetDangerous"}, {"time": 1.62, "name": "SetUndangerous"}]})
dump('enemy/Bananabunker/closed', {"duration": 0.3, "loop": False, "tracks": [
    T("Hatch", "active", [[0, True]]), T("Peek", "active", [[0, False]]),
    T("Spikes", "scale", [[0, [0.72, 0.72]]]),
    T("", "scale", curves=curves(x=[[0, 1.1], [0.12, 0.95], [0.3, 1]], y=[[0, 0.9], [0.12, 1.04], [0.3, 1]]))],
    "events": [{"time": 0, "name": "SetUndangerous"}]})
dump('enemy/Bananabunker/apparition', {"duration": 0.6, "loop": False, "tracks": base_tracks('apparition', 0.6) + [
    T("Spikes", "scale", [[0, [0.72, 0.72]]])]})
dump('enemy/Bananabunker/death', {"duration": 0.4, "loop": False, "tracks": [
    T("", "scale", curve={"keys": [[0, 1], [0.12, 1.3], [0.4, 0]]}), T("Hatch", "active", [[0, True]]), T("Peek", "active", [[0, False]])]})
dump('enemy/Bananabunker/hit', {"duration": 0.4, "loop": True, "tracks": [
    T("", "rotation", curve={"keys": [[0, 0], [0.1, 8], [0.3, -8], [0.4, 0]]}), T("Hatch", "active", [[0, True]]), T("Peek", "active", [[0, False]])]})
# Bananapichon: flaps in every state; spreads its wings to throw the sun.
def flap(s, d, period=0.3):
    if s == 'fire':
        return [T("WingFront", "rotation", curve={"keys": [[0, 0], [0.3, 30], [0.42, -40], [0.6, -30], [d, 0]]}),
                T("WingBack", "rotation", curve={"keys": [[0, 10], [0.3, 40], [0.42, -30], [0.6, -20], [d, 10]]})]
    return [T("WingFront", "rotation", curve={"keys": osc(d, period, 0, 34)}),
            T("WingBack", "rotation", curve={"keys": osc(d, period, 10, 44)})]
kind('Bananapichon', ['apparition', 'idle', 'move', 'fire', 'hit'], flap, durs={'idle': 1.2, 'move': 0.6, 'hit': 0.6, 'apparition': 0.6})
# Bananaballon: the balloon sways; the basket jolts as the mine drops.
kind('Bananaballon', ['idle', 'fire', 'hit'], lambda s, d: [
    T("Balloon", "rotation", curve={"keys": [[0, 0], [d / 4, 4], [3 * d / 4, -4], [d, 0]] if s != 'fire' else [[0, 0], [0.42, -6], [0.6, 4], [d, 0]]})],
    durs={'idle': 2.4, 'hit': 0.4}, events={'fire': [{"time": 0.36, "name": "Fire"}, {"time": 0.8, "name": "FireComplete"}]})
# BananaDino: stomps (FootStep) and roars out three rockets in a fan.
kind('BananaDino', ['idle', 'move', 'fire'], lambda s, d: [
    T("Tail", "rotation", curve={"keys": [[0, 0], [d / 4, 10], [3 * d / 4, -10], [d, 0]] if s != 'fire' else [[0, 0], [0.3, -15], [0.5, 20], [0.8, -10], [d, 0]]})],
    durs={'idle': 1.6, 'move': 0.7, 'fire': 1.1},
    events={'move': [{"time": 0.17, "name": "FootStep"}, {"time": 0.52, "name": "FootStep"}],
            'fire': [{"time": 0.45, "name": "Fire1"}, {"time": 0.6, "name": "Fire2"}, {"time": 0.75, "name": "Fire"}, {"time": 1.1, "name": "FireComplete"}]})
# The dino's fire clip: a longer roar.
dump('enemy/BananaDino/fire', {"duration": 1.1, "loop": False, "tracks": [
    T("", "scale", curves=curves(x=[[0, 1], [0.35, 0.9], [0.45, 1.12], [0.6, 1.08], [0.75, 1.12], [0.9, 0.97], [1.1, 1]],
                                 y=[[0, 1], [0.35, 1.1], [0.45, 0.9], [0.6, 0.94], [0.75, 0.9], [0.9, 1.03], [1.1, 1]])),
    T("", "rotation", curve={"keys": [[0, 0], [0.35, 6], [0.45, -6], [0.75, -4], [1.1, 0]]}), face("fire"),
    T("Tail", "rotation", curve={"keys": [[0, 0], [0.3, -15], [0.5, 20], [0.8, -10], [1.1, 0]]})],
    "events": [{"time": 0.45, "name": "Fire1"}, {"time": 0.6, "name": "Fire2"}, {"time": 0.75, "name": "Fire"}, {"time": 1.1, "name": "FireComplete"}]})

# ---- controllers ----
C = os.path.join(A, 'controllers')
def ctl(path, obj):
    p = os.path.join(C, path + '.json'); os.makedirs(os.path.dirname(p), exist_ok=True)
    out = ['{']
    items = list(obj.items())
    for i, (k, v) in enumerate(items):
        comma = ',' if i < len(items) - 1 else ''
        if k in ('states', 'transitions'):
            out.append(f'  "{k}": [')
            out += ['    ' + json.dumps(x) + (',' if j < len(v) - 1 else '') for j, x in enumerate(v)]
            out.append('  ]' + comma)
        else:
            out.append(f'  "{k}": {json.dumps(v)}{comma}')
    out.append('}')
    open(p, 'w').write('\n'.join(out) + '\n')

ctl('enemy/Banana', {
    "restPose": True,
    "parameters": {"Run": "bool", "Fire": "bool", "Falling": "bool", "Projectile": "trigger", "Death": "trigger"},
    "states": [{"name": s, "clip": B + s} for s in ['apparition', 'idle', 'move', 'fall', 'fire', 'hit', 'death']],
    "groups": {"Gone": ["apparition", "hit", "death"]},
    "entry": "apparition",
    "transitions": [
        {"from": "Any State", "to": "death", "conditions": [{"param": "Death"}]},
        {"from": "Any State", "to": "hit", "conditions": [{"param": "Projectile"}], "except": ["apparition", "death"]},
        {"from": "Any State", "to": "fall", "conditions": [{"param": "Falling", "is": True}], "except": ["Gone"]},
        {"from": "apparition", "to": "idle", "exitTime": 1},
        {"from": "fall", "to": "idle", "conditions": [{"param": "Falling", "is": False}]},
        {"from": "idle", "to": "fire", "conditions": [{"param": "Fire", "is": True}]},
        {"from": "move", "to": "fire", "conditions": [{"param": "Fire", "is": True}]},
        {"from": "idle", "to": "move", "conditions": [{"param": "Run", "is": True}]},
        {"from": "move", "to": "idle", "conditions": [{"param": "Run", "is": False}]},
        {"from": "fire", "to": "idle", "conditions": [{"param": "Fire", "is": False}]}]})
own = {
    'Raroruvudev': ['fire'], 'Bananacopter': ['apparition', 'idle', 'move', 'fire', 'hit'],
    'Banazai': ['idle', 'move', 'fire', 'hit'], 'Bananagrenade': ['fire'], 'Superbanana': ['idle', 'move', 'fire'],
    'Bananapichon': ['apparition', 'idle', 'move', 'fire', 'hit'], 'Bananaballon': ['idle', 'fire', 'hit'],
    'BananaDino': ['idle', 'move', 'fire'], 'Bananabunker': ['apparition', 'idle', 'hit', 'death']}
for k, states in own.items():
    o = {"base": "enemy/Banana", "clips": {s: f'enemy/{k}/{s}' for s in states}}
    if k == 'Bananabunker':
        o["clips"].update({"move": None, "fire": None, "fall": None})
        o["parameters"] = {"mine": "bool"}
        o["states"] = [{"name": "closed", "clip": "enemy/Bananabunker/closed"}]
        o["transitions"] = [
            {"from": "Any State", "to": "closed", "conditions": [{"param": "mine", "is": True}], "except": ["Gone"]},
            {"from": "closed", "to": "idle", "conditions": [{"param": "mine", "is": False}]}]
    ctl('enemy/' + k, o)

# ---- projectiles ----
F = 'enemy/Fires/'
dump(F + 'fly', {"duration": 0.24, "loop": True, "tracks": [
    T("Flame", "scale", curves=curves(x=osc(0.24, 0.12, 1, 0.7), y=osc(0.24, 0.12, 1, 1.15)))]})
dump(F + 'boom', {"duration": 0.45, "loop": False, "tracks": [
    T("Body", "active", [[0, False]]), T("Flame", "active", [[0, False]]),
    T("Blast", "active", [[0, True]]),
    T("Blast/Boom", "scale", curve={"keys": [[0, 0.2, 0, 12], [0.12, 1.15], [0.3, 1.3], [0.45, 1.45]]}),
    T("Blast/Boom", "rotation", curve={"keys": [[0, 0], [0.45, 40]]}),
    T("Blast/Boom", "alpha", curve={"keys": [[0, 1], [0.25, 1], [0.45, 0]]}),
    T("Blast/Ring", "scale", curve={"keys": [[0, 0.3], [0.35, 2.0]]}),
    T("Blast/Ring", "alpha", curve={"keys": [[0, 0.9], [0.35, 0]]})],
    "events": [{"time": 0.45, "name": "Kill"}]})
dump(F + 'warning', {"duration": 0.2, "loop": True, "tracks": [
    T("Lamp", "active", [[0, True], [0.1, False]]),
    T("Body", "scale", curve={"keys": [[0, 1.08], [0.1, 1], [0.2, 1.08]]})]})
dump(F + 'Sun/fly', {"duration": 2.0, "loop": True, "tracks": [
    T("Rays", "rotation", curve={"keys": [[0, 0], [2.0, -360]]}),
    T("Body", "scale", curve={"keys": [[0, 1], [0.5, 1.06], [1.0, 1], [1.5, 1.06], [2.0, 1]]})]})
dump(F + 'Sun/boom', {"duration": 0.45, "loop": False, "tracks": [
    T("Body", "active", [[0, False]]), T("Rays", "active", [[0, False]]), T("Blast", "active", [[0, True]]),
    T("Blast/Boom", "scale", curve={"keys": [[0, 0.2, 0, 12], [0.12, 1.15], [0.3, 1.3], [0.45, 1.45]]}),
    T("Blast/Boom", "alpha", curve={"keys": [[0, 1], [0.25, 1], [0.45, 0]]}),
    T("Blast/Ring", "scale", curve={"keys": [[0, 0.3], [0.35, 2.0]]}),
    T("Blast/Ring", "alpha", curve={"keys": [[0, 0.9], [0.35, 0]]})],
    "events": [{"time": 0.45, "name": "Kill"}]})
dump(F + 'Mine/warning', {"duration": 0.12, "loop": True, "tracks": [
    T("Lamp", "active", [[0, True], [0.06, False]]),
    T("Body", "scale", curve={"keys": [[0, 1.12], [0.06, 1], [0.12, 1.12]]})]})
ctl('enemy/Fire', {
    "restPose": True,
    "parameters": {"Boom": "trigger", "warning": "trigger"},
    "states": [{"name": "fly", "clip": F + "fly"}, {"name": "warning", "clip": F + "warning"}, {"name": "boom", "clip": F + "boom"}],
    "entry": "fly",
    "transitions": [
        {"from": "Any State", "to": "boom", "conditions": [{"param": "Boom"}]},
        {"from": "fly", "to": "warning", "conditions": [{"param": "warning"}]}]})
# Only the grenade and the mine have a fuse.
for k in ['ParableFire', 'HomingFire']:
    ctl('enemy/Fires/' + k, {"base": "enemy/Fire", "clips": {"warning": None}})
ctl('enemy/Fires/Grenade', {"base": "enemy/Fire", "clips": {}})
ctl('enemy/Fires/Mine', {"base": "enemy/Fire", "clips": {"warning": F + "Mine/warning"}})
ctl('enemy/Fires/Sun', {"base": "enemy/Fire", "clips": {"fly": F + "Sun/fly", "warning": None, "boom": F + "Sun/boom"}})
print('ok')
