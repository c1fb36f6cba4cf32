#!/usr/bin/env python3
"""Soak and kill trials of the real game (make soak; a short kill run is a CTest).

  soak.py kill --zelvorin BIN --trials N
      Kill trials. Each chain of trials keeps one data folder. A trial starts
      the game headless on a script that plays runs on a location (each ends
      in a crash, whose results panel credits the coins and saves a best, then
      plays again) and SIGKILLs it at a random moment: during start-up (the
      starting grant), a run, a credit or the next run. Then, before the next
      trial restarts the game on the same folder: the store passes SQLite's
      integrity_check, was not moved aside as damaged, every value the game
      acknowledged (a line it prints once a change is saved) is there, and the
      balance and the best never went down nor turned to another type.

  soak.py runs --zelvorin BIN --runs N
      The sanitizer build, run after run with restarts on one data folder per
      chain: --autoplay on every location, and the menus driven by seeded
      random taps and keys. No sanitizer report, no error line of the game's,
      a clean exit; the live objects at exit and the peak RSS of the first and
      the last run of each kind are printed and must stay flat.

To extend the kill trials (a purchase, once there is one to make): add the
script lines that make it to kill_script(), the line the game prints once it
is saved to ACKS, and the keys it changes to KEPT with their rule.
"""

import argparse
import glob
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Saved keys a kill must never damage: the type the store keeps them in, and
# "up": never lower than before, nor than the last value acknowledged.
KEPT = {
    "TotalCoins": ("integer", "up"),
    "BestDistance": ("real", "up"),
}
# Lines the game prints once a change is in the store, naming the saved values.
ACKS = [
    re.compile(r"EndScoreDisplayer: saved the run: coins (?P<TotalCoins>-?\d+), best (?P<BestDistance>-?[\d.]+)"),
]
# The starting grant lands whole: its mark and the balance, or neither.
GRANT_MARK, BALANCE = "InnitialCoins", "TotalCoins"

SANITIZER = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")
GAME_ERROR = re.compile(r"^error: ", re.M)


def environment(home):
    """What the tests set: no display, no sound card, no signal handlers of SDL's, folders of our own."""
    env = dict(os.environ)
    for d in ("runtime", "data", "cache", "config"):
        os.makedirs(os.path.join(home, d), exist_ok=True)
    os.chmod(os.path.join(home, "runtime"), 0o700)
    env.update({
        "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "SDL_NO_SIGNAL_HANDLERS": "1",
        "ALSOFT_DRIVERS": "null", "ALSOFT_LOGLEVEL": "0", "HOME": home,
        "XDG_RUNTIME_DIR": os.path.join(home, "runtime"), "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"), "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "LSAN_OPTIONS": "suppressions=" + os.path.join(ROOT, "tools", "lsan.supp"),
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    })
    return env


def locations():
    """Every scene the run plays in: the ones with a GamePlayController."""
    found = []
    for path in sorted(glob.glob(os.path.join(ROOT, "content", "scenes", "*.json"))):
        with open(path, encoding="utf-8") as f:
            if '"GamePlayController"' in f.read():
                found.append(os.path.splitext(os.path.basename(path))[0])
    return found


class Game:
    """One run of the game with its stderr collected line by line."""

    def __init__(self, args, env):
        self.lines = []
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True,
                                     errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append(line.rstrip("\n"))

    def kill(self):
        # Not Popen.kill: it polls first, reaping the child that finish() waits for.
        os.kill(self.proc.pid, signal.SIGKILL)

    def finish(self, timeout=None):
        """Waits for the end; returns (status, peak RSS in KiB). Status is -9 after a SIGKILL."""
        deadline = None if timeout is None else time.monotonic() + timeout
        while True:
            pid, status, usage = os.wait4(self.proc.pid, os.WNOHANG)
            if pid:
                break
            if deadline is not None and time.monotonic() > deadline:
                self.kill()
                pid, status, usage = os.wait4(self.proc.pid, 0)
                break
            time.sleep(0.02)
        self.proc.returncode = os.waitstatus_to_exitcode(status)
        self.reader.join()
        return self.proc.returncode, usage.ru_maxrss

    def text(self):
        return "\n".join(self.lines)


# --- kill trials ------------------------------------------------------------------

def kill_script(path, location, runs, rng):
    """Runs on the location, each to its crash and its saved results, then again."""
    # The menu first: a fresh folder gets its starting grant there.
    lines = ["set pref int tiltPlayTimes 3", "scene MainMenu", "frames 3", "scene " + location]
    for _ in range(runs):
        steer = rng.choice([None, "Left", "Right"])
        lines += ["frames 2", "wait " + str(rng.choice([0.2, 0.5, 1.0]))]
        if steer:
            lines.append("key down " + steer)
        lines.append("wait until GamePlayController.isGameEnded = true max 120")
        if steer:
            lines.append("key up " + steer)
        # The panel opens 2 s after the crash (the save), its buttons once its figures have counted up.
        lines += ["wait 5.5", "press PlayAgain"]
    lines.append("frames 2")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def read_store(data):
    """The store as the next start finds it: {key: (value, sqlite type)}; raises on damage."""
    damaged = glob.glob(os.path.join(data, "prefs.sqlite.damaged*"))
    if damaged:
        raise AssertionError("the store was moved aside as damaged: " + ", ".join(damaged))
    path = os.path.join(data, "prefs.sqlite")
    if not os.path.exists(path):
        return {}
    con = sqlite3.connect(path, timeout=10)
    try:
        check = con.execute("PRAGMA integrity_check").fetchall()
        if check != [("ok",)]:
            raise AssertionError("integrity_check: " + repr(check))
        return {k: (v, t) for k, v, t in con.execute("SELECT key, value, typeof(value) FROM prefs")}
    finally:
        con.close()


def check_store(store, acked, before):
    """The faults of one kill, as lines (empty: none)."""
    faults = []
    if (GRANT_MARK in store) != (BALANCE in store):
        faults.append("the starting grant landed in part: %s without %s" %
                      ((GRANT_MARK, BALANCE) if GRANT_MARK in store else (BALANCE, GRANT_MARK)))
    for key, (kind, rule) in KEPT.items():
        if key not in store:
            if key in acked or key in before:
                faults.append("%s is gone (acknowledged %s, was %s)" % (key, acked.get(key), before.get(key)))
            continue
        value, stored = store[key]
        if stored != kind:
            faults.append("%s holds %r, a %s, not a %s" % (key, value, stored, kind))
            continue
        if rule == "up":
            for what, floor in (("acknowledged", acked.get(key)), ("before the kill", before.get(key))):
                if floor is not None and value < floor:
                    faults.append("%s is %r, below the %r %s" % (key, value, floor, what))
    return faults


def kill_chain(binary, work, chain, trials, runs, life, seed):
    """One data folder, `trials` kills in a row. Returns (faults, acknowledgements seen)."""
    rng = random.Random(seed * 1000 + chain)
    home = os.path.join(work, "chain%d" % chain)
    data = os.path.join(home, "game")
    env = environment(home)
    script = os.path.join(home, "trial.scn")
    acked, before, faults, ack_count = {}, {}, [], 0
    location = locations()[0]
    for trial in range(trials):
        kill_script(script, location, runs, rng)
        game = Game([binary, "--headless", "--seed", str(rng.randrange(1 << 31)), "--data-dir", data,
                     "--script", script], env)
        delay = rng.uniform(0.0, life)
        if rng.random() < 0.5:
            # Half the kills land just after a save was acknowledged, however slowly this machine
            # plays the trial (a loaded one may never reach the save within the calibrated time).
            start = time.monotonic()
            while game.reader.is_alive() and not any(p.search(l) for l in list(game.lines) for p in ACKS):
                time.sleep(0.02)
            time.sleep(rng.uniform(0.0, 0.5))
            delay = time.monotonic() - start
        else:
            time.sleep(delay)
        game.kill()
        status, _ = game.finish(timeout=60)
        where = "chain %d trial %d (killed at %.2f s)" % (chain, trial, delay)
        out = game.text()
        if status != -signal.SIGKILL and status != 0:
            faults.append("%s: the game exited %d:\n%s" % (where, status, out[-3000:]))
        if SANITIZER.search(out) or GAME_ERROR.search(out):
            faults.append("%s: unexpected lines:\n%s" % (where, out[-3000:]))
        for line in game.lines:
            for pattern in ACKS:
                if m := pattern.search(line):
                    ack_count += 1
                    acked.update({k: float(v) if "." in v else int(v) for k, v in m.groupdict().items()})
        try:
            store = read_store(data)
        except (AssertionError, sqlite3.Error) as e:
            faults.append("%s: %s" % (where, e))
            break
        faults += ["%s: %s" % (where, f) for f in check_store(store, acked, before)]
        before = {k: v for k, (v, _) in store.items() if k in KEPT}
        if faults:
            break
        if (trial + 1) % 250 == 0:
            print("  chain %d: %d of %d trials, %d acknowledgements, balance %s, best %s" %
                  (chain, trial + 1, trials, ack_count, before.get(BALANCE), before.get("BestDistance")), flush=True)
    return faults, ack_count


def calibrate(binary, work, runs):
    """How long a trial's script takes to play through, so kills land all over it."""
    home = os.path.join(work, "calibration")
    env = environment(home)
    script = os.path.join(home, "trial.scn")
    kill_script(script, locations()[0], runs, random.Random(0))
    start = time.monotonic()
    game = Game([binary, "--headless", "--seed", "1", "--data-dir", os.path.join(home, "game"), "--script", script],
                env)
    status, _ = game.finish(timeout=600)
    if status != 0:
        sys.exit("soak: the trial script does not play through (exit %d):\n%s" % (status, game.text()[-3000:]))
    return time.monotonic() - start


def work_folder(a, prefix):
    """The folder for this soak's data folders, emptied first when it is given."""
    if not a.work:
        return tempfile.mkdtemp(prefix=prefix)
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    return a.work


def kill_trials(a):
    work = work_folder(a, "zelvorin-kill-")
    life = calibrate(a.zelvorin, work, a.runs_per_trial)
    # More chains than cores only slows every trial down.
    a.chains = max(1, min(a.chains, len(os.sched_getaffinity(0))))
    per_chain = [a.trials // a.chains + (1 if c < a.trials % a.chains else 0) for c in range(a.chains)]
    print("kill trials: %d in %d chains, kills within %.1f s (one trial played through)" % (a.trials, a.chains, life),
          flush=True)
    with ThreadPoolExecutor(a.chains) as pool:
        results = list(pool.map(lambda c: kill_chain(a.zelvorin, work, c, per_chain[c], a.runs_per_trial, life,
                                                     a.seed), range(a.chains)))
    faults = [f for r in results for f in r[0]]
    acks = sum(r[1] for r in results)
    print("kill trials: %d acknowledgements seen, %d faults" % (acks, len(faults)))
    for f in faults:
        print("FAULT " + f)
    if not faults and acks == 0:
        print("FAULT no kill came after a saved run: the trials tested nothing")
        return 1
    return 1 if faults else 0


# --- sanitizer runs ---------------------------------------------------------------

def menu_script(path, rng, steps):
    """The menus under random taps, swipes and keys (a tap may start a run, and the taps go on there)."""
    lines = ["scene " + rng.choice(["TitleScence", "MainMenu"]), "frames 5"]
    for _ in range(steps):
        r = rng.random()
        if r < 0.6:
            x, y = rng.randrange(540), rng.randrange(960)
            lines += ["pointer down %d %d" % (x, y), "pointer up %d %d" % (x, y)]
        elif r < 0.8:
            lines.append("key press " + rng.choice(["Escape", "Return", "Space", "Left", "Right", "Up", "Down"]))
        else:
            lines.append("wait %.2f" % rng.uniform(0.1, 1.5))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def sanitizer_chain(binary, work, chain, runs, frames, seed):
    rng = random.Random(seed * 1000 + chain)
    home = os.path.join(work, "chain%d" % chain)
    data = os.path.join(home, "game")
    env = environment(home)
    kinds = ["autoplay " + loc for loc in locations()] + ["menus"]
    results, faults = [], []
    for run in range(runs):
        kind = kinds[run % len(kinds)]
        report = os.path.join(home, "report.json")
        args = [binary, "--headless", "--seed", str(rng.randrange(1 << 31)), "--data-dir", data, "--report", report]
        if kind == "menus":
            script = os.path.join(home, "menus.scn")
            menu_script(script, rng, 60)
            args += ["--script", script]
        else:
            args += ["--autoplay", "--scene", kind.split(" ", 1)[1], "--frames", str(frames)]
        game = Game(args, env)
        status, rss = game.finish(timeout=900)
        out = game.text()
        where = "chain %d run %d (%s)" % (chain, run, kind)
        if status != 0 or SANITIZER.search(out) or GAME_ERROR.search(out):
            faults.append("%s: exit %d:\n%s" % (where, status, out[-4000:]))
            break
        with open(report, encoding="utf-8") as f:
            objects = json.load(f)["objects"]
        results.append((kind, objects["now"], objects["peak"], rss))
        if (run + 1) % 10 == 0:
            print("  chain %d: %d of %d runs" % (chain, run + 1, runs), flush=True)
    return results, faults


def sanitizer_runs(a):
    work = work_folder(a, "zelvorin-soak-")
    per_chain = [a.runs // a.chains + (1 if c < a.runs % a.chains else 0) for c in range(a.chains)]
    print("sanitizer runs: %d in %d chains, locations %s, %d frames each" %
          (a.runs, a.chains, ", ".join(locations()), a.frames), flush=True)
    with ThreadPoolExecutor(a.chains) as pool:
        chains = list(pool.map(lambda c: sanitizer_chain(a.zelvorin, work, c, per_chain[c], a.frames, a.seed),
                               range(a.chains)))
    faults = [f for _, fs in chains for f in fs]
    done = sum(len(r) for r, _ in chains)
    # Flat: the last run of a kind against the first, chain by chain (each chain restarts on its own folder).
    for c, (results, _) in enumerate(chains):
        for kind in sorted({r[0] for r in results}):
            rows = [r for r in results if r[0] == kind]
            first, last = rows[0], rows[-1]
            print("chain %d %-18s runs %2d  objects at exit %d -> %d  peak objects %d -> %d  peak RSS %d -> %d MiB" %
                  (c, kind, len(rows), first[1], last[1], first[2], last[2], first[3] // 1024, last[3] // 1024))
            if last[3] > first[3] * 1.25 + 32 * 1024:
                faults.append("chain %d %s: peak RSS grew from %d to %d KiB" % (c, kind, first[3], last[3]))
            if kind != "menus" and last[2] > first[2] * 1.5 + 100:
                faults.append("chain %d %s: peak objects grew from %d to %d" % (c, kind, first[2], last[2]))
    print("sanitizer runs: %d played, %d faults" % (done, len(faults)))
    for f in faults:
        print("FAULT " + f)
    return 1 if faults or done < a.runs else 0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="what", required=True)
    k = sub.add_parser("kill", help="SIGKILL trials on the store")
    k.add_argument("--trials", type=int, default=2000)
    k.add_argument("--runs-per-trial", type=int, default=3, help="runs the trial's script plays")
    r = sub.add_parser("runs", help="sanitizer runs with restarts")
    r.add_argument("--runs", type=int, default=100)
    r.add_argument("--frames", type=int, default=2400, help="frames of each autoplay run")
    for s in (k, r):
        s.add_argument("--zelvorin", required=True, help="the game's executable")
        s.add_argument("--chains", type=int, default=4, help="data folders played side by side")
        s.add_argument("--seed", type=int, default=1)
        s.add_argument("--work", help="a folder for the data folders (default: a new temporary one)")
    a = p.parse_args()
    return kill_trials(a) if a.what == "kill" else sanitizer_runs(a)


if __name__ == "__main__":
    sys.exit(main())
