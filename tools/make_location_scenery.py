#!/usr/bin/env python3
"""Writes the scenery of the desert highway and the night city:
content/art/scenery.json (their meshes, textures and materials) and the
templates in content/templates/scenery/ (a road segment and a sky for each,
and the roadside pieces the run scatters). The road, the traffic, the coins
and the bikes are the ride's own (make_ride_content.py); a location row of
make_location_content.py names these templates.

    python3 tools/make_location_scenery.py [--out DIR]

Each segment stays at or under the seaside segment's count of renderers and
material slots, so a location costs no more to draw than the seaside.
"""
import math
import os
import random

from content_common import TRIGGER_CONTACT, content_dir, node, write_json

OUT = content_dir(__doc__)
ART = os.path.join(OUT, "art", "scenery.json")
TEMPLATES = os.path.join(OUT, "templates", "scenery")

meshes, textures, materials = {}, {}, {}
obj = node

SEG = 1000.0  # a road segment's length, as the ride's (two leapfrog each other)
ROAD_WIDTH = 16.0  # the ride's five lanes


def mat(name, color, shader="lit", texture=None, **extra):
    d = {"shader": shader, "color": color}
    if texture:
        d["texture"] = texture
    d.update(extra)
    materials[name] = d


def renderer(mesh, *mats):
    return {"class": "MeshRenderer", "mesh": mesh, "materials": list(mats)}


def write_template(name, o):
    write_json(os.path.join(TEMPLATES, name + ".json"), o)


def segment(name, children):
    # The same trigger and hand-over as the seaside segment.
    return obj(name, behaviours=[
        {"class": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [ROAD_WIDTH, 4, SEG], **TRIGGER_CONTACT},
        {"class": "RoadGenerator", "otherRoadBlock": None, "BlockDistance": 2 * SEG},
    ], children=children)


def sky(name, material, children=()):
    return obj(name, behaviours=[renderer("scenery.skyDome", material),
                                 {"class": "skyFollow", "targetTrans": None, "offset": [0, -60, 0]}],
               children=list(children) or None)


meshes["scenery.skyDome"] = {"shape": "sphere", "radius": 900, "segments": 32, "rings": 16}
meshes["scenery.roadPlane"] = {"shape": "plane", "width": ROAD_WIDTH, "depth": SEG, "segmentsZ": 10, "uvRepeatZ": 60}
meshes["scenery.verge"] = {"shape": "plane", "width": 6, "depth": SEG, "segmentsZ": 10, "uvRepeatZ": 125}
meshes["scenery.ground"] = {"shape": "plane", "width": 400, "depth": SEG, "segmentsZ": 4, "uvRepeatX": 10,
                            "uvRepeatZ": 25}
meshes["scenery.hazeBand"] = {"shape": "cylinder", "radius": 850, "height": 120, "segments": 48, "caps": False}

# --- the desert highway: warm sand, rocks, cacti, far mesas under a pale hot sky ------------
textures["desert.asphalt"] = {"kind": "road", "width": 256, "height": 256, "base": [0.36, 0.33, 0.3, 1], "lanes": 5,
                              "mark": [0.97, 0.94, 0.86, 1], "edge": [0.98, 0.78, 0.25, 1], "dash": 0.5,
                              "markWidth": 0.01, "shoulder": 0.03, "grain": 0.06, "seed": 17}
textures["desert.sand"] = {"kind": "noise", "width": 128, "height": 128, "base": [0.9, 0.7, 0.45, 1],
                           "variation": 0.08, "scale": 12, "octaves": 3, "seed": 21}
textures["desert.gravel"] = {"kind": "noise", "width": 64, "height": 64, "base": [0.78, 0.6, 0.42, 1],
                             "variation": 0.14, "scale": 24, "octaves": 2, "seed": 23}
# Pale hot sky: bleached blue overhead, a warm haze at the horizon.
textures["desert.sky"] = {"kind": "gradient", "width": 4, "height": 256,
                          "colors": [[0.55, 0.72, 0.9, 1], [0.76, 0.85, 0.93, 1], [0.96, 0.9, 0.78, 1],
                                     [0.99, 0.8, 0.58, 1]]}
textures["desert.haze"] = {"kind": "noise", "width": 256, "height": 32, "base": [1.0, 0.86, 0.66, 0.3], "edgeFade": 0.4,
                           "variation": 0.3, "scale": 5, "octaves": 3, "seed": 29}
mat("desert.asphalt", [1, 1, 1, 1], texture="desert.asphalt")
mat("desert.sand", [1, 1, 1, 1], texture="desert.sand")
mat("desert.gravel", [1, 1, 1, 1], texture="desert.gravel")
mat("desert.sky", [1, 1, 1, 1], texture="desert.sky", shader="unlit", doubleSided=True, renderQueue=1)  # after the opaque scene
mat("desert.haze", [1, 1, 1, 1], texture="desert.haze", shader="transparent", doubleSided=True)
mat("desert.dune", [0.93, 0.72, 0.44, 1])
mat("desert.rock", [0.66, 0.42, 0.28, 1])
mat("desert.mesa", [0.78, 0.45, 0.28, 1])
mat("desert.mesaTop", [0.86, 0.58, 0.36, 1])
mat("desert.cactus", [0.32, 0.55, 0.3, 1])

meshes["desert.dune"] = {"shape": "sphere", "radius": 1.0, "segments": 10, "rings": 6}
meshes["desert.rock"] = {"shape": "sphere", "radius": 1.0, "segments": 6, "rings": 4, "scale": [1.4, 0.9, 1.1]}
meshes["desert.mesa"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 1.0, "height": 1.0, "segments": 9, "position": [0, 0.5, 0], "slot": 0},
    {"shape": "cylinder", "radius": 1.02, "height": 0.06, "segments": 9, "position": [0, 1.0, 0], "slot": 1}]}
# A saguaro: a trunk and two arms bent upwards.
meshes["desert.cactus"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.35, "height": 5.0, "segments": 8, "position": [0, 2.5, 0], "slot": 0},
    {"shape": "cylinder", "radius": 0.25, "height": 1.2, "segments": 6, "position": [0.7, 2.2, 0], "rotation": [0, 0, 90], "slot": 0},
    {"shape": "cylinder", "radius": 0.25, "height": 1.8, "segments": 6, "position": [1.2, 3.0, 0], "slot": 0},
    {"shape": "cylinder", "radius": 0.22, "height": 1.0, "segments": 6, "position": [-0.6, 3.0, 0], "rotation": [0, 0, 90], "slot": 0},
    {"shape": "cylinder", "radius": 0.22, "height": 1.4, "segments": 6, "position": [-1.0, 3.6, 0], "slot": 0}]}


def desert_children():
    rnd = random.Random(43)  # the same desert every time
    kids = [
        obj("Asphalt", behaviours=[renderer("scenery.roadPlane", "desert.asphalt")]),
        obj("VergeLeft", pos=[-11, 0.02, 0], behaviours=[renderer("scenery.verge", "desert.gravel")]),
        obj("VergeRight", pos=[11, 0.02, 0], behaviours=[renderer("scenery.verge", "desert.gravel")]),
        obj("SandLeft", pos=[-214, -0.05, 0], behaviours=[renderer("scenery.ground", "desert.sand")]),
        obj("SandRight", pos=[214, -0.05, 0], behaviours=[renderer("scenery.ground", "desert.sand")]),
    ]
    for k in range(24):
        # Low dunes swelling out of the sand on both sides.
        side = -1 if k % 2 else 1
        kids.append(obj(f"Dune{k}", pos=[side * rnd.uniform(30, 90), -1.5, -SEG / 2 + 20 + k * 40 + rnd.uniform(0, 20)],
                        scale=[rnd.uniform(14, 26), rnd.uniform(3, 6), rnd.uniform(20, 34)],
                        behaviours=[renderer("desert.dune", "desert.dune")]))
    for k in range(8):
        # Distant mesas, flat-topped, far out on both sides.
        side = -1 if k % 2 else 1
        r, h = rnd.uniform(25, 45), rnd.uniform(30, 60)
        kids.append(obj(f"Mesa{k}", pos=[side * rnd.uniform(220, 320), 0, -SEG / 2 + 60 + k * 120],
                        scale=[r, h, r * rnd.uniform(0.7, 1.3)],
                        behaviours=[renderer("desert.mesa", "desert.mesa", "desert.mesaTop")]))
    for r in range(30):
        # Rocks along both verges get a random heading once.
        side = -1 if r % 2 else 1
        kids.append(obj(f"Rock{r}", pos=[side * (15 + rnd.uniform(0, 6)), -0.3, -SEG / 2 + 15 + r * 32 + rnd.uniform(0, 14)],
                        scale=[rnd.uniform(0.5, 1.6)] * 3,
                        behaviours=[renderer("desert.rock", "desert.rock"), {"class": "rockRotate"}]))
    for c in range(32):
        side = -1 if c % 2 else 1
        s = rnd.uniform(0.7, 1.3)
        kids.append(obj(f"Cactus{c}", pos=[side * (19 + rnd.uniform(0, 12)), 0, -SEG / 2 + 12 + c * 30 + rnd.uniform(-5, 5)],
                        rot=[0, rnd.uniform(0, 360), 0], scale=[s, s, s],
                        behaviours=[renderer("desert.cactus", "desert.cactus")]))
    return kids


write_template("DesertSegment", segment("DesertSegment", desert_children()))
write_template("DesertSky", sky("DesertSky", "desert.sky", [
    # Heat haze shimmering low over the horizon.
    obj("Haze", pos=[0, 60, 0], behaviours=[renderer("scenery.hazeBand", "desert.haze"),
                                            {"class": "uvscro", "materialIndex": 0, "uvAnimationRate": [0.01, 0],
                                             "uvAnimationRate2": [0.004, 0], "textureName": "_MainTex",
                                             "textureName2": "_DetailTex"}])]))
# Roadside cacti for generateSideTress (the last is the spare entry).
for name, s in (("CactusTall", 1.5), ("CactusShort", 1.0), ("CactusSpare", 1.0)):
    write_template(name, obj(name, scale=[s, s, s], behaviours=[renderer("desert.cactus", "desert.cactus"),
                                                               {"class": "Destroyer"}]))

# --- the night city: dark blue, lit windows, street lights, neon ------------------------------
textures["night.asphalt"] = {"kind": "road", "width": 256, "height": 256, "base": [0.1, 0.11, 0.15, 1], "lanes": 5,
                             "mark": [0.85, 0.85, 0.8, 1], "edge": [0.95, 0.75, 0.2, 1], "dash": 0.5,
                             "markWidth": 0.01, "shoulder": 0.03, "grain": 0.05, "seed": 31}
textures["night.pavement"] = {"kind": "checker", "width": 64, "height": 64,
                              "colors": [[0.2, 0.2, 0.27, 1], [0.16, 0.16, 0.22, 1]], "cells": [2, 8]}
textures["night.sky"] = {"kind": "gradient", "width": 4, "height": 256,
                         "colors": [[0.02, 0.02, 0.08, 1], [0.05, 0.05, 0.18, 1], [0.16, 0.08, 0.3, 1],
                                    [0.32, 0.16, 0.38, 1]]}
TOWERS = {"Blue": ([0.07, 0.08, 0.16, 1], [1.0, 0.86, 0.5, 1]), "Violet": ([0.12, 0.07, 0.18, 1], [0.95, 0.92, 0.7, 1]),
          "Grey": ([0.11, 0.12, 0.14, 1], [0.7, 0.85, 1.0, 1])}
for tname, (wall, lit) in TOWERS.items():
    # Unlit: the facades glow on their own, lit windows bright on a dark wall.
    textures[f"night.tower{tname}"] = {"kind": "windows", "width": 64, "height": 128, "wall": wall, "window": lit,
                                       "dark": [0.04, 0.05, 0.09, 1], "rows": 12, "columns": 5, "lit": 0.45,
                                       "margin": 0.3, "seed": 3 + len(tname)}
    mat(f"night.tower{tname}", [1, 1, 1, 1], texture=f"night.tower{tname}", shader="unlit")
# Lit, unlike the other nights' surfaces, so the bike's headlight shows on it; the colour brings the
# moonlit road back to about its old brightness away from the beam.
mat("night.asphalt", [2.6, 2.6, 1.9, 1], texture="night.asphalt")
mat("night.pavement", [1, 1, 1, 1], texture="night.pavement", shader="unlit")
mat("night.sky", [1, 1, 1, 1], texture="night.sky", shader="unlit", doubleSided=True, renderQueue=1)  # after the opaque scene
mat("night.roof", [0.05, 0.05, 0.08, 1], shader="unlit")
mat("night.pole", [0.25, 0.26, 0.3, 1])
mat("night.lamp", [1.0, 0.88, 0.55, 1], shader="unlit")
NEONS = {"Pink": [1.0, 0.2, 0.7, 1], "Cyan": [0.2, 0.95, 1.0, 1]}
for nname, col in NEONS.items():
    mat(f"night.neon{nname}", col, shader="unlit")

meshes["night.tower"] = {"shape": "compound", "parts": [
    {"shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "slot": 0},
    {"shape": "box", "size": [1.02, 0.02, 1.02], "position": [0, 1.0, 0], "slot": 1}]}
# A street light: pole, arm over the road and the lamp head (lamp in slot 1).
meshes["night.streetLight"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.12, "height": 8.0, "segments": 6, "position": [0, 4.0, 0], "slot": 0},
    {"shape": "box", "size": [2.4, 0.12, 0.12], "position": [1.2, 7.95, 0], "slot": 0},
    {"shape": "box", "size": [0.9, 0.18, 0.5], "position": [2.3, 7.82, 0], "slot": 1}]}
meshes["night.neonBar"] = {"shape": "box", "size": [0.3, 0.5, 1.0]}


def night_children():
    rnd = random.Random(44)  # the same city every time
    kids = [
        obj("Asphalt", behaviours=[renderer("scenery.roadPlane", "night.asphalt")]),
        obj("PavementLeft", pos=[-11, 0.02, 0], behaviours=[renderer("scenery.verge", "night.pavement")]),
        obj("PavementRight", pos=[11, 0.02, 0], behaviours=[renderer("scenery.verge", "night.pavement")]),
    ]
    k = 0
    for side in (-1, 1):
        z = -SEG / 2 + 5
        while z < SEG / 2 - 20:
            tname = rnd.choice(list(TOWERS))
            w, d, h = rnd.uniform(10, 16), rnd.uniform(14, 24), rnd.choice([18, 24, 30, 40, 55])
            kids.append(obj(f"Tower{k}", pos=[side * (24 + w / 2 + rnd.uniform(0, 6)), 0, z + d / 2], scale=[w, h, d],
                            behaviours=[renderer("night.tower", f"night.tower{tname}", "night.roof")]))
            if k % 3 == 0:
                # A neon strip along a shop front, facing the road.
                nname = list(NEONS)[k % 2]
                kids.append(obj(f"Neon{k}", pos=[side * 23.6, 4.5, z + d / 2], scale=[1, 1, d * 0.7],
                                behaviours=[renderer("night.neonBar", f"night.neon{nname}")]))
            z += d + rnd.uniform(2, 6)
            k += 1
    for s in range(32):
        # Street lights every 60 m on each side, staggered, their arms over the road.
        side = -1 if s % 2 else 1
        kids.append(obj(f"StreetLight{s}", pos=[side * 9.2, 0, -SEG / 2 + 15 + s * 30.5],
                        rot=[0, 0 if side < 0 else 180, 0],
                        behaviours=[renderer("night.streetLight", "night.pole", "night.lamp")]))
    return kids


write_template("NightSegment", segment("NightSegment", night_children()))
write_template("NightSky", sky("NightSky", "night.sky"))
# Far towers for generateSideTress (the last is the spare entry).
for name, (tname, h) in (("TowerTall", ("Blue", 70)), ("TowerShort", ("Violet", 40)), ("TowerSpare", ("Grey", 30))):
    write_template(name, obj(name, scale=[14, h, 14], behaviours=[
        renderer("night.tower", f"night.tower{tname}", "night.roof"), {"class": "Destroyer"}]))

write_json(ART, {"meshes": meshes, "textures": textures, "materials": materials})
print("wrote", ART, "and", len(os.listdir(TEMPLATES)), "templates")
