# Draws the bananas, their faces and the enemy projectiles as SVG into assets/sprites/enemy.
# The SVG files are the content; this script is how they were drawn, kept so that a shared piece
# (the banana, the outline weight) can be changed everywhere at once. Run from anywhere.
import os, json
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sprites', 'enemy')
O = '#2b1b30'

def write(rel, w, h, body, sidecar=None, note=''):
    path = os.path.join(ROOT, rel + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    if note: svg += f'  <!-- {note} -->\n'
    svg += body.strip('\n') + '\n</svg>\n'
    open(path, 'w').write(svg)
    if sidecar is not None:
        open(os.path.join(ROOT, rel + '.json'), 'w').write(json.dumps(sidecar) + '\n')

# The banana every kind is built on, in a 256 frame: stem top-left, belly to the right, the face
# area around (172, 128). Faces are separate sprites.
BANANA = 'M92 34 C178 28 234 96 224 162 C216 212 170 240 112 244 C96 245 90 232 104 224 C140 204 148 164 136 126 C126 94 102 74 80 64 C68 56 74 36 92 34 Z'
def banana(id='b', light='#ffd93b', dark='#e9a82a', ridge='#f3bd2e', hi='#fff6b0', stem=True):
    s = ''
    if stem:
        s += f'<path d="M84 44 C78 32 72 22 64 14 L80 6 C88 16 94 28 98 40 Z" fill="#8a5a2e" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>\n'
    s += f'''<defs><path id="{id}" d="{BANANA}"/><clipPath id="{id}c"><use href="#{id}"/></clipPath></defs>
<g clip-path="url(#{id}c)">
  <rect width="256" height="256" fill="{dark}"/>
  <path d="M60 20 C170 22 214 100 202 160 C194 204 160 232 112 248 L60 248 Z" fill="{light}"/>
  <path d="M150 52 C198 82 214 128 196 184" fill="none" stroke="{ridge}" stroke-width="8" stroke-linecap="round"/>
</g>
<path d="M112 60 C128 72 138 88 144 104" fill="none" stroke="{hi}" stroke-width="10" stroke-linecap="round"/>
<circle cx="148" cy="120" r="5" fill="{hi}"/>
<path d="M104 224 C94 230 98 242 112 242 C118 242 122 240 124 238 C120 232 112 226 104 224 Z" fill="#6b4424"/>
<use href="#{id}" fill="none" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
'''
    return s

# ---- faces (128 frame, centre = face centre) ----
def eyes(brow=True, pupil_dx=2):
    s = ''
    if brow:
        s += f'<path d="M30 38 L56 48" stroke="{O}" stroke-width="8" stroke-linecap="round"/>\n'
        s += f'<path d="M98 38 L72 48" stroke="{O}" stroke-width="8" stroke-linecap="round"/>\n'
    for cx in (46, 82):
        s += f'<ellipse cx="{cx}" cy="60" rx="12" ry="14" fill="#fff" stroke="{O}" stroke-width="5"/>\n'
        s += f'<circle cx="{cx+pupil_dx}" cy="63" r="6.5" fill="{O}"/>\n<circle cx="{cx+pupil_dx-2}" cy="60" r="2" fill="#fff"/>\n'
    return s

write('Faces/angry', 128, 128, eyes() + f'''
<path d="M42 86 C54 96 74 96 88 84 C84 104 50 106 42 86 Z" fill="#7a1f3a" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M47 89 L83 87" stroke="#fff" stroke-width="5" stroke-linecap="round"/>''', {"pixelsPerUnit": 100},
      'Banana face, cocky scowl: the default. Shared by every kind; faces right.')
write('Faces/fire', 128, 128, eyes(pupil_dx=3) + f'''
<path d="M40 82 C48 78 82 78 90 82 C92 108 70 118 64 118 C56 118 38 108 40 82 Z" fill="#7a1f3a" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M46 84 L84 84 L82 90 L48 90 Z" fill="#fff"/>
<path d="M52 108 C58 100 72 100 78 108 C72 114 58 114 52 108 Z" fill="#ff6f8e"/>''', {"pixelsPerUnit": 100},
      'Banana face, shouting as it fires.')
write('Faces/hit', 128, 128, f'''
<g fill="none" stroke="{O}" stroke-width="5" stroke-linecap="round">
  <ellipse cx="46" cy="60" rx="12" ry="14" fill="#fff"/><ellipse cx="82" cy="60" rx="12" ry="14" fill="#fff"/>
  <path d="M46 60 m-6 0 a6 6 0 1 1 6 6 a3 3 0 1 1 -3 -3"/>
  <path d="M82 60 m-6 0 a6 6 0 1 1 6 6 a3 3 0 1 1 -3 -3"/>
  <path d="M40 94 C46 86 52 100 58 92 C64 84 70 100 76 92 C80 88 84 92 88 94"/>
</g>''', {"pixelsPerUnit": 100}, 'Banana face, dizzy: knocked about or launched.')
write('Faces/dead', 128, 128, f'''
<g stroke="{O}" stroke-width="7" stroke-linecap="round">
  <path d="M36 50 L56 70 M56 50 L36 70"/><path d="M72 50 L92 70 M92 50 L72 70"/>
</g>
<path d="M46 94 C56 86 74 86 84 94" fill="none" stroke="{O}" stroke-width="6" stroke-linecap="round"/>
<path d="M68 92 C70 104 80 106 82 96 Z" fill="#ff6f8e" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>''',
      {"pixelsPerUnit": 100}, 'Banana face, knocked out.')

PPU = {"pixelsPerUnit": 110}

# ---- 1 Raroruvudev: bandana, bazooka over the shoulder ----
write('Raroruvudev/body', 256, 256, banana('r') + f'''
<path d="M76 74 C110 60 160 56 196 78 L190 98 C156 80 112 82 84 96 Z" fill="#e8413c" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M84 80 C60 76 40 84 26 100 C44 98 58 98 70 104 C56 112 48 124 44 138 C62 122 78 110 92 100 Z" fill="#c92f2c" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<circle cx="122" cy="80" r="4" fill="#fff"/><circle cx="150" cy="76" r="4" fill="#fff"/><circle cx="176" cy="82" r="4" fill="#fff"/>''',
      PPU, 'Raroruvudev: the rocketeer banana, red bandana. Faces right.')
write('Raroruvudev/launcher', 192, 64, f'''
<rect x="10" y="14" width="168" height="36" rx="12" fill="#6a9a3a" stroke="{O}" stroke-width="7"/>
<rect x="150" y="8" width="34" height="48" rx="10" fill="#4f7a2a" stroke="{O}" stroke-width="7"/>
<ellipse cx="180" cy="32" rx="6" ry="14" fill="{O}"/>
<rect x="60" y="14" width="14" height="36" fill="#f2c230" stroke="{O}" stroke-width="5"/>
<rect x="96" y="44" width="18" height="18" rx="4" fill="#4f7a2a" stroke="{O}" stroke-width="5"/>
<path d="M22 22 L140 22" stroke="#a9d36e" stroke-width="6" stroke-linecap="round"/>''',
      {"pivot": [0.45, 0.5], "pixelsPerUnit": 110}, 'Raroruvudev\'s rocket launcher, muzzle to the right.')

# ---- 2 Bananacopter: aviator cap, rotor on top, missile pod ----
write('Bananacopter/body', 256, 256, f'''
<rect x="118" y="6" width="16" height="40" rx="5" fill="#8b8fa8" stroke="{O}" stroke-width="6"/>
''' + banana('c', stem=False) + f'''
<path d="M80 62 C102 30 174 24 202 70 C206 78 202 86 194 86 C160 70 118 70 88 84 C78 86 74 72 80 62 Z" fill="#8a5a2e" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M96 60 C120 42 160 40 184 56" fill="none" stroke="#b98150" stroke-width="6" stroke-linecap="round"/>
<g stroke="{O}" stroke-width="6"><circle cx="150" cy="78" r="15" fill="#7fd6f2"/><circle cx="184" cy="84" r="13" fill="#7fd6f2"/></g>
<circle cx="145" cy="73" r="4" fill="#fff"/><circle cx="180" cy="80" r="3.5" fill="#fff"/>
<path d="M150 196 L200 196 C214 196 218 220 200 220 L150 220 C138 220 136 196 150 196 Z" fill="#5b6a8c" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M152 202 L192 202" stroke="#9aa8c8" stroke-width="4" stroke-linecap="round"/>
<circle cx="206" cy="208" r="6" fill="#ff5a48" stroke="{O}" stroke-width="4"/>''',
      PPU, 'Bananacopter: pilot banana with a rotor mast and a missile pod. Faces right.')
write('Bananacopter/blades', 256, 48, f'''
<path d="M128 24 C96 8 30 10 8 18 C4 22 4 28 8 30 C30 38 96 40 128 24 Z" fill="#d8dbe8" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M128 24 C160 8 226 10 248 18 C252 22 252 28 248 30 C226 38 160 40 128 24 Z" fill="#d8dbe8" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M20 20 L96 18" stroke="#fff" stroke-width="5" stroke-linecap="round"/>
<path d="M30 30 L20 28 M236 30 L246 28" stroke="#ff5a48" stroke-width="6" stroke-linecap="round"/>
<ellipse cx="128" cy="24" rx="16" ry="12" fill="#ff5a48" stroke="{O}" stroke-width="6"/>''',
      {"pivot": [0.5, 0.5], "pixelsPerUnit": 110}, 'Bananacopter rotor, seen from the side; spun by squashing its x scale.')

# ---- 3 Banazai: headband, jet pack ----
write('Banazai/body', 256, 256, f'''
<rect x="40" y="104" width="52" height="96" rx="22" fill="#9aa3b8" stroke="{O}" stroke-width="7"/>
<rect x="48" y="192" width="36" height="18" rx="5" fill="#5b6a8c" stroke="{O}" stroke-width="6"/>
<path d="M52 118 L52 180" stroke="#d8dde9" stroke-width="7" stroke-linecap="round"/>
<path d="M84 124 L140 120 M84 176 L146 178" stroke="#8a5a2e" stroke-width="8" stroke-linecap="round"/>
''' + banana('z') + f'''
<path d="M78 76 C112 60 164 58 200 82 L196 102 C160 82 114 84 86 98 Z" fill="#ffffff" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M148 64 C156 74 154 82 148 88 C140 82 140 72 148 64 Z" fill="#ff6a2a" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>
<path d="M86 86 C66 90 44 82 26 70 M86 92 C66 104 48 104 30 100" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>
<path d="M86 86 C66 90 44 82 26 70 M86 92 C66 104 48 104 30 100" fill="none" stroke="{O}" stroke-width="3" stroke-linecap="round" opacity="0.35"/>''',
      PPU, 'Banazai: the kamikaze banana, headband and jet pack. Faces right.')
write('Banazai/flame', 64, 96, f'''
<path d="M32 4 C50 24 58 50 50 72 C46 84 38 92 32 92 C26 92 18 84 14 72 C6 50 14 24 32 4 Z" fill="#ff8a2a" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M32 26 C42 40 44 58 38 72 C36 78 28 78 26 72 C20 58 22 40 32 26 Z" fill="#ffe14d"/>''',
      {"pivot": [0.5, 0.95], "pixelsPerUnit": 110}, 'Banazai jet flame, pointing down from its pivot at the nozzle.')

# ---- 4 Bananagrenade: helmet and grenade belt ----
grenade_small = lambda x, y: f'<g transform="translate({x} {y})"><circle r="11" fill="#5f8a3a" stroke="{O}" stroke-width="4"/><rect x="-5" y="-17" width="10" height="7" rx="2" fill="#c9a23a" stroke="{O}" stroke-width="3"/></g>'
write('Bananagrenade/body', 256, 256, banana('g', stem=False) + f'''
<path d="M72 78 C76 34 184 22 208 80 C212 90 204 96 196 92 C156 74 118 74 84 94 C74 98 70 88 72 78 Z" fill="#5f8a3a" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M96 56 C120 40 160 38 186 56" fill="none" stroke="#8dbb5a" stroke-width="7" stroke-linecap="round"/>
<path d="M66 86 C100 74 170 72 214 92" fill="none" stroke="{O}" stroke-width="7" stroke-linecap="round"/>
<path d="M120 112 C150 150 166 190 160 232" fill="none" stroke="#8a5a2e" stroke-width="16" stroke-linecap="round"/>
<path d="M120 112 C150 150 166 190 160 232" fill="none" stroke="{O}" stroke-width="3" stroke-linecap="round" opacity="0.4"/>
{grenade_small(136, 146)}{grenade_small(152, 184)}''',
      PPU, 'Bananagrenade: army helmet and a belt of grenades. Faces right.')

# ---- 5 Superbanana: cape, mask, bolt badge ----
write('Superbanana/cape', 256, 256, f'''
<path d="M104 60 C70 90 34 150 22 226 C56 214 86 230 118 214 C110 160 118 110 140 70 Z" fill="#e8413c" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M92 96 C70 128 54 168 46 208" fill="none" stroke="#ff8a7c" stroke-width="7" stroke-linecap="round"/>''',
      {"pivot": [0.47, 0.72], "pixelsPerUnit": 110}, 'Superbanana\'s cape, behind the body; pivot at the collar.')
write('Superbanana/body', 256, 256, banana('s', light='#ffe14d', dark='#f0b43a') + f'''
<path d="M134 104 C150 96 196 96 214 108 C216 122 208 134 200 132 C190 124 150 124 140 132 C132 132 128 116 134 104 Z" fill="#3a7bd5" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<circle cx="158" cy="182" r="22" fill="#e8413c" stroke="{O}" stroke-width="6"/>
<path d="M162 166 L148 186 L158 186 L152 200 L168 178 L158 178 Z" fill="#ffe14d" stroke="{O}" stroke-width="3" stroke-linejoin="round"/>''',
      PPU, 'Superbanana: the bumper, mask and bolt badge. Faces right.')

# ---- 6 Bananabunker: steel dome, window, spikes ----
spikes = ''
import math
for i in range(11):
    a = math.radians(180 - i * 18)
    cx, cy = 160 + 128 * math.cos(a), 200 - 128 * math.sin(a)
    tx, ty = 160 + 158 * math.cos(a), 200 - 158 * math.sin(a)
    px, py = -math.sin(a) * 18, -math.cos(a) * 18
    spikes += f'<path d="M{cx+px:.1f} {cy+py:.1f} L{tx:.1f} {ty:.1f} L{cx-px:.1f} {cy-py:.1f} Z" fill="#c8ccd8" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>\n'
write('Bananabunker/spikes', 320, 256, spikes, {"pivot": [0.5, 0.22], "pixelsPerUnit": 100},
      'Bananabunker spikes, a fan behind the dome; pivot at the dome\'s centre.')
write('Bananabunker/shell', 320, 256, f'''
<defs><path id="d" d="M30 206 C30 110 90 56 160 56 C230 56 290 110 290 206 Z"/><clipPath id="dc"><use href="#d"/></clipPath></defs>
<g clip-path="url(#dc)">
  <rect width="320" height="256" fill="#6d7896"/>
  <path d="M10 210 C20 120 80 60 150 60 C200 62 240 90 260 140 C200 110 120 120 60 210 Z" fill="#8f9ab8"/>
  <path d="M104 122 C124 110 196 110 216 122 C222 140 214 156 204 156 L116 156 C106 156 98 140 104 122 Z" fill="#2b1b30"/>
</g>
<path d="M104 122 C124 110 196 110 216 122 C222 140 214 156 204 156 L116 156 C106 156 98 140 104 122 Z" fill="none" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M70 118 C88 90 112 76 136 72" fill="none" stroke="#d8dde9" stroke-width="9" stroke-linecap="round"/>
<circle cx="152" cy="72" r="5" fill="#d8dde9"/>
<g fill="#c8ccd8" stroke="{O}" stroke-width="4"><circle cx="60" cy="186" r="7"/><circle cx="110" cy="186" r="7"/><circle cx="210" cy="186" r="7"/><circle cx="260" cy="186" r="7"/></g>
<use href="#d" fill="none" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
<rect x="16" y="196" width="288" height="30" rx="12" fill="#4d5674" stroke="{O}" stroke-width="7"/>''',
      {"pivot": [0.5, 0.22], "pixelsPerUnit": 100}, 'Bananabunker: the steel dome the banana hides in, with its peep slot.')
write('Bananabunker/peek', 160, 64, f'''
<g stroke="{O}" stroke-width="5">
<ellipse cx="60" cy="32" rx="14" ry="13" fill="#fff"/><ellipse cx="100" cy="32" rx="14" ry="13" fill="#fff"/></g>
<circle cx="64" cy="34" r="7" fill="{O}"/><circle cx="104" cy="34" r="7" fill="{O}"/>
<circle cx="61" cy="30" r="2.5" fill="#fff"/><circle cx="101" cy="30" r="2.5" fill="#fff"/>
<path d="M40 14 L70 22 M120 14 L90 22" stroke="{O}" stroke-width="7" stroke-linecap="round"/>''',
      {"pixelsPerUnit": 100}, 'The bunker banana\'s eyes, peeping through the slot.')
write('Bananabunker/hatch', 160, 64, f'''
<path d="M18 18 C40 8 120 8 142 18 C148 30 142 46 132 46 L28 46 C18 46 12 30 18 18 Z" fill="#a3acc6" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M30 22 L128 22" stroke="#d8dde9" stroke-width="5" stroke-linecap="round"/>
<path d="M44 34 L116 34" stroke="{O}" stroke-width="4" stroke-linecap="round" opacity="0.5"/>''',
      {"pixelsPerUnit": 100}, 'Bananabunker hatch: shuts the slot while it is closed.')

# ---- 7 Bananapichon: pigeon hood, wings ----
write('Bananapichon/body', 256, 256, f'''
<g fill="#8e86a8" stroke="{O}" stroke-width="6" stroke-linejoin="round">
  <path d="M104 212 C86 226 62 232 40 228 C52 220 62 210 72 200 Z"/>
  <path d="M106 220 C92 240 70 250 50 250 C62 240 70 228 78 216 Z"/>
  <path d="M110 226 C104 244 88 256 72 258 C80 246 84 236 88 224 Z" fill="#6f6790"/>
</g>
''' + banana('p', stem=False) + f'''
<path d="M74 84 C70 40 150 18 196 62 C208 74 212 90 206 98 C170 80 120 80 84 100 C76 100 74 92 74 84 Z" fill="#a79fc4" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M96 56 C120 40 156 38 180 52" fill="none" stroke="#d2cce6" stroke-width="7" stroke-linecap="round"/>
<path d="M198 80 C222 80 242 92 246 104 C230 110 212 108 198 100 Z" fill="#ffb03a" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<ellipse cx="200" cy="82" rx="9" ry="6" fill="#f4eefc" stroke="{O}" stroke-width="4"/>
<path d="M116 100 C140 110 172 110 198 104" fill="none" stroke="#b47cff" stroke-width="9" stroke-linecap="round"/>
<path d="M116 92 C140 102 172 102 198 96" fill="none" stroke="#6ee89a" stroke-width="7" stroke-linecap="round"/>''',
      PPU, 'Bananapichon: banana in a pigeon hood with a beak. Faces right.')
write('Bananapichon/wing', 160, 128, f'''
<path d="M148 100 C120 40 70 10 14 14 C26 28 30 36 28 44 C16 46 10 52 8 60 C24 62 30 66 32 74 C22 78 18 86 18 94 C60 88 110 96 148 100 Z" fill="#bdb6d8" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M128 88 C100 58 70 40 36 34" fill="none" stroke="#e6e1f4" stroke-width="6" stroke-linecap="round"/>
<path d="M120 96 C92 78 64 72 40 74" fill="none" stroke="#8e86a8" stroke-width="5" stroke-linecap="round"/>''',
      {"pivot": [0.9, 0.22], "pixelsPerUnit": 110}, 'Bananapichon wing; pivot at the shoulder, flapped by rotation.')

# ---- 8 Bananaballon: hot-air balloon and basket ----
write('Bananaballon/balloon', 256, 256, f'''
<defs><path id="e" d="M128 10 C200 10 240 60 236 116 C232 164 176 200 150 232 L106 232 C80 200 24 164 20 116 C16 60 56 10 128 10 Z"/><clipPath id="ec"><use href="#e"/></clipPath></defs>
<g clip-path="url(#ec)">
  <rect width="256" height="256" fill="#ff5a48"/>
  <path d="M100 0 C70 60 72 160 106 240 L150 240 C184 160 186 60 156 0 Z" fill="#fff4e0"/>
  <path d="M118 0 C104 60 106 160 120 240 L136 240 C150 160 152 60 138 0 Z" fill="#ff5a48"/>
  <path d="M0 0 L50 0 C30 60 40 150 90 240 L0 240 Z" fill="#ffc23a"/>
  <path d="M256 0 L206 0 C226 60 216 150 166 240 L256 240 Z" fill="#ffc23a"/>
  <path d="M256 120 C230 180 180 210 150 240 L256 256 Z" fill="#000" opacity="0.15"/>
</g>
<ellipse cx="70" cy="70" rx="20" ry="12" transform="rotate(-50 70 70)" fill="#fff"/><circle cx="52" cy="104" r="5" fill="#fff"/>
<use href="#e" fill="none" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
<rect x="100" y="228" width="56" height="18" rx="6" fill="#8a5a2e" stroke="{O}" stroke-width="6"/>''',
      {"pivot": [0.5, 0.04], "pixelsPerUnit": 130}, 'Bananaballon: the hot-air balloon; pivot at its mouth, which the ropes hang from.')
write('Bananaballon/body', 256, 256, f'''
<path d="M66 140 L96 0 M190 140 L160 0" stroke="{O}" stroke-width="5" stroke-linecap="round"/>
<g transform="translate(2 -10) scale(0.8)">''' + banana('l') + f'''</g>
<path d="M60 140 L196 140 L182 226 C180 236 172 240 164 240 L92 240 C84 240 76 236 74 226 Z" fill="#c98a4a" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M70 170 L186 170 M74 200 L182 200" stroke="#8a5a2e" stroke-width="6"/>
<path d="M96 144 L100 236 M128 144 L128 238 M160 144 L156 236" stroke="#8a5a2e" stroke-width="5"/>
<rect x="50" y="128" width="156" height="22" rx="10" fill="#a86a34" stroke="{O}" stroke-width="7"/>''',
      PPU, 'Bananaballon: banana in the balloon basket. Faces right.')

# ---- 9 BananaDino: dino costume ----
write('BananaDino/body', 320, 320, f'''
<g fill="#ff9a3a" stroke="{O}" stroke-width="7" stroke-linejoin="round">
  <path d="M70 96 L52 70 L92 78 Z"/><path d="M58 142 L30 124 L70 116 Z"/><path d="M56 190 L26 184 L60 164 Z"/>
</g>
<path d="M96 40 C190 20 270 80 270 170 C270 240 220 290 150 294 C100 296 70 270 66 220 C62 170 70 130 66 100 C62 70 70 46 96 40 Z" fill="#5cc64a" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
<path d="M236 110 C258 150 258 210 230 250 C220 264 196 278 170 284 C214 240 230 180 236 110 Z" fill="#3f9a34"/>
<path d="M100 120 C110 200 130 250 170 276 C130 280 96 262 86 226 C78 190 84 150 100 120 Z" fill="#c8f08a"/>
<path d="M104 60 C120 52 132 50 146 52" fill="none" stroke="#b6f08a" stroke-width="9" stroke-linecap="round"/>
<path d="M126 100 C150 84 230 86 250 112 C258 146 246 180 226 186 L150 186 C128 186 116 150 126 100 Z" fill="#ffd93b" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<path d="M130 104 C160 94 220 96 246 114 C240 124 232 120 226 126 C220 118 212 118 206 124 C200 116 192 116 186 122 C180 114 172 114 166 120 C160 112 152 112 146 118 C140 110 134 110 130 104 Z" fill="#fff" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>
<g fill="#3f9a34" stroke="{O}" stroke-width="6" stroke-linejoin="round">
  <path d="M96 280 C96 300 110 310 130 310 C150 310 158 300 156 284 Z"/><path d="M176 280 C176 300 190 310 210 310 C230 310 238 300 236 284 Z"/>
</g>''', {"pivot": [0.5, 0.5], "pixelsPerUnit": 90}, 'BananaDino: banana in a green dinosaur suit, face in the hood. Faces right.')
write('BananaDino/tail', 192, 128, f'''
<path d="M184 40 C150 40 100 50 60 70 C40 80 20 96 6 120 C40 112 90 110 130 100 C160 92 180 86 186 80 Z" fill="#5cc64a" stroke="{O}" stroke-width="7" stroke-linejoin="round"/>
<g fill="#ff9a3a" stroke="{O}" stroke-width="5" stroke-linejoin="round"><path d="M110 56 L100 32 L126 48 Z"/><path d="M64 72 L48 50 L78 62 Z"/></g>
<path d="M150 82 C120 92 80 100 40 106" fill="none" stroke="#3f9a34" stroke-width="6" stroke-linecap="round"/>''',
      {"pivot": [0.95, 0.55], "pixelsPerUnit": 90}, 'BananaDino tail; pivot at the hip, swished by rotation.')

# ---- projectiles (point right) ----
write('Fires/ParableFire/rocket', 128, 64, f'''
<path d="M22 12 L40 22 L40 42 L22 52 C18 44 18 20 22 12 Z" fill="#c92f2c" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M34 20 L92 20 C108 20 122 26 124 32 C122 38 108 44 92 44 L34 44 Z" fill="#ff5a48" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M92 20 C108 20 122 26 124 32 C122 38 108 44 92 44 Z" fill="#ffe14d" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 26 L86 26" stroke="#ffb0a6" stroke-width="5" stroke-linecap="round"/>''',
      {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, 'ParableFire: the rocket, nose to the right.')
write('Fires/HomingFire/missile', 128, 64, f'''
<path d="M18 10 L42 22 L42 42 L18 54 C14 44 14 20 18 10 Z" fill="#3a4a70" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M36 18 L86 18 C108 18 124 26 124 32 C124 38 108 46 86 46 L36 46 Z" fill="#6d86c8" stroke="{O}" stroke-width="6" stroke-linejoin="round"/>
<path d="M80 18 C100 18 124 26 124 32 C124 38 100 46 80 46 C86 38 86 26 80 18 Z" fill="#ffd93b" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>
<path d="M92 26 L104 30" stroke="{O}" stroke-width="4" stroke-linecap="round"/>
<circle cx="104" cy="34" r="5" fill="#fff" stroke="{O}" stroke-width="3"/><circle cx="106" cy="35" r="2.2" fill="{O}"/>
<path d="M44 24 L76 24" stroke="#b8c8f0" stroke-width="5" stroke-linecap="round"/>''',
      {"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, 'HomingFire: the homing missile with its glaring nose, pointing right.')
write('Fires/flame', 64, 48, f'''
<path d="M60 24 C48 10 26 4 4 24 C26 44 48 38 60 24 Z" fill="#ff8a2a" stroke="{O}" stroke-width="4" stroke-linejoin="round"/>
<path d="M58 24 C48 16 36 14 24 24 C36 34 48 32 58 24 Z" fill="#ffe14d"/>''',
      {"pivot": [1, 0.5], "pixelsPerUnit": 100}, 'Exhaust flame of the rocket and missile; pivot at the nozzle, burns to the left.')
write('Fires/Grenade/grenade', 96, 96, f'''
<circle cx="48" cy="54" r="30" fill="#5f8a3a" stroke="{O}" stroke-width="6"/>
<path d="M22 54 L74 54 M48 26 L48 82" stroke="#3f6a24" stroke-width="4"/>
<rect x="38" y="14" width="20" height="14" rx="3" fill="#c9a23a" stroke="{O}" stroke-width="4"/>
<circle cx="68" cy="16" r="8" fill="none" stroke="#c9a23a" stroke-width="4"/>
<path d="M32 40 C36 34 42 30 48 30" fill="none" stroke="#a6d36e" stroke-width="5" stroke-linecap="round"/>''',
      {"pivot": [0.5, 0.44], "pixelsPerUnit": 100}, 'Grenade, olive with a brass pin.')
write('Fires/Mine/mine', 128, 128, ''.join(
    f'<path d="M{64+36*math.cos(math.radians(a))-8*math.sin(math.radians(a)):.1f} {64+36*math.sin(math.radians(a))+8*math.cos(math.radians(a)):.1f} L{64+56*math.cos(math.radians(a)):.1f} {64+56*math.sin(math.radians(a)):.1f} L{64+36*math.cos(math.radians(a))+8*math.sin(math.radians(a)):.1f} {64+36*math.sin(math.radians(a))-8*math.cos(math.radians(a)):.1f} Z" fill="#8c7ab8" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
    for a in range(0, 360, 45)) + f'''
<circle cx="64" cy="64" r="38" fill="#5a3f8a" stroke="{O}" stroke-width="6"/>
<path d="M40 50 C46 38 56 32 66 32" fill="none" stroke="#a890d8" stroke-width="6" stroke-linecap="round"/>
<circle cx="64" cy="64" r="11" fill="#8a1f2a" stroke="{O}" stroke-width="4"/>''',
      {"pixelsPerUnit": 100}, 'Mine: spiked, purple, a lamp in the middle.')
write('Fires/Mine/lamp', 32, 32, f'<circle cx="16" cy="16" r="11" fill="#ff3a3a" stroke="{O}" stroke-width="4"/><circle cx="13" cy="13" r="3.5" fill="#fff"/>',
      {"pixelsPerUnit": 100}, 'Warning lamp of the mine and the grenade.')
rays = ''.join(
    f'<path d="M{80+44*math.cos(math.radians(a-14)):.1f} {80+44*math.sin(math.radians(a-14)):.1f} L{80+74*math.cos(math.radians(a)):.1f} {80+74*math.sin(math.radians(a)):.1f} L{80+44*math.cos(math.radians(a+14)):.1f} {80+44*math.sin(math.radians(a+14)):.1f} Z" fill="#ffb03a" stroke="{O}" stroke-width="5" stroke-linejoin="round"/>\n'
    for a in range(0, 360, 30))
write('Fires/Sun/rays', 160, 160, rays, {"pixelsPerUnit": 100}, 'Sun rays, spun around the orb.')
write('Fires/Sun/sun', 160, 160, f'''
<circle cx="80" cy="80" r="48" fill="#ffd93b" stroke="{O}" stroke-width="7"/>
<path d="M120 96 C112 116 96 126 80 126 C100 116 112 104 120 96 Z" fill="#f0a82a"/>
<ellipse cx="58" cy="56" rx="12" ry="7" transform="rotate(-40 58 56)" fill="#fff"/>
<g stroke="{O}" stroke-width="5" stroke-linecap="round" fill="none"><path d="M62 76 C66 70 72 70 76 76"/><path d="M88 76 C92 70 98 70 102 76"/>
<path d="M66 92 C74 104 94 104 100 92"/></g>
<ellipse cx="60" cy="90" rx="7" ry="4" fill="#ff8a6e" opacity="0.8"/><ellipse cx="106" cy="90" rx="7" ry="4" fill="#ff8a6e" opacity="0.8"/>''',
      {"pixelsPerUnit": 100}, 'Sun: the slow, smug orb Bananapichon throws.')
# explosion burst: jagged star, shared
def star(n, r1, r2, cx, cy, rot=0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f'{cx + r*math.cos(a):.1f} {cy + r*math.sin(a):.1f}')
    return 'M' + ' L'.join(pts) + ' Z'
write('Fires/boom', 256, 256, f'''
<path d="{star(11, 124, 82, 128, 128, 8)}" fill="#ff6a2a" stroke="{O}" stroke-width="8" stroke-linejoin="round"/>
<path d="{star(9, 96, 62, 128, 128, 20)}" fill="#ffb03a"/>
<path d="{star(7, 70, 44, 128, 128, 0)}" fill="#ffe14d"/>
<circle cx="128" cy="128" r="30" fill="#fffbe6"/>
<circle cx="92" cy="86" r="10" fill="#fffbe6"/>''', {"pixelsPerUnit": 100}, 'Explosion burst of every projectile; scaled up and faded by its clip.')
print('ok')
