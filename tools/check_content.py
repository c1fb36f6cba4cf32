#!/usr/bin/env python3
"""Checks that the generated content is what the generators write: runs every
content generator into a scratch folder and compares each file it writes with
the one in content/. A generated file edited by hand, or a generator changed
without writing content/ again, fails here with the files that differ. Every
box collider in content/ (generated or not) must also use the contact groups
named in content_common.py: one group, and a mask of named groups (or -1, or 0).

    python3 tools/check_content.py [--content DIR]

To bring content/ up to date, run the generator the failing file names
(each writes into content/ unless given --out DIR).
"""
import argparse
import filecmp
import json
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
# Every generator of content/, each writing its own files.
sys.path.insert(0, TOOLS)
from content_common import CONTACT_GROUPS  # noqa: E402

GENERATORS = ["make_ride_content.py", "make_ui_content.py", "make_menu_content.py", "make_location_content.py",
              "make_location_scenery.py"]


def colliders(doc):
    """Every BoxCollider in a scene or template document."""
    if isinstance(doc, dict):
        if doc.get("class") == "BoxCollider":
            yield doc
        for v in doc.values():
            yield from colliders(v)
    elif isinstance(doc, list):
        for v in doc:
            yield from colliders(v)


def contact_faults(content):
    named = set(CONTACT_GROUPS.values())
    every = 0
    for g in named:
        every |= g
    faults = []
    for folder, _, files in os.walk(content):
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8") as fh:
                doc = json.load(fh)
            for c in colliders(doc):
                group, mask = c.get("contactGroup", 1), c.get("contactMask", -1)
                if group not in named or (mask not in (-1, 0) and mask & ~every):
                    rel = os.path.relpath(path, content)
                    faults.append(f"content/{rel}: a BoxCollider's contactGroup {group} / contactMask {mask} "
                                  "is not made of the groups named in tools/content_common.py")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", default=os.path.join(TOOLS, "..", "content"), help="the content folder to check")
    content = parser.parse_args().content
    faults = []
    with tempfile.TemporaryDirectory(prefix="zel-content-") as scratch:
        for gen in GENERATORS:
            out = os.path.join(scratch, gen)
            subprocess.run([sys.executable, os.path.join(TOOLS, gen), "--out", out], check=True,
                           stdout=subprocess.DEVNULL)
            for folder, _, files in os.walk(out):
                for f in sorted(files):
                    made = os.path.join(folder, f)
                    rel = os.path.relpath(made, out)
                    kept = os.path.join(content, rel)
                    if not os.path.exists(kept):
                        faults.append(f"content/{rel}: missing (written by tools/{gen})")
                    elif not filecmp.cmp(made, kept, shallow=False):
                        faults.append(f"content/{rel}: differs from what tools/{gen} writes")
    stale = len(faults)
    faults += contact_faults(content)
    for line in faults:
        print(line)
    print(f"{stale} generated file(s) out of date" if stale else "generated content is current")
    if len(faults) > stale:
        print(f"{len(faults) - stale} collider(s) with unnamed contact groups")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
