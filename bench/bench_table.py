#!/usr/bin/env python3
"""The table `make bench` prints last: each figure we track, ours, its target
and the ratio, with the Bullet floor beside the traffic workload, the
workload's counts and the scaling curve. Reads the Google Benchmark JSON files
the programs wrote into RESULTS, plus instructions.json when
`make bench-instructions` has run; times the headless start and reads the peak
RSS of the game itself by running it.

    python3 bench/bench_table.py RESULTS GAME_BINARY
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import windowed  # noqa: E402

PIN = ["taskset", "-c", "2,3"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []


def load(results, program):
    path = os.path.join(results, program + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {b["name"]: b for b in json.load(f)["benchmarks"]}


def pick(benches, prefix):
    for name, b in benches.items():
        if name.startswith(prefix):
            return b
    return {}


def run_game(game, args):
    """Wall seconds and peak RSS (MB) of one headless run in a scratch data folder."""
    with tempfile.TemporaryDirectory(prefix="zel-bench-") as data:
        env = dict(os.environ, XDG_DATA_HOME=data, ALSOFT_DRIVERS="null", ALSOFT_LOGLEVEL="0")
        t0 = time.perf_counter()
        p = subprocess.Popen(PIN + [game, "--headless", "--data-dir", data] + args, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        return time.perf_counter() - t0, usage.ru_maxrss / 1024.0


def peak_rss(game, args):
    """Peak RSS (MB) of one headless run. A child's ru_maxrss keeps the resident
    size it had before its exec: forked from this script, that is the script's
    own ~13 MB. GNU time reports its own child's, forked from a small process."""
    time_bin = shutil.which("time")
    if not time_bin:
        return run_game(game, args)[1]
    with tempfile.TemporaryDirectory(prefix="zel-bench-") as data:
        env = dict(os.environ, XDG_DATA_HOME=data, ALSOFT_DRIVERS="null", ALSOFT_LOGLEVEL="0")
        out = os.path.join(data, "rss")
        subprocess.run([time_bin, "-f", "%M", "-o", out] + PIN + [game, "--headless", "--data-dir", data] + args,
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            return int(f.read().split()[-1]) / 1024.0


def best_start(game, scene):
    return min(run_game(game, ["--scene", scene, "--frames", "1"])[0] for _ in range(5)) * 1000


def fmt(v, unit=""):
    if v is None:
        return "—"
    if isinstance(v, str):
        return v
    if abs(v) >= 100000:
        return f"{v / 1e6:.2f} M{unit}" if abs(v) >= 1e6 else f"{v / 1e3:.0f} k{unit}"
    return f"{v:.3g}{unit}" if abs(v) < 10 else f"{v:.1f}{unit}" if abs(v) < 1000 else f"{v:.0f}{unit}"


def main():
    results, game = sys.argv[1], sys.argv[2]
    sea = load(results, "SeaCityBench")
    traffic = load(results, "BenchTrafficBench")
    floor = load(results, "BulletFloorBench")
    instr = {}
    ipath = os.path.join(results, "instructions.json")
    if os.path.exists(ipath):
        with open(ipath) as f:
            instr = json.load(f)

    replay = load(results, "ReplayBench")
    auto = pick(sea, "BM_SeaCityAutoplay")
    quiet = pick(sea, "BM_SeaCityQuietFrame")
    work = pick(traffic, "BM_BenchTraffic/")
    bottom = pick(floor, "BM_BulletFloor/")
    ms = lambda b, k: b[k] / 1000.0 if k in b else None
    us = lambda b: b["real_time"] / 1000.0 if b.get("time_unit") == "ns" else None
    rss_sea = peak_rss(game, ["--scene", "SeaCity", "--autoplay", "--frames", "600", "--seed", "1"])
    rss_work = peak_rss(game, ["--scene", "BenchTraffic", "--frames", "3000", "--seed", "12345"])

    rows = [
        ("SeaCity autoplay, headless, mean frame (ms)", ms(auto, "frame_mean_us"), 0.1, None),
        ("SeaCity autoplay, instructions per frame", instr.get("SeaCity"), 1e6, None),
        ("SeaCity p99 frame (ms)", ms(auto, "frame_p99_us"), 0.25, None),
        ("SeaCity worst frame (ms)", ms(auto, "frame_max_us"), 1.0, None),
        ("SeaCity worst frame, which frame of the run", auto.get("frame_max_at"), None, None),
        # Wall time above CPU time here is the core taken by another process, not the game.
        ("SeaCity worst frame by CPU time (ms)", ms(auto, "frame_max_cpu_us"), 1.0, None),
        ("Allocations per frame, SeaCity autoplay", auto.get("allocs_per_frame"), 0, None),
        ("Allocations per frame, SeaCity quiet ride", quiet.get("allocs_per_frame"), 0, None),
        ("Allocations per frame, workload (Bullet's too)", work.get("allocs_per_frame"), 0,
         bottom.get("allocs_per_frame")),
        ("Workload mean frame (ms)", ms(work, "frame_mean_us"), 0.026, ms(bottom, "frame_mean_us")),
        ("Workload p99 frame (ms)", ms(work, "frame_p99_us"), None, ms(bottom, "frame_p99_us")),
        ("Workload worst frame (ms)", ms(work, "frame_max_us"), None, ms(bottom, "frame_max_us")),
        ("Workload instructions per frame", instr.get("BenchTraffic"), 320e3, instr.get("BulletFloor")),
        ("Headless start to end of first frame, SeaCity (ms)", best_start(game, "SeaCity"), 30, None),
        ("Headless start to end of first frame, workload (ms)", best_start(game, "BenchTraffic"), 30, None),
        ("Peak RSS headless, SeaCity (MB)", rss_sea, 20, None),
        ("Peak RSS headless, workload (MB)", rss_work, 20, None),
        ("Replay recording per frame (µs)", us(pick(replay, "BM_ReplayRecordFrame")), 1.0, None),
        ("Allocations per frame, replay recording", pick(replay, "BM_ReplayRecordFrame").get("allocs_per_frame"), 0,
         None),
        ("Replay file, ten minutes (KB)", pick(replay, "BM_ReplayEncodeTenMinutes").get("file_kb"), 100, None),
        ("Instructions, headless SeaCity start to exit after one frame", instr.get("SeaCityStart"), None, None),
        # The last of the three runs: objects, behaviours and their lists come from recycled memory by then.
        ("Allocations per frame, SeaCity autoplay, last run", auto.get("allocs_per_frame_last_run"), 0, None),
    ]
    # The windowed figures (bench/windowed.py: a DISPLAY, else an Xvfb of its own).
    try:
        win, starts = windowed.figures(game, pin=PIN)
        rows += [(name, ours, target, None) for name, ours, target in win]
    except windowed.NoDisplay as e:
        rows.append(("Windowed figures", f"none: {e}", None, None))
        starts = None
    w = max(len(r[0]) for r in rows)
    print()
    print(f"{'Figure':<{w}}  {'Ours':>10}  {'Target':>10}  {'Ours/target':>11}  {'Bullet floor':>12}  {'Ours/floor':>10}")
    for name, ours, target, fl in rows:
        num = lambda x: isinstance(x, (int, float))
        ratio = f"{ours / target:.2f}×" if num(ours) and num(target) and target else "—"
        fratio = f"{ours / fl:.2f}×" if num(ours) and num(fl) and fl else "—"
        print(f"{name:<{w}}  {fmt(ours):>10}  {fmt(target):>10}  {ratio:>11}  {fmt(fl):>12}  {fratio:>10}")
    if starts:
        print("Windowed start runs, " + starts)

    keys = ["spawned", "removed", "hits", "coins", "endZ"]
    print()
    print("Workload counts (expected 25 / 22 / 75):")
    print("  engine:      " + "  ".join(f"{k} {work.get(k, '—'):g}" if k in work else f"{k} —" for k in keys))
    print("  Bullet floor: " + "  ".join(f"{k} {bottom.get(k, '—'):g}" if k in bottom else f"{k} —" for k in keys))

    print()
    print("Scaling, mean frame (µs) with N cars on a fixed 390-unit stretch:")
    print(f"  {'cars':>5}  {'engine':>8}  {'pairs':>6}  {'floor':>8}")
    first = None
    for n in (25, 50, 100, 200, 400):
        e = pick(traffic, f"BM_BenchTrafficScaling/{n}/")
        f = pick(floor, f"BM_BulletFloorScaling/{n}/")
        if e and first is None:
            first = (n, e["frame_mean_us"])
        print(f"  {n:>5}  {fmt(e.get('frame_mean_us')):>8}  {fmt(e.get('pairs')):>6}  {fmt(f.get('frame_mean_us')):>8}")
    last = pick(traffic, "BM_BenchTrafficScaling/400/")
    if first and last:
        growth = (last["frame_mean_us"] / first[1]) / (400 / first[0])
        print(f"  engine growth 25→400 over the cars' growth: {growth:.2f} (≤ 1 is linear or better)")
    physics = load(results, "PhysicsStepBench")
    p25, p400 = pick(physics, "BM_PhysicsStepScaling/25"), pick(physics, "BM_PhysicsStepScaling/400")
    if p25 and p400:
        curve = "  ".join(f"{n} {fmt(pick(physics, f'BM_PhysicsStepScaling/{n}').get('real_time'))}"
                          for n in (25, 50, 100, 200, 400))
        print(f"  physics step alone (µs), vehicles with zones, coins and road triggers: {curve}")
        growth = (p400["real_time"] / p25["real_time"]) / (400 / 25)
        print(f"  physics step growth 25→400 over the vehicles' growth: {growth:.2f} (≤ 1 is linear or better)")
    if not instr:
        print("\n(instructions per frame: run `make bench-instructions` first; it needs valgrind)")


if __name__ == "__main__":
    main()
