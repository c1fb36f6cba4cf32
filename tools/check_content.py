#!/usr/bin/env python3
"""Checks that the generated content is what the generators write: runs every
content generator into a scratch folder and compares each file it writes with
the one in content/. A generated file edited by hand, or a generator changed
without writing content/ again, fails here with the files that differ.

    python3 tools/check_content.py [--content DIR]

To bring content/ up to date, run the generator the failing file names
(each writes into content/ unless given --out DIR).
"""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
# Every generator of content/, each writing its own files.
GENERATORS = ["make_ride_content.py", "make_ui_content.py", "make_menu_content.py", "make_location_content.py",
              "make_location_scenery.py"]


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
    for line in faults:
        print(line)
    print(f"{len(faults)} generated file(s) out of date" if faults else "generated content is current")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
