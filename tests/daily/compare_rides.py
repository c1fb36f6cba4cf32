"""same_road.cmake's check: the two daily rides have the same run figures, and
the two ordinary rides (the control) do not.

  compare_rides.py DATA_DIR
"""
import json
import os
import sys

FIGURES = ["distance", "coins", "crashed", "crashRunFrame", "trafficSpawned", "coinsTaken", "closeCallsPaid",
           "magnetsTaken"]


def figures(data, name):
    with open(os.path.join(data, name, "report.json")) as f:
        ride = json.load(f)["ride"]
    return {k: ride.get(k) for k in FIGURES}


def main(data):
    a, b = figures(data, "dailyA"), figures(data, "dailyB")
    ca, cb = figures(data, "cardA"), figures(data, "cardB")
    print("daily, seed 3:   ", a)
    print("daily, seed 4000:", b)
    print("card, seed 3:    ", ca)
    print("card, seed 4000: ", cb)
    ok = True
    if a != b:
        print("the daily rides differ: " + ", ".join(k for k in FIGURES if a[k] != b[k]))
        ok = False
    if not a["crashed"] or a["trafficSpawned"] in (None, 0):
        print("the daily ride did not ride: no traffic or no crash")
        ok = False
    if ca == cb:
        print("the control rides are the same: the seed changes nothing, so the check proves nothing")
        ok = False
    return 0 if ok else 1


sys.exit(main(sys.argv[1]))
