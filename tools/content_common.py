"""What the content generators share: scene objects as the scene files spell
them, and writing a JSON document the way the game's content is kept."""
import json
import os


def node(name, pos=None, rot=None, scale=None, behaviours=None, children=None, tag=None, active=None,
         layer=None):
    """A scene object; absent parts are left out, positions kept to 4 places."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos:
        t["position"] = [round(v, 4) for v in pos]
    if rot:
        t["rotation"] = rot
    if scale:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if behaviours:
        o["behaviours"] = behaviours
    if children:
        o["children"] = children
    return o


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
