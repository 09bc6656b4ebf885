#!/usr/bin/env python3
"""Balance report: computer against computer, every pairing of the built fighters.

Each pairing plays whole matches (kvo_system --headless --fight cpu-A:cpu-B in
the statistics mode: fixed 20 ms step, nothing drawn) until it has the asked
number of rounds. Each match starts after a different pause, so its clock and
its random draws differ from the others. The frame trace tells how every
round ended and, at the end of the match, the fight statistics (hits and
damage). Matches run in parallel processes.

Writes DIR/balance.txt (win rates, damage per hit, time to knock-out, the special
options each fighter's computer picked, and any match that did not end in time)
and DIR/balance.png (a heat map of the win rates: row fighter against column
fighter).

    python3 tools/balance.py --build build --rounds 8 --jobs 2 --out build/balance
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import zlib

NAMES = ["DEVOZIRE", "DAZIDI", "JABBER", "SKATO", "HYKER", "BEAKER",
         "MAKO", "SHADOW", "GEN", "SNAKEY", "PYTHON", "SANOPEK"]
STEP_MS = 20
# Three rounds of 99 s plus announcer and banners, with room to spare.
MATCH_FRAME_LIMIT = 3 * (99 * 1000 // STEP_MS + 600)

PHASE = re.compile(r'"phase":"([A-Z]*)"')
WINNER = re.compile(r'"roundWinner":(-?\d+)')
HEALTH = re.compile(r'"health":(-?[0-9.eE+-]+)')
WATCH = re.compile(r'"quickWatch":(\d+)')
OPTION = re.compile(r'"aiOption":"([^"]*)"')
# The options every fighter has; any other name is one of a fighter's specials.
GENERIC_OPTIONS = {"", "ATTACK GROUND", "ATTACK LONG", "WALK TO", "WALK AWAY", "JUMP INTO", "JUMP AWAY",
                   "DUCK", "BLOCK", "THROW", "HACKED THROW", "DO NOTHING!"}


def prepare_game_dir(source, target):
    shutil.copytree(source, target)
    for name in ("duelrec.data", "fyr.highscores"):
        path = os.path.join(target, name)
        if os.path.exists(path):
            os.remove(path)
    conf = os.path.join(target, "fyr.conf")
    with open(conf, encoding="latin-1") as f:
        lines = [l for l in f.read().splitlines() if not l.startswith("stats demo")]
    lines += ["stats demo mode 1", "stats demo fps %d" % (1000 // STEP_MS)]
    with open(conf, "w", encoding="latin-1") as f:
        f.write("\n".join(lines) + "\n")


def is_built(exe, game_dir, fighter):
    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "game")
        prepare_game_dir(game_dir, work)
        run = subprocess.run([exe, "--headless", "--workdir", work, "--frames", "1",
                              "--fight", "cpu-%d:cpu-%d" % (fighter, fighter)],
                             capture_output=True, text=True)
        return run.returncode == 0


def play_match(exe, game_dir, a, b, pause):
    """One match of a against b. Returns (rounds, stats, ended, specials): rounds
    is a list of (winner side, knocked out, ms of play); stats the trace's fight
    statistics at the end of the match; specials, per side, how often each of
    the fighter's special options was picked."""
    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "game")
        prepare_game_dir(game_dir, work)
        script = os.path.join(tmp, "pause.txt")
        with open(script, "w") as f:
            f.write("1 P\n%d P\n" % (3 + 2 * pause))  # a release between the two presses
        proc = subprocess.Popen(
            [exe, "--headless", "--workdir", work, "--frame-ms", str(STEP_MS),
             "--frames", str(MATCH_FRAME_LIMIT), "--input", script,
             "--fight", "cpu-%d:cpu-%d" % (a, b), "--trace", "/dev/stdout"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1 << 20)
        rounds, stats, ended = [], None, False
        phase, play_frames = "", 0
        specials, options = ({}, {}), ["", ""]
        for line in proc.stdout:
            for side, option in enumerate(OPTION.findall(line)[:2]):
                if option != options[side] and option not in GENERIC_OPTIONS:
                    specials[side][option] = specials[side].get(option, 0) + 1
                options[side] = option
            m = PHASE.search(line)
            now = m.group(1) if m else ""
            if now == "PLAY":
                play_frames += 1
            if now == "PREWIN" and phase != "PREWIN":
                winner = int(WINNER.search(line).group(1))
                health = [float(h) for h in HEALTH.findall(line)[:2]]
                rounds.append((winner, min(health) <= 0, play_frames * STEP_MS))
                play_frames = 0
            phase = now
            w = WATCH.search(line)
            if w and w.group(1) == "0":
                record = json.loads(line)
                stats = {k: record[k] for k in ("hitsThrown", "hitsWon", "damageDealt", "damageTaken",
                                                "timeFought")}
                ended = True
                break
        proc.kill()
        proc.wait()
        return rounds, stats, ended, specials


class Pairing:
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.rounds = []
        self.hits = [0.0, 0.0]      # landed by a, by b
        self.damage = [0.0, 0.0]
        self.stuck = 0
        self.matches = 0
        self.specials = ({}, {})    # picks of each special option by a, by b


def run_pairing(exe, game_dir, a, b, wanted):
    p = Pairing(a, b)
    pause = 0
    while len(p.rounds) < wanted and p.matches < 4 * wanted:
        rounds, stats, ended, specials = play_match(exe, game_dir, a, b, pause)
        pause += 1
        p.matches += 1
        for side in (0, 1):
            for option, n in specials[side].items():
                p.specials[side][option] = p.specials[side].get(option, 0) + n
        if not ended:
            p.stuck += 1
            continue
        p.rounds += rounds
        if a == b:  # a mirror match shares one cell: half each
            for side in (0, 1):
                p.hits[side] += stats["hitsWon"][a][a] / 2
                p.damage[side] += stats["damageDealt"][a][a] / 2
        else:
            p.hits[0] += stats["hitsWon"][a][b]
            p.damage[0] += stats["damageDealt"][a][b]
            p.hits[1] += stats["hitsWon"][b][a]
            p.damage[1] += stats["damageDealt"][b][a]
    p.rounds = p.rounds[:wanted]
    return p


# ---- The report --------------------------------------------------------------

def win_rate(p, side):
    """Share of the rounds side (0 = a, 1 = b) won; a draw counts half."""
    if not p.rounds:
        return None
    won = sum(1.0 if w == side + 1 else 0.5 if w == 3 else 0.0 for w, _, _ in p.rounds)
    return won / len(p.rounds)


def text_report(fighters, pairings):
    out = []
    width = 9
    out.append("Win rate of the row fighter against the column fighter (rounds; a draw counts half)")
    out.append(" " * 10 + "".join(NAMES[f - 1][:8].rjust(width) for f in fighters))
    for a in fighters:
        row = NAMES[a - 1].ljust(10)
        for b in fighters:
            p = pairings.get((a, b))
            rate = win_rate(p, 0) if p else None
            row += ("%d%%" % round(100 * rate) if rate is not None else "-").rjust(width)
        out.append(row)
    out.append("")
    out.append("%-10s %8s %8s %12s %12s %10s" % ("fighter", "rounds", "won", "dmg/hit", "KO time s",
                                                  "stuck"))
    for f in fighters:
        rounds = won = hits = damage = stuck = 0
        ko_times = []
        for (a, b), p in pairings.items():
            for side, me in ((0, a), (1, b)):
                if me != f:
                    continue
                rounds += len(p.rounds)
                won += sum(1.0 if w == side + 1 else 0.5 if w == 3 else 0.0 for w, _, _ in p.rounds)
                ko_times += [ms for w, ko, ms in p.rounds if ko and w == side + 1]
                hits += p.hits[side]
                damage += p.damage[side]
                stuck += p.stuck
        dph = "%.1f" % (damage / hits) if hits else "-"
        ko = "%.1f" % (sum(ko_times) / len(ko_times) / 1000) if ko_times else "-"
        out.append("%-10s %8d %8.1f %12s %12s %10d" % (NAMES[f - 1], rounds, won, dph, ko, stuck))
    out.append("")
    out.append("Special options picked by the computer, over all its matches")
    for f in fighters:
        picks = {}
        for (a, b), p in pairings.items():
            for side, me in ((0, a), (1, b)):
                if me == f:
                    for option, n in p.specials[side].items():
                        picks[option] = picks.get(option, 0) + n
        listed = ", ".join("%s %d" % (o, n) for o, n in sorted(picks.items())) or "NONE"
        out.append("  %-10s %s" % (NAMES[f - 1], listed))
    out.append("")
    out.append("Per pairing: rounds, knock-outs, average ms of play per round, matches, matches not ended")
    for (a, b), p in sorted(pairings.items()):
        kos = sum(1 for _, ko, _ in p.rounds if ko)
        avg = sum(ms for _, _, ms in p.rounds) / len(p.rounds) if p.rounds else 0
        out.append("  %-8s vs %-8s %3d rounds %3d KO %7.0f ms %3d matches %d stuck" % (
            NAMES[a - 1], NAMES[b - 1], len(p.rounds), kos, avg, p.matches, p.stuck))
    return "\n".join(out) + "\n"


# A 5 x 7 font for the heat map's labels: each glyph is 7 rows of 5 bits.
FONT = {
    "A": "0E 11 11 1F 11 11 11", "B": "1E 11 11 1E 11 11 1E", "C": "0E 11 10 10 10 11 0E",
    "D": "1E 11 11 11 11 11 1E", "E": "1F 10 10 1E 10 10 1F", "F": "1F 10 10 1E 10 10 10",
    "G": "0E 11 10 17 11 11 0F", "H": "11 11 11 1F 11 11 11", "I": "0E 04 04 04 04 04 0E",
    "J": "07 02 02 02 02 12 0C", "K": "11 12 14 18 14 12 11", "L": "10 10 10 10 10 10 1F",
    "M": "11 1B 15 15 11 11 11", "N": "11 19 15 13 11 11 11", "O": "0E 11 11 11 11 11 0E",
    "P": "1E 11 11 1E 10 10 10", "Q": "0E 11 11 11 15 12 0D", "R": "1E 11 11 1E 14 12 11",
    "S": "0F 10 10 0E 01 01 1E", "T": "1F 04 04 04 04 04 04", "U": "11 11 11 11 11 11 0E",
    "V": "11 11 11 11 11 0A 04", "W": "11 11 11 15 15 15 0A", "X": "11 11 0A 04 0A 11 11",
    "Y": "11 11 0A 04 04 04 04", "Z": "1F 01 02 04 08 10 1F", "0": "0E 11 13 15 19 11 0E",
    "1": "04 0C 04 04 04 04 0E", "2": "0E 11 01 02 04 08 1F", "3": "1F 02 04 02 01 11 0E",
    "4": "02 06 0A 12 1F 02 02", "5": "1F 10 1E 01 01 11 0E", "6": "06 08 10 1E 11 11 0E",
    "7": "1F 01 02 04 08 08 08", "8": "0E 11 11 0E 11 11 0E", "9": "0E 11 11 0F 01 02 0C",
    "%": "18 19 02 04 08 13 03", "-": "00 00 00 1F 00 00 00", " ": "00 00 00 00 00 00 00",
}


def heat_map(fighters, pairings, path):
    cell, label = 44, 80
    n = len(fighters)
    title = "WIN RATE OF ROW AGAINST COLUMN"
    w, h = max(label + n * cell + 1, 6 * len(title) + 8), 24 + label + n * cell + 1
    pixels = [[(16, 16, 24)] * w for _ in range(h)]

    def box(x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(h, y1)):
            row = pixels[y]
            for x in range(max(0, x0), min(w, x1)):
                row[x] = rgb

    def text(x, y, s, rgb, vertical=False):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "]).split()
            for r, bits in enumerate(rows):
                v = int(bits, 16)
                for c in range(5):
                    if v & (16 >> c):
                        px, py = (x + r, y - c) if vertical else (x + c, y + r)
                        if 0 <= px < w and 0 <= py < h:
                            pixels[py][px] = rgb
            if vertical:
                y -= 6
            else:
                x += 6

    text(4, 6, title, (230, 230, 230))
    top = 24 + label
    for i, f in enumerate(fighters):
        text(4, top + i * cell + cell // 2 - 3, NAMES[f - 1], (230, 230, 230))
        text(label + i * cell + cell // 2 - 3, top - 6, NAMES[f - 1], (230, 230, 230), vertical=True)
    for i, a in enumerate(fighters):
        for j, b in enumerate(fighters):
            p = pairings.get((a, b))
            rate = win_rate(p, 0) if p else None
            x0, y0 = label + j * cell + 1, top + i * cell + 1
            if rate is None:
                box(x0, y0, x0 + cell - 1, y0 + cell - 1, (60, 60, 60))
                continue
            rgb = (int(220 * (1 - rate)) + 20, int(200 * rate) + 20, 40)
            box(x0, y0, x0 + cell - 1, y0 + cell - 1, rgb)
            t = "%d%%" % round(100 * rate)
            text(x0 + (cell - 6 * len(t)) // 2, y0 + cell // 2 - 4, t, (255, 255, 255))

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory (kvo_system and game/)")
    parser.add_argument("--rounds", type=int, default=8, help="rounds per pairing")
    parser.add_argument("--jobs", type=int, default=2, help="matches played at once")
    parser.add_argument("--out", default=None, help="report directory (default BUILD/balance)")
    parser.add_argument("--fighters", default="", help="roster numbers, e.g. 4,9 (default: every built one)")
    parser.add_argument("--focus", default="",
                        help="roster numbers: play only the pairings one of them is in (their rows are whole, "
                             "the others' are not)")
    args = parser.parse_args()
    exe = os.path.abspath(os.path.join(args.build, "kvo_system"))
    game_dir = os.path.abspath(os.path.join(args.build, "game"))
    out = args.out or os.path.join(args.build, "balance")
    os.makedirs(out, exist_ok=True)

    wanted = [int(x) for x in args.fighters.split(",") if x] or list(range(1, 13))
    fighters = [f for f in wanted if 1 <= f <= 12 and is_built(exe, game_dir, f)]
    if not fighters:
        raise SystemExit("no built fighters to pit against each other")
    print("fighters:", " ".join(NAMES[f - 1] for f in fighters))
    focus = {int(x) for x in args.focus.split(",") if x}
    pairs = [(a, b) for a in fighters for b in fighters if not focus or a in focus or b in focus]
    pairings = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(run_pairing, exe, game_dir, a, b, args.rounds): (a, b) for a, b in pairs}
        for job in concurrent.futures.as_completed(jobs):
            p = job.result()
            pairings[(p.a, p.b)] = p
            print("  %s vs %s: %d rounds" % (NAMES[p.a - 1], NAMES[p.b - 1], len(p.rounds)), flush=True)

    report = text_report(fighters, pairings)
    with open(os.path.join(out, "balance.txt"), "w") as f:
        f.write(report)
    heat_map(fighters, pairings, os.path.join(out, "balance.png"))
    print(report)
    print("written:", os.path.join(out, "balance.txt"), os.path.join(out, "balance.png"))


if __name__ == "__main__":
    main()
