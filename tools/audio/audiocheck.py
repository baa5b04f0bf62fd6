#!/usr/bin/env python3
"""Measures the built sounds and music against the banks (needs sox).

  audiocheck.py report [--build build/ci]
      peak, loudness and DC of every piece of music (all layers together) and of every effect,
      at their bank and bus volumes; the worst loop seams.
  audiocheck.py scene OUT.wav [--build build/ci] [--music event:/Music/PS_MUS02] [--seconds 20]
      an imagined busy fight: the level music with its layers coming in as the combo rises and
      sixty effects at random moments, mixed as the buses would; prints its peak and loudness.
"""
import argparse, glob, json, math, os, random, struct, subprocess, wave

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "audio")
RATE = 44100


def read(path, mono=False):
    """Frames of a WAV or OGG as float lists, one per channel."""
    ch = 1 if mono else int(subprocess.run(["soxi", "-c", path], capture_output=True, text=True).stdout)
    args = ["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(RATE)]
    if mono:
        args += ["-c", "1"]
    raw = subprocess.run(args + ["-"], capture_output=True, check=True).stdout
    d = struct.unpack("<%df" % (len(raw) // 4), raw)
    return [list(d[i::ch]) for i in range(ch)]


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def load_banks():
    banks = {os.path.basename(f): json.load(open(f)) for f in sorted(glob.glob(os.path.join(SOURCE, "*.json")))}
    events, buses = {}, {}
    for b in banks.values():
        events.update(b.get("events", {}))
        buses.update({k: v.get("volume", 1.0) for k, v in b.get("buses", {}).items()})
    return events, buses


def gain(e, buses):
    return e.get("volume", 1.0) * buses.get(e.get("bus", "bus:/SFX"), 1.0)


def seam(c):
    step = max(abs(c[i] - c[i - 1]) for i in range(1, len(c)))
    return abs(c[0] - c[-1]) / max(step, 1e-9)


def report(build):
    events, buses = load_banks()
    effects, seams = [], []
    for path, e in sorted(events.items()):
        if path.startswith("event:/Music/"):
            files = [l["sources"][0] for l in e.get("layers", [])] or e["sources"]
            if path.endswith("Jingle_NewWorld"):
                files = files[:1] + files[-1:]  # the base and one character's lead
            stems = [read(os.path.join(build, f)) for f in files]
            n = len(stems[0][0])
            mix = [[sum(s[c][i] for s in stems) for i in range(n)] for c in range(len(stems[0]))]
            pk = max(max(abs(x) for x in c) for c in mix)
            rms = math.sqrt(sum(x * x for c in mix for x in c) / (n * len(mix)))
            dc = max(abs(sum(c) / n) for c in mix)
            if e.get("loop"):
                seams += [(seam(c), f) for f, s in zip(files, stems) for c in s]
            print("%-38s peak %6.2f dBFS  RMS %6.2f dBFS (%6.2f at its volumes)  DC %.5f  %5.2f s"
                  % (path, db(pk), db(rms), db(rms * gain(e, buses)), dc, n / RATE))
        else:
            for f in e["sources"]:
                c = read(os.path.join(build, f))[0]
                rms = math.sqrt(sum(x * x for x in c) / len(c))
                effects.append((db(rms * gain(e, buses)), db(max(abs(x) for x in c)), f))
                if e.get("loop"):
                    seams.append((seam(c), f))
    effects.sort()
    mid = effects[len(effects) // 2][0]
    print("effects: %d files, highest peak %.2f dBFS; RMS at their volumes %.1f (min) %.1f (median) %.1f (max) dBFS"
          % (len(effects), max(x[1] for x in effects), effects[0][0], mid, effects[-1][0]))
    seams.sort()
    print("worst loop seams (jump over the largest step inside):",
          ", ".join("%s %.3f" % (f, s) for s, f in seams[-3:]))


def scene(out, build, music, seconds):
    events, buses = load_banks()
    n = RATE * seconds
    m = events[music]
    layers = [read(os.path.join(build, l["sources"][0]), mono=True)[0] for l in m["layers"]]
    mg = gain(m, buses)
    mix = []
    for i in range(n):
        state = min(10.0, i / RATE / 1.5)
        g = [1.0, min(1.0, max(0.0, state - 1)), min(1.0, max(0.0, state - 4))]
        mix.append(mg * sum(g[k] * layers[k][i % len(layers[k])] for k in range(min(3, len(layers)))))
    names = ["event:/Player/_generic/playerTongue", "event:/Player/_generic/playerGrabEnemie",
             "event:/Player/_generic/playerHitWall", "event:/Banana/Bananacopter/bananacopterHit",
             "event:/Banana/Bananacopter/bananacopterExplose", "event:/UI/Uis_Combo",
             "event:/Banana/Bananagrenade/bananagrenadeGrenadeExplose", "event:/Player/PepperSnap/playerPsLastPunch",
             "event:/UI/Uis_ScoreBanana", "event:/Banana/Raroruvudev/raroruvudevVoiShrt"]
    rng = random.Random(4)
    cache = {}
    for _ in range(60):
        e = events[rng.choice(names)]
        f = rng.choice(e["sources"])
        s = cache.setdefault(f, read(os.path.join(build, f))[0])
        at = rng.randrange(0, n - len(s))
        g = gain(e, buses)
        for i, x in enumerate(s):
            mix[at + i] += x * g
    pk = max(abs(x) for x in mix)
    rms = math.sqrt(sum(x * x for x in mix) / n)
    print("scene: peak %.2f dBFS, RMS %.2f dBFS" % (db(pk), db(rms)))
    w = wave.open(out, "w")
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(x * 32767)))) for x in mix))
    w.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("command", choices=["report", "scene"])
    p.add_argument("out", nargs="?")
    p.add_argument("--build", default="build/ci")
    p.add_argument("--music", default="event:/Music/PS_MUS02")
    p.add_argument("--seconds", type=int, default=20)
    a = p.parse_args()
    build = os.path.join(a.build, "assets", "audio")
    if a.command == "report":
        report(build)
    else:
        if not a.out:
            p.error("scene needs an output file")
        scene(a.out, build, a.music, a.seconds)


if __name__ == "__main__":
    main()
