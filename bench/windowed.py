#!/usr/bin/env python3
"""Windowed figures of the release game on Mesa's llvmpipe.

Prints the first frame (cold and warm Mesa shader cache), SeaCity's frame work
at 540x960 under autoplay and the peak RSS, from the run report's `window`
section (the game's own wall-clock timings; a window run only). Needs a display:
DISPLAY if set, else an Xvfb of its own on --display (default :19).

    python3 bench/windowed.py build/release/src/zelvorin [--runs 3]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def measured(game, args, env):
    """One game run in a child of its own, so its peak RSS is its own."""
    code = ("import json,os,resource,subprocess,sys,tempfile\n"
            "d=tempfile.mkdtemp(); rep=os.path.join(d,'r.json')\n"
            "p=subprocess.run(sys.argv[1:]+['--data-dir',d,'--report',rep],stdout=subprocess.DEVNULL,"
            "stderr=subprocess.PIPE,text=True)\n"
            "if p.returncode: sys.exit(p.stderr)\n"
            "w=json.load(open(rep)).get('window') or sys.exit('no window section in the report')\n"
            "w['rssMB']=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss/1024.0\n"
            "print(json.dumps(w))\n")
    p = subprocess.run([sys.executable, "-c", code, game, "--seed", "1", *args], env=env,
                       capture_output=True, text=True)
    if p.returncode:
        sys.exit("windowed.py: " + p.stderr.strip())
    return json.loads(p.stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--display", default=":19")
    a = ap.parse_args()

    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("ALSOFT_DRIVERS", "null")
    env.setdefault("ALSOFT_LOGLEVEL", "0")
    xvfb = None
    if not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            sys.exit("windowed.py: no DISPLAY and no Xvfb")
        xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1280x2000x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env["DISPLAY"] = a.display
        time.sleep(1.0)
    cache = tempfile.mkdtemp(prefix="zel-mesa-cache-")
    env["MESA_SHADER_CACHE_DIR"] = cache
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    try:
        first = ["--scene", "SeaCity", "--frames", "30"]
        cold, warm = [], []
        for _ in range(a.runs):
            shutil.rmtree(cache, ignore_errors=True)
            os.makedirs(cache)
            cold.append(measured(a.game, first, env))
            warm.append(measured(a.game, first, env))
        sea = measured(a.game, ["--scene", "SeaCity", "--autoplay", "--frames", str(a.frames)], env)
    finally:
        shutil.rmtree(cache, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    best = lambda runs, key: min(r[key] for r in runs)
    worst = lambda runs: max(r["frameMs"]["max"] for r in runs)
    f = sea["frameMs"]
    rows = [
        ("Windowed first frame, cold Mesa cache (ms, best of %d)" % a.runs, best(cold, "firstFrameMs"), 500),
        ("Windowed first frame, warm Mesa cache (ms, best of %d)" % a.runs, best(warm, "firstFrameMs"), 300),
        ("Worst frame of any start run (ms)", max(worst(cold), worst(warm)), 700),
        ("SeaCity 540x960 autoplay, frame mean (ms)", f["mean"], None),
        ("SeaCity 540x960 autoplay, frame p50 (ms)", f["p50"], None),
        ("SeaCity 540x960 autoplay, frame p90 (ms)", f["p90"], 16.7),
        ("SeaCity 540x960 autoplay, frame p99 (ms)", f["p99"], None),
        ("SeaCity 540x960 autoplay, worst frame (ms)", f["max"], 700),
        ("SeaCity frames over 16.7 ms (%)", 100.0 * sea["framesOver16_7ms"] / sea["frames"], None),
        ("Peak RSS windowed, SeaCity autoplay (MB)", sea["rssMB"], 120),
    ]
    print("%-58s %10s %8s" % ("Windowed figure", "ours", "target"))
    for name, ours, target in rows:
        print("%-58s %10.1f %8s" % (name, ours, "" if target is None else target))
    print("cold first frames:", ", ".join("%.0f" % r["firstFrameMs"] for r in cold),
          "| warm:", ", ".join("%.0f" % r["firstFrameMs"] for r in warm))


if __name__ == "__main__":
    main()
