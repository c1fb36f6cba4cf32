"""Checks a replay against its recording: the same run figures, a crash, a
magnet taken, every recorded frame played, and the saved keys untouched.

  compare_replay.py dump PREFS.sqlite OUT.json
  compare_replay.py check DATA_DIR
"""
import json
import os
import sqlite3
import sys


def dump(db, out):
    con = sqlite3.connect(db)
    tables = [r[0] for r in con.execute("select name from sqlite_master where type='table'")]
    rows = {}
    for t in tables:
        rows[t] = sorted(repr(r) for r in con.execute('select * from "%s"' % t))
    con.close()
    with open(out, "w") as f:
        json.dump(rows, f, indent=1, sort_keys=True)


# Figures that must match; crashFrame counts from the game's start, which a
# replay does not share (crashRunFrame counts from the run's).
FIGURES = ["distance", "coins", "crashed", "crashTime", "crashRunFrame", "trafficSpawned", "coinsTaken",
           "closeCallsPaid", "magnetsTaken"]


def check(data):
    rec = json.load(open(os.path.join(data, "recorded.json")))["ride"]
    rep = json.load(open(os.path.join(data, "replayed.json")))["ride"]
    faults = []
    for k in FIGURES:
        if rec.get(k) != rep.get(k):
            faults.append("%s: recorded %r, replayed %r" % (k, rec.get(k), rep.get(k)))
    if not rec.get("crashed"):
        faults.append("the recorded run never crashed")
    if rec.get("magnetsTaken", 0) < 1:
        faults.append("the recorded run took no magnet")
    r = rep.get("replay", {})
    if not r or r.get("framesPlayed") != r.get("frames"):
        faults.append("not every recorded frame was played: %r" % r)
    dump(os.path.join(data, "prefs.sqlite"), os.path.join(data, "prefs-after.json"))
    before = json.load(open(os.path.join(data, "prefs-before.json")))
    after = json.load(open(os.path.join(data, "prefs-after.json")))
    if before != after:
        faults.append("the replay changed the saved keys")
    print("recorded %s\nreplayed %s" % (json.dumps(rec, sort_keys=True), json.dumps(rep, sort_keys=True)))
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    if sys.argv[1] == "dump":
        dump(sys.argv[2], sys.argv[3])
        sys.exit(0)
    sys.exit(check(sys.argv[2]))
