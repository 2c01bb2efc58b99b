#!/usr/bin/env python3
"""Splits the full mall's frame by subsystem, from instruction counts.

Runs one held-crowd case of mall_bench under callgrind, counting only the
measured frames (bench::MeasuredFrame), and divides the frame's instructions:
the game's share at every call the engine makes into game code (an Update, a
due call, a resumed routine, a tween's callback, a hook), grouped by the
game class called; the engine's share by the frame phase it ran in. Load does
not move instruction counts, so the split is comparable between runs.

    bench/frame_split.py [--bench build/release/bench/mall_bench] [--customers 300]
    bench/frame_split.py --from callgrind.out   # read a run made earlier
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

ROOT = "engine::Engine::Step()"
MEASURED = "*bench::MeasuredFrame<*"
REFILL = "the bench's crowd refill (outside the game's frame)"

# Game classes by subsystem; the first match wins. Anything else is "other game code".
GROUPS = [
    ("bubbles", r"(Bubble|Tips)"),
    ("actors", r"^(Ai[A-Z_]|AiBase_|AiStudent_|CarAi|SimpleNavigate|BodyPartsCol|WorkerBase_|YogaCol|ListedAi|ListedCar)"),
    ("queue clocks", r"(Queue|ServiceTally|RoomPay)"),
    ("spawner", r"^(AIGenerator|RoadPathMgr)"),
    ("pools", r"^(PoolMgr|Pool)"),
    ("rooms and facilities", r"(Room|Path|Parking|Toilet|Photo|Vending|Promote|Runway|Lift|CashCheck|Shop|Car)"),
    ("HUD and windows", r"(Panel|HomePage|UIMgr|Item$|Btn|Button)"),
]

# Which phase of the frame an engine function belongs to, by the Step callee it lies under.
PHASES = [
    ("Update pass", r"World::RunUpdate"),
    ("LateUpdate pass", r"World::RunLateUpdate"),
    ("Start and fixed steps", r"World::Run(Start|FixedUpdate)"),
    ("due calls", r"CallScheduler::Tick"),
    ("routines", r"RoutineScheduler::Tick"),
    ("hooks (tweens, UI rebuild, input)", r"Engine::RunHooks"),
    ("destroy flush and scene", r"World::(FlushDestroyed|ProcessSceneRequest|ReleaseGraveyard)"),
    ("posted actions", r"RunPending"),
]


def parse(path):
    """Self costs per function and inclusive costs per call edge."""
    names = {}
    self_cost = collections.Counter()
    edge = collections.Counter()
    calls = collections.Counter()
    fn = None
    cfn = None
    pending_call = False
    name_re = re.compile(r"^\((\d+)\)(?: (.*))?$")

    def resolve(text):
        m = name_re.match(text)
        if not m:
            return text
        if m.group(2) is not None:
            # A compiler's split-off part of a function counts as the function.
            names[m.group(1)] = re.sub(r" \[clone [^\]]*\]", "", m.group(2))
        return names.get(m.group(1), text)

    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            c = line[0]
            if line.startswith("fn="):
                fn = resolve(line[3:])
            elif line.startswith("cfn="):
                cfn = resolve(line[4:])
            elif line.startswith("calls="):
                pending_call = True
                if fn != cfn:
                    calls[(fn, cfn)] += int(line[6:].split()[0])
            elif c.isdigit() or c in "+-*":
                cost = int(line.split()[-1]) if len(line.split()) > 1 else 0
                if pending_call:
                    if fn != cfn:  # a part calling its own function is counted once
                        edge[(fn, cfn)] += cost
                    pending_call = False
                else:
                    self_cost[fn] += cost
            # other lines (fl=, fi=, fe=, ob=, cob=, cfi=, headers) carry no cost
    return self_cost, edge, calls


def game_class(name):
    """The game class a function belongs to, or None for engine and library code."""
    head = name.split("(")[0]
    if head.startswith("Tovik::"):
        parts = re.sub(r"<.*>", "", head).split("::")
        return parts[1] if len(parts) > 2 else parts[-1]
    if head.startswith("std::_Function_handler<") or ".actor" in name or ".resume" in name:
        m = re.search(r"Tovik::([A-Za-z_0-9]+)::", name)
        if m:
            return m.group(1)
    return None


def group_of(cls):
    for group, pattern in GROUPS:
        if re.search(pattern, cls):
            return group
    return "other game code"


def split(self_cost, edge, calls):
    out = collections.defaultdict(set)
    for (a, b) in edge:
        out[a].add(b)
    roots = {b for (a, b) in edge if "bench::MeasuredFrame<" in b} | {
        f for f in self_cost if "bench::MeasuredFrame<" in f}
    frames = sum(n for (a, b), n in calls.items() if b in roots)
    total = sum(cost for (a, b), cost in edge.items() if b in roots)
    if not frames or not total:
        sys.exit("frame_split: no measured frames in the profile")

    # Engine code reachable from the measured frame without passing through
    # game code, each function under the phase it was first reached from: the
    # frame's phases below Step, the bench's own crowd refill beside it.
    phase_of = {}

    def walk(start, phase):
        stack = [start]
        while stack:
            f = stack.pop()
            if f in phase_of or game_class(f):
                continue
            phase_of[f] = phase
            stack.extend(out[f])

    for child in sorted(out[ROOT]):
        walk(child, next((p for p, pat in PHASES if re.search(pat, child)), "other engine work"))
    phase_of[ROOT] = "other engine work"
    for root in roots:
        phase_of[root] = REFILL
        for child in sorted(out[root]):
            walk(child, REFILL)

    game = collections.Counter()
    game_by_phase = collections.Counter()
    for (a, b), cost in edge.items():
        if a in phase_of and (cls := game_class(b)):
            game[cls] += cost
            game_by_phase[phase_of[a]] += cost

    phase_total = collections.Counter()
    for (a, b), cost in edge.items():
        if a == ROOT:
            phase_total[phase_of.get(b, "other engine work")] += cost
        elif a in roots and b != ROOT:
            phase_total[REFILL] += cost
    phase_total["other engine work"] += self_cost[ROOT]
    phase_total[REFILL] += sum(self_cost[r] for r in roots)

    return frames, total, game, game_by_phase, phase_total


def report(frames, total, game, game_by_phase, phase_total, top):
    per = lambda x: x / frames
    share = lambda x: 100.0 * x / total
    print(f"{frames} frames, {per(total):,.0f} instructions per frame\n")
    groups = collections.Counter()
    for cls, cost in game.items():
        groups[group_of(cls)] += cost
    print("| game code, by subsystem | instructions per frame | share |")
    print("|---|---|---|")
    for g, cost in groups.most_common():
        print(f"| {g} | {per(cost):,.0f} | {share(cost):.1f} % |")
    print("\n| engine, by frame phase (the game's calls taken out) | instructions per frame | share |")
    print("|---|---|---|")
    rows = [(p, phase_total[p] - game_by_phase[p]) for p in phase_total]
    for p, cost in sorted(rows, key=lambda r: -r[1]):
        print(f"| {p} | {per(cost):,.0f} | {share(cost):.1f} % |")
    print(f"\n| the {top} dearest game classes | subsystem | instructions per frame | share |")
    print("|---|---|---|---|")
    for cls, cost in game.most_common(top):
        print(f"| {cls} | {group_of(cls)} | {per(cost):,.0f} | {share(cost):.1f} % |")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench", default="build/release/bench/mall_bench")
    ap.add_argument("--customers", type=int, default=300, choices=[50, 200, 300, 500])
    ap.add_argument("--from", dest="profile", help="a callgrind output file to read instead of running")
    ap.add_argument("--keep", help="where to keep the callgrind output of the run")
    ap.add_argument("--top", type=int, default=12)
    args = ap.parse_args()

    profile = args.profile
    if not profile:
        profile = args.keep or os.path.join(tempfile.mkdtemp(prefix="frame-split-"), "callgrind.out")
        cmd = ["valgrind", "--tool=callgrind", "--dump-instr=no", f"--callgrind-out-file={profile}",
               f"--toggle-collect={MEASURED}", args.bench,
               f"--benchmark_filter=^FullMallHeldAt/{args.customers}/", "--benchmark_min_time=0.5"]
        print("running:", " ".join(cmd), file=sys.stderr)
        if subprocess.run(cmd, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("frame_split: the benchmark run failed")
    self_cost, edge, calls = parse(profile)
    frames, *rest = split(self_cost, edge, calls)
    report(frames, *rest, args.top)
    total = rest[0]
    print(f"\n| the {args.top} dearest functions by their own instructions | instructions per frame | share |")
    print("|---|---|---|")
    for name, cost in self_cost.most_common(args.top):
        print(f"| `{name.split('(')[0]}` | {cost / frames:,.0f} | {100.0 * cost / total:.1f} % |")


if __name__ == "__main__":
    main()
