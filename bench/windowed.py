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


def measured(game, args, env, pin=(), own=False):
    """One game run in a child of its own, so its peak RSS is its own."""
    # With `own`, besides the peak RSS (every page the game maps, the
    # libraries' shared code included), the most the game held of its own: its
    # private pages, read from smaps_rollup ten times a second (not in the
    # start runs: a read holds the game's memory map while the kernel walks it).
    code = ("import json,os,resource,subprocess,sys,tempfile,time\n"
            "own=sys.argv[1]=='1'; d=tempfile.mkdtemp(); rep=os.path.join(d,'r.json')\n"
            "p=subprocess.Popen(sys.argv[2:]+['--data-dir',d,'--report',rep],stdout=subprocess.DEVNULL,"
            "stderr=subprocess.PIPE,text=True)\n"
            "most=0\n"
            "while own and p.poll() is None:\n"
            "  try:\n"
            "    f=[l.split() for l in open('/proc/%d/smaps_rollup'%p.pid)]\n"
            "    most=max(most,sum(int(l[1]) for l in f if l[0] in ('Private_Clean:','Private_Dirty:')))\n"
            "  except (OSError,ValueError,IndexError): pass\n"
            "  time.sleep(0.1)\n"
            "err=p.communicate()[1]\n"
            "if p.returncode: sys.exit(err)\n"
            "w=json.load(open(rep)).get('window') or sys.exit('no window section in the report')\n"
            "w['rssMB']=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss/1024.0\n"
            "w['privateMB']=most/1024.0\n"
            "print(json.dumps(w))\n")
    p = subprocess.run([*pin, sys.executable, "-c", code, "1" if own else "0", game, "--seed", "1", *args], env=env,
                       capture_output=True, text=True)
    if p.returncode:
        sys.exit("windowed.py: " + p.stderr.strip())
    return json.loads(p.stdout)


class NoDisplay(Exception):
    pass


def figures(game, runs=3, frames=600, display=":19", pin=()):
    """The windowed figures as (name, ours, target) rows, plus the first-frame
    times of every start run. Raises NoDisplay without DISPLAY or Xvfb; a
    failed run ends the program."""
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("ALSOFT_DRIVERS", "null")
    env.setdefault("ALSOFT_LOGLEVEL", "0")
    xvfb = None
    if not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            raise NoDisplay("no DISPLAY and no Xvfb")
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x2000x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env["DISPLAY"] = display
        time.sleep(1.0)
    cache = tempfile.mkdtemp(prefix="zel-mesa-cache-")
    env["MESA_SHADER_CACHE_DIR"] = cache
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    run = lambda args, own=False: measured(game, args, env, pin, own)
    try:
        first = ["--scene", "SeaCity", "--frames", "30"]
        cold, warm = [], []
        for _ in range(runs):
            shutil.rmtree(cache, ignore_errors=True)
            os.makedirs(cache)
            cold.append(run(first))
            warm.append(run(first))
        sea = run(["--scene", "SeaCity", "--autoplay", "--frames", str(frames)], own=True)
    finally:
        shutil.rmtree(cache, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    best = lambda rs, key: min(r[key] for r in rs)
    worst = lambda rs: max(r["frameMs"]["max"] for r in rs)
    f = sea["frameMs"]
    rows = [
        ("Windowed first frame, cold Mesa cache (ms, best of %d)" % runs, best(cold, "firstFrameMs"), 500),
        ("Windowed first frame, warm Mesa cache (ms, best of %d)" % runs, best(warm, "firstFrameMs"), 300),
        ("Worst frame of any windowed start run (ms)", max(worst(cold), worst(warm)), 700),
        ("SeaCity 540x960 autoplay, frame mean (ms)", f["mean"], None),
        ("SeaCity 540x960 autoplay, frame p50 (ms)", f["p50"], None),
        ("SeaCity 540x960 autoplay, frame p90 (ms)", f["p90"], 16.7),
        ("SeaCity 540x960 autoplay, frame p99 (ms)", f["p99"], None),
        ("SeaCity 540x960 autoplay, worst frame (ms)", f["max"], 700),
        ("SeaCity 540x960 frames over 16.7 ms (%)", 100.0 * sea["framesOver16_7ms"] / sea["frames"], None),
        ("Peak RSS windowed, SeaCity autoplay (MB)", sea["rssMB"], 120),
        ("Most private memory windowed, same run (MB, 10 Hz)", sea["privateMB"], None),
    ]
    starts = "cold first frames: %s | warm: %s" % (", ".join("%.0f" % r["firstFrameMs"] for r in cold),
                                                  ", ".join("%.0f" % r["firstFrameMs"] for r in warm))
    return rows, starts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--display", default=":19")
    a = ap.parse_args()
    try:
        rows, starts = figures(a.game, a.runs, a.frames, a.display)
    except NoDisplay as e:
        sys.exit("windowed.py: %s" % e)
    print("%-58s %10s %8s" % ("Windowed figure", "ours", "target"))
    for name, ours, target in rows:
        print("%-58s %10.1f %8s" % (name, ours, "" if target is None else target))
    print(starts)


if __name__ == "__main__":
    main()
