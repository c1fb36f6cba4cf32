#!/usr/bin/env python3
"""Writes the ride's content: content/art/ride.json (meshes, textures and
materials of bikes, traffic, pickups, road and SeaCity scenery) and the
templates in content/templates/ride/. Run it again after changing a number
here; the output is plain JSON and is what the game reads.

    python3 tools/make_ride_content.py [--out DIR]
"""
import math
import os
import random

from content_common import RIDER_CONTACT, TRAFFIC_CONTACT, TRIGGER_CONTACT, UI_LAYER, content_dir, node, write_json

OUT = content_dir(__doc__)
ART = os.path.join(OUT, "art", "ride.json")
TEMPLATES = os.path.join(OUT, "templates", "ride")

meshes, textures, materials = {}, {}, {}


def mat(name, color, shader="lit", texture=None, **extra):
    d = {"shader": shader, "color": color}
    if texture:
        d["texture"] = texture
    d.update(extra)
    materials[name] = d


def renderer(mesh, *mats):
    return {"class": "MeshRenderer", "mesh": mesh, "materials": list(mats)}


obj = node


def write_template(name, o):
    write_json(os.path.join(TEMPLATES, name + ".json"), o)


# --- shared materials ------------------------------------------------------------
mat("ride.chrome", [0.82, 0.84, 0.88, 1])
mat("ride.tyre", [0.09, 0.09, 0.1, 1])
mat("ride.glass", [0.1, 0.13, 0.18, 1])
# Tail lights glow a deep red while driving and light up bright when the vehicle stands.
mat("ride.taillight", [0.72, 0.06, 0.05, 1], shader="unlit")
mat("ride.brakelight", [1.0, 0.3, 0.22, 1], shader="unlit")
mat("ride.headlight", [1.0, 0.97, 0.8, 1], shader="unlit")
mat("ride.seat", [0.12, 0.1, 0.1, 1])
mat("ride.spark", [1.0, 0.78, 0.3, 1], shader="unlit")  # crash sparks (RideFeel)
mat("ride.flame", [0.75, 0.88, 1.0, 0.8], shader="transparent", doubleSided=True)
mat("ride.ghost", [0.55, 0.85, 1.0, 0.35], shader="transparent", doubleSided=True)

# --- wheels ------------------------------------------------------------------------
def wheel_mesh(name, radius, width):
    meshes[name] = {"shape": "compound", "parts": [
        {"shape": "cylinder", "radius": radius, "height": width, "segments": 18, "rotation": [0, 0, 90], "slot": 0},
        {"shape": "cylinder", "radius": radius * 0.45, "height": width * 1.2, "segments": 12, "rotation": [0, 0, 90], "slot": 1},
        # A spoke so the spin shows.
        {"shape": "box", "size": [width * 1.25, radius * 1.7, radius * 0.18], "slot": 1},
    ]}


def bike_wheel_mesh(name, radius, width, spokes=6):
    """A round tyre (a torus), a chrome rim, a hub and spokes across it: the spin shows."""
    tube = min(width / 2, radius * 0.3)
    rim = radius - 2 * tube
    parts = [
        {"shape": "torus", "radius": radius - tube, "tube": tube, "segments": 24, "rings": 10, "rotation": [0, 0, 90], "slot": 0},
        {"shape": "torus", "radius": rim, "tube": 0.022, "segments": 24, "rings": 6, "rotation": [0, 0, 90], "slot": 1},
        {"shape": "cylinder", "radius": 0.07, "height": width * 1.1, "segments": 12, "rotation": [0, 0, 90], "slot": 1},
    ]
    for k in range(spokes):
        parts.append({"shape": "box", "size": [0.025, 2 * rim, 0.025], "rotation": [180 * k / spokes, 0, 0], "slot": 1})
    meshes[name] = {"shape": "compound", "parts": parts}


bike_wheel_mesh("ride.bikeWheel", 0.36, 0.16)
bike_wheel_mesh("ride.bikeWheelWide", 0.38, 0.24, spokes=5)
wheel_mesh("ride.carWheel", 0.42, 0.3)
wheel_mesh("ride.busWheel", 0.55, 0.38)

# --- the rider ------------------------------------------------------------------------
# Rounded all over: a capsule torso leaning over the tank, a helmet with its
# visor and chin bar, capsule arms reaching forward to the bars with gloved
# hands, capsule legs and boots. A capsule stands along y, so the arms are
# turned 90 degrees further forward than the legs.
meshes["ride.rider"] = {"shape": "compound", "parts": [
    {"shape": "capsule", "radius": 0.21, "height": 0.68, "segments": 16, "rings": 8, "position": [0, 0.36, -0.05],
     "rotation": [22, 0, 0], "scale": [1.1, 1, 0.78], "slot": 0},
    {"shape": "capsule", "radius": 0.07, "height": 0.2, "segments": 10, "rings": 4, "position": [0, 0.66, 0.04], "slot": 3},  # neck
    {"shape": "sphere", "radius": 0.18, "segments": 18, "rings": 12, "position": [0, 0.82, 0.09], "slot": 1},  # helmet
    {"shape": "sphere", "radius": 0.12, "segments": 14, "rings": 8, "position": [0, 0.74, 0.2], "scale": [1.1, 0.6, 0.8],
     "slot": 1},  # chin bar
    {"shape": "sphere", "radius": 0.14, "segments": 14, "rings": 8, "position": [0, 0.85, 0.19], "scale": [1.05, 0.5, 0.62],
     "slot": 2},  # visor
    {"shape": "capsule", "radius": 0.065, "height": 0.58, "segments": 10, "rings": 6, "position": [-0.24, 0.42, 0.25],
     "rotation": [115, 0, 0], "slot": 0},
    {"shape": "capsule", "radius": 0.065, "height": 0.58, "segments": 10, "rings": 6, "position": [0.24, 0.42, 0.25],
     "rotation": [115, 0, 0], "slot": 0},
    {"shape": "sphere", "radius": 0.075, "segments": 10, "rings": 6, "position": [-0.25, 0.3, 0.52], "slot": 3},  # gloves
    {"shape": "sphere", "radius": 0.075, "segments": 10, "rings": 6, "position": [0.25, 0.3, 0.52], "slot": 3},
    {"shape": "capsule", "radius": 0.09, "height": 0.56, "segments": 10, "rings": 6, "position": [-0.18, -0.12, 0.12],
     "rotation": [-35, 0, 0], "slot": 3},
    {"shape": "capsule", "radius": 0.09, "height": 0.56, "segments": 10, "rings": 6, "position": [0.18, -0.12, 0.12],
     "rotation": [-35, 0, 0], "slot": 3},
    {"shape": "roundedBox", "size": [0.13, 0.12, 0.26], "radius": 0.05, "position": [-0.2, -0.36, 0.0], "slot": 2},  # boots
    {"shape": "roundedBox", "size": [0.13, 0.12, 0.26], "radius": 0.05, "position": [0.2, -0.36, 0.0], "slot": 2},
]}
mat("ride.riderSuit", [0.16, 0.18, 0.24, 1])
mat("ride.riderVisor", [0.05, 0.05, 0.07, 1])
mat("ride.riderLegs", [0.2, 0.22, 0.3, 1])

# --- bikes -----------------------------------------------------------------------------
# Five bikes that differ at a glance: the free one plain and sturdy (a naked
# bike, dull green, fat tyres, round lamp, no fairing), then ever sleeker and
# brighter, the last long, low and bright (full fairing, long tail, yellow and
# magenta). speed/turn are the base forward speed and the lateral speed at full
# steering; the fastest stays slow enough under nitro for a touched coin
# (2 x 1.8 units a frame) to catch it at 30 frames a second. length also sizes
# the collider; the other shape numbers are looks only.
BIKES = [
    dict(name="Bike0", paint=[0.25, 0.42, 0.28, 1], trim=[0.85, 0.8, 0.65, 1], speed=40, turn=9.0, wheel=900,
         length=1.45, height=1.0, fairing=0.0, wide=True, tail=0.0, bars=0.35, stripe=False),
    dict(name="Bike1", paint=[0.86, 0.12, 0.14, 1], trim=[0.95, 0.95, 0.95, 1], speed=42, turn=10.0, wheel=950,
         length=1.5, height=0.95, fairing=0.35, wide=False, tail=0.15, bars=0.2, stripe=True),
    dict(name="Bike2", paint=[0.12, 0.36, 0.86, 1], trim=[0.98, 0.85, 0.1, 1], speed=44, turn=11.0, wheel=1000,
         length=1.55, height=0.92, fairing=0.5, wide=False, tail=0.3, bars=0.1, stripe=True),
    dict(name="Bike3", paint=[0.98, 0.48, 0.05, 1], trim=[0.08, 0.08, 0.09, 1], speed=46, turn=12.0, wheel=1050,
         length=1.6, height=0.88, fairing=0.6, wide=True, tail=0.35, bars=0.05, stripe=True),
    dict(name="Bike4", paint=[1.0, 0.86, 0.05, 1], trim=[0.9, 0.1, 0.6, 1], speed=48, turn=13.0, wheel=1100,
         length=1.85, height=0.78, fairing=0.75, wide=False, tail=0.6, bars=0.0, stripe=True),
]
BIKE_START_Z = -1104.015  # a run starts at 0 m


def bike_art(b):
    """The meshes and materials of one bike, shared by the run's bike and the garage's model."""
    n = b["name"]
    L, H, F, T = b["length"], b["height"], b["fairing"], b["tail"]
    mat(f"ride.{n}.paint", b["paint"])
    mat(f"ride.{n}.trim", b["trim"])
    mat(f"ride.{n}.seat", [0.1, 0.09, 0.09, 1])
    mat(f"ride.{n}.suit", [c * 0.35 for c in b["paint"][:3]] + [1])
    mat(f"ride.{n}.helmet", b["trim"])
    front = [
        {"shape": "sphere", "radius": 0.5, "segments": 18, "rings": 10, "position": [0, H, 0.1], "scale": [0.38, 0.32, 0.76],
         "slot": 0},  # tank
        {"shape": "capsule", "radius": 0.05, "height": 0.8, "segments": 10, "rings": 4, "position": [-0.1, H - 0.3, L / 2 - 0.05],
         "rotation": [-20, 0, 0], "slot": 1},  # fork legs
        {"shape": "capsule", "radius": 0.05, "height": 0.8, "segments": 10, "rings": 4, "position": [0.1, H - 0.3, L / 2 - 0.05],
         "rotation": [-20, 0, 0], "slot": 1},
        {"shape": "capsule", "radius": 0.03, "height": 0.72, "segments": 8, "rings": 4, "position": [0, H + 0.25 + b["bars"], L / 2 - 0.2],
         "rotation": [0, 0, 90], "slot": 1},  # bars
        {"shape": "roundedBox", "size": [0.26, 0.3, 0.8], "radius": 0.08, "position": [0, H - 0.35, 0.0], "slot": 2},  # engine block
        {"shape": "sphere", "radius": 0.1, "segments": 10, "rings": 6, "position": [0, H + 0.05, L / 2 + 0.08], "slot": 3},
        {"shape": "box", "size": [0.3, 0.04, 0.3], "position": [0, H * 0.55, L / 2 + 0.05], "slot": 0},  # mudguard
    ]
    if b["bars"] > 0:
        # Risers up to high bars, and a big round lamp: an upright, naked bike.
        front.append({"shape": "box", "size": [0.06, b["bars"] + 0.1, 0.06], "position": [0, H + 0.2 + b["bars"] / 2, L / 2 - 0.2], "slot": 1})
        front.append({"shape": "cylinder", "radius": 0.17, "height": 0.12, "segments": 14, "position": [0, H + 0.1, L / 2 + 0.02],
                      "rotation": [90, 0, 0], "slot": 1})
    if F > 0:
        # The fairing's nose: a flattened half-egg round the lamp, fuller on the sportier bikes.
        front.append({"shape": "sphere", "radius": 0.5, "segments": 20, "rings": 12, "position": [0, H + 0.05, L / 2 - 0.1],
                      "rotation": [-25, 0, 0], "scale": [0.54, 0.45 * F + 0.24, 0.62], "slot": 0})
        front.append({"shape": "sphere", "radius": 0.5, "segments": 16, "rings": 8, "position": [0, H + 0.32, L / 2 - 0.22],
                      "rotation": [-40, 0, 0], "scale": [0.36, 0.24, 0.06], "slot": 4})  # windscreen
        # Side panels down over the engine: the fuller the fairing, the deeper they reach.
        front.append({"shape": "roundedBox", "size": [0.44, 0.5 * F + 0.05, 0.5 + 0.6 * F], "radius": 0.16,
                      "position": [0, H - 0.2 - 0.12 * F, 0.25], "slot": 0})
    if b["stripe"]:
        front.append({"shape": "sphere", "radius": 0.5, "segments": 18, "rings": 10, "position": [0, H + 0.005, 0.1],
                      "scale": [0.1, 0.33, 0.77], "slot": 5})  # tank stripe, over the tank's crown
    else:
        front.append({"shape": "cylinder", "radius": 0.05, "height": 0.5, "segments": 8, "position": [0, H - 0.35, 0.5],
                      "rotation": [0, 0, 90], "slot": 1})  # crash bar
    meshes[f"ride.{n}.front"] = {"shape": "compound", "parts": front}
    tail = [
        {"shape": "roundedBox", "size": [0.32, 0.12, 0.62], "radius": 0.05, "position": [0, H + 0.02, -0.15], "slot": 2},  # seat
        {"shape": "roundedBox", "size": [0.3, 0.22, 0.5 + T], "radius": 0.1, "position": [0, H + 0.02 + 0.1 * T, -0.6 - T / 2],
         "rotation": [12, 0, 0], "slot": 0},
        {"shape": "capsule", "radius": 0.07, "height": 0.85, "segments": 12, "rings": 6, "position": [0.2, H * 0.45, -0.55], "rotation": [80, 0, 0], "slot": 1},  # exhaust
        {"shape": "box", "size": [0.18, 0.06, 0.04], "position": [0, H + 0.05 + 0.1 * T, -0.86 - T], "slot": 3},
    ]
    if T > 0:
        tail.append({"shape": "box", "size": [0.31, 0.05, 0.3 + T], "position": [0, H + 0.1 + 0.1 * T, -0.6 - T / 2],
                     "rotation": [12, 0, 0], "slot": 4})  # tail stripe
    meshes[f"ride.{n}.tail"] = {"shape": "compound", "parts": tail}


def bike_body(b, layer=None, rear_extra=()):
    """The bike's visible parts: frame, wheels and tail (rear_extra rides with the tail)."""
    n = b["name"]
    paint, trim, seat = f"ride.{n}.paint", f"ride.{n}.trim", f"ride.{n}.seat"
    wheel = "ride.bikeWheelWide" if b["wide"] else "ride.bikeWheel"
    r = 0.38 if b["wide"] else 0.36
    L = b["length"]
    return [
        obj("Frame", layer=layer, behaviours=[renderer(f"ride.{n}.front", paint, "ride.chrome", seat, "ride.headlight",
                                                        "ride.glass", trim)]),
        obj("FrontWheel", pos=[0, r, L / 2], layer=layer, behaviours=[renderer(wheel, "ride.tyre", "ride.chrome")]),
        obj("RearPart", layer=layer, children=[
            obj("Tail", layer=layer, behaviours=[renderer(f"ride.{n}.tail", paint, "ride.chrome", seat, "ride.taillight",
                                                          trim)]),
            obj("RearWheel", pos=[0, r, -L / 2], layer=layer, behaviours=[renderer(wheel, "ride.tyre", "ride.chrome")]),
        ] + list(rear_extra)),
    ]


def bike_template(b):
    n = b["name"]
    L, H = b["length"], b["height"]
    # The nitro flame: shown by the bike while nitro burns (active here so the bike finds it).
    flame = obj("Effect", pos=[0.2, H * 0.42, -0.98], behaviours=[renderer("ride.flameCone", "ride.flame")])
    return obj(n, pos=[0, 0, BIKE_START_Z], tag="Player", behaviours=[
        {"class": "RigidBody", "isKinematic": True, "useGravity": False},
        {"class": "BoxCollider", "center": [0, 0.8, 0], "size": [0.8, 1.6, L + 0.7], **RIDER_CONTACT},
        {"class": "playerBIKEControl", "turnSpeed": b["turn"], "carSpeed": b["speed"], "limits": [-7.5, 7.5],
         "wheelObjs": ["./Model/FrontWheel", "./Model/RearPart/RearWheel"], "wheelSpeed": b["wheel"],
         "magnetPowerTime": 3, "particleParent": None, "backAnchor": "./Model/RearPart"},
    ], children=[
        obj("Model", behaviours=[{"class": "Animator", "controller": "ride.bike"},
                                 {"class": "BikeAnimControll", "spotLight": "./Headlight"}],
            children=bike_body(b, rear_extra=[flame]) + [
            # Lit in the night city only; aimed down at the road ahead, where a level beam would only graze it.
            obj("Headlight", pos=[0, H + 0.05, L / 2 + 0.2], rot=[10, 0, 0], behaviours=[
                {"class": "Light", "type": "spot", "color": [1, 0.95, 0.8, 1], "intensity": 6.0, "range": 45, "spotAngle": 60}]),
            # The rider leans with the bike model and adds a lean of its own on the steering keys.
            obj("Rider", pos=[0, H + 0.12, -0.12], behaviours=[
                renderer("ride.rider", f"ride.{n}.suit", f"ride.{n}.helmet", "ride.riderVisor", "ride.riderLegs"),
                {"class": "Animator", "controller": "ride.rider"},
                {"class": "PlayerBIKEAnim"}]),
        ]),
    ])


def ghost_template(b):
    """The ghost of the best run: the bike's shape in one see-through look, with
    no body, collider or behaviour (it never collides and never triggers)."""
    n = b["name"]
    L, H = b["length"], b["height"]
    wheel = "ride.bikeWheelWide" if b["wide"] else "ride.bikeWheel"
    r = 0.38 if b["wide"] else 0.36
    g = "ride.ghost"
    return obj("GhostBike", pos=[0, 0, BIKE_START_Z], children=[
        obj("Frame", behaviours=[renderer(f"ride.{n}.front", *[g] * 6)]),
        obj("Tail", behaviours=[renderer(f"ride.{n}.tail", *[g] * 5)]),
        obj("FrontWheel", pos=[0, r, L / 2], behaviours=[renderer(wheel, g, g)]),
        obj("RearWheel", pos=[0, r, -L / 2], behaviours=[renderer(wheel, g, g)]),
        obj("Rider", pos=[0, H + 0.12, -0.12], behaviours=[renderer("ride.rider", g, g, g, g)]),
    ])


def bike_show_template(b):
    """The garage's display model of a bike: the same parts, no rider, drawn on the menus' layer."""
    return obj("Show" + b["name"], layer=UI_LAYER, children=bike_body(b, layer=UI_LAYER))


meshes["ride.flameCone"] = {"shape": "cone", "radius": 0.13, "height": 0.8, "segments": 12, "rotation": [-90, 0, 0],
                            "position": [0, 0, -0.4]}
for b in BIKES:
    bike_art(b)
    write_template(b["name"], bike_template(b))
    write_template("Show" + b["name"], bike_show_template(b))
write_template("GhostBike", ghost_template(BIKES[0]))

# --- traffic ---------------------------------------------------------------------------
# Lanes are 3.2 apart and every vehicle's collider is 2.6 wide or more, so the
# gaps between lanes are narrower than the bike: the lanes cover the road.
def car_body(name, length, width, height, cabin_len, cabin_h, cabin_z, boxy=False):
    r = 0.12 if boxy else 0.3
    meshes[name] = {"shape": "compound", "parts": [
        {"shape": "roundedBox", "size": [width, height * 0.55, length], "radius": r, "position": [0, 0.3 + height * 0.275, 0], "slot": 0},
        {"shape": "roundedBox", "size": [width * 0.9, cabin_h, cabin_len], "radius": r * 0.8,
         "position": [0, 0.3 + height * 0.55 + cabin_h / 2 - 0.05, cabin_z], "slot": 1},
        {"shape": "box", "size": [0.45, 0.18, 0.06], "position": [-width / 2 + 0.35, 0.3 + height * 0.4, -length / 2 - 0.01], "slot": 2},
        {"shape": "box", "size": [0.45, 0.18, 0.06], "position": [width / 2 - 0.35, 0.3 + height * 0.4, -length / 2 - 0.01], "slot": 2},
        {"shape": "box", "size": [0.4, 0.16, 0.06], "position": [-width / 2 + 0.35, 0.3 + height * 0.4, length / 2 + 0.01], "slot": 3},
        {"shape": "box", "size": [0.4, 0.16, 0.06], "position": [width / 2 - 0.35, 0.3 + height * 0.4, length / 2 + 0.01], "slot": 3},
    ]}


car_body("ride.carBody", 4.3, 2.2, 1.2, 2.2, 0.62, -0.2)
car_body("ride.vanBody", 5.2, 2.3, 2.0, 4.0, 0.9, -0.4, boxy=True)
meshes["ride.busBody"] = {"shape": "compound", "parts": [
    {"shape": "roundedBox", "size": [2.8, 3.0, 11.0], "radius": 0.2, "position": [0, 1.9, 0], "slot": 0},
    {"shape": "box", "size": [2.84, 0.9, 10.2], "position": [0, 2.5, -0.2], "slot": 1},
    {"shape": "box", "size": [2.0, 1.1, 0.06], "position": [0, 2.4, 5.51], "slot": 1},
    {"shape": "box", "size": [0.4, 0.25, 0.06], "position": [-1.1, 1.0, -5.51], "slot": 2},
    {"shape": "box", "size": [0.4, 0.25, 0.06], "position": [1.1, 1.0, -5.51], "slot": 2},
    {"shape": "box", "size": [0.4, 0.2, 0.06], "position": [-1.1, 1.0, 5.51], "slot": 3},
    {"shape": "box", "size": [0.4, 0.2, 0.06], "position": [1.1, 1.0, 5.51], "slot": 3},
    {"shape": "box", "size": [2.86, 0.25, 11.02], "position": [0, 0.75, 0], "slot": 4},  # a stripe
]}

TRAFFIC = [
    # name, body, paint, length, width, collider height, speed, close-call zone, heavy, turned round
    dict(name="CarRed", body="ride.carBody", paint=[0.88, 0.1, 0.12, 1], length=4.3, width=2.6, height=1.6,
         speed=10, zone=True, heavy=False, oncoming=False, wheel="ride.carWheel", wheelbase=1.45, track=1.05),
    dict(name="VanWhite", body="ride.vanBody", paint=[0.95, 0.95, 0.93, 1], length=5.2, width=2.6, height=2.4,
         speed=9, zone=True, heavy=False, oncoming=False, wheel="ride.carWheel", wheelbase=1.8, track=1.1),
    dict(name="Bus", body="ride.busBody", paint=[0.1, 0.55, 0.85, 1], length=11.0, width=3.0, height=3.6,
         speed=7, zone=True, heavy=True, oncoming=False, wheel="ride.busWheel", wheelbase=4.0, track=1.3),
    # Green: the look of the spare entry below, which the spawn rules never draw.
    dict(name="CarOncoming", body="ride.carBody", paint=[0.1, 0.7, 0.35, 1], length=4.3, width=2.6, height=1.6,
         speed=14, zone=False, heavy=False, oncoming=True, wheel="ride.carWheel", wheelbase=1.45, track=1.05),
    dict(name="CarYellow", body="ride.carBody", paint=[1.0, 0.8, 0.05, 1], length=4.3, width=2.6, height=1.6,
         speed=12, zone=True, heavy=False, oncoming=False, wheel="ride.carWheel", wheelbase=1.45, track=1.05),
    # The spare last entry of the traffic array (never drawn; its green is the oncoming car's).
    dict(name="CarGreen", body="ride.carBody", paint=[0.1, 0.7, 0.35, 1], length=4.3, width=2.6, height=1.6,
         speed=11, zone=False, heavy=False, oncoming=False, wheel="ride.carWheel", wheelbase=1.45, track=1.05),
]
mat("ride.busStripe", [1.0, 1.0, 1.0, 1])
mat("ride.invisible", [0, 0, 0, 0], shader="transparent")
ROAD_REACH = 14.0  # across the road from any lane to beyond the far limit


def traffic_template(t):
    n = t["name"]
    paint = f"ride.{n}.paint"
    mat(paint, t["paint"])
    mats = [paint, "ride.glass", "ride.taillight", "ride.headlight"] + (["ride.busStripe"] if t["heavy"] else [])
    wr = 0.55 if t["heavy"] else 0.42
    wheels = []
    for side, sx in (("L", -1), ("R", 1)):
        for end, sz in (("F", 1), ("B", -1)):
            wheels.append(obj(f"Wheel{end}{side}", pos=[sx * t["track"], wr, sz * t["wheelbase"]],
                              behaviours=[renderer(t["wheel"], "ride.tyre", "ride.chrome")]))
    behaviours = [
        {"class": "BoxCollider", "center": [0, t["height"] / 2, 0], "size": [t["width"], t["height"], t["length"]],
         **TRAFFIC_CONTACT},
        {"class": "trafficCar", "speed": t["speed"], "wheelObjs": ["./" + w["name"] for w in wheels],
         "wheelTurnSpeed": 220},
    ]
    if t["heavy"]:
        behaviours.append({"class": "JustOneHeavyVechileOnScene"})
    children = [obj("Body", behaviours=[renderer(t["body"], *mats)])] + wheels
    behaviours.append({"class": "BrakeLights", "body": "./Body", "slot": 2, "brakeMaterial": "ride.brakelight"})
    # The chase camera looks along the road through a narrow portrait frustum, so
    # a vehicle two lanes off would slip out of its side while still ahead of
    # the bike and never count as passed. An invisible strip across the road,
    # reaching a little ahead of the vehicle, keeps it in view until it is
    # behind the bike; then it leaves the view and removes itself.
    reach = f"ride.viewReach.{n}"
    meshes[reach] = {"shape": "plane", "width": 2 * ROAD_REACH, "depth": t["length"] + 6}
    children.append(obj("ViewReach", pos=[0, 0.03, -3 if t["oncoming"] else 3],
                        behaviours=[renderer(reach, "ride.invisible")]))
    if t["zone"]:
        # Long enough that passing beside it at any bike's speed rides more than 20 units inside.
        children.append(obj("CloseCallZone", behaviours=[
            {"class": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0],
             "size": [t["width"] + 4.8, 2.0, t["length"] + 18], **TRIGGER_CONTACT},
            {"class": "CloseCall"}]))
    return obj(n, tag="trafficCar", rot=[0, 180, 0] if t["oncoming"] else None, behaviours=behaviours,
               children=children)


# Colour-safe marks (switched on by the player, ColourSafeMark): a light outline
# along the body's top edges and a light sign at both ends whose shape tells
# the vehicles apart without their paint. Every part stays inside the body's
# own bounds, so a vehicle is seen and passed exactly as without them.
mat("ride.safeOutline", [0.96, 0.96, 0.9, 1], shader="unlit")
mat("ride.safeSign", [0.08, 0.08, 0.1, 1], shader="unlit")
SIGNS = {"CarRed": "square", "VanWhite": "bars", "Bus": "wide", "CarOncoming": "triangle", "CarYellow": "circle",
         "CarGreen": "square"}
BODY_SIZE = {"ride.carBody": (2.2, 1.2, 4.3), "ride.vanBody": (2.3, 2.0, 5.2), "ride.busBody": (2.8, 3.0, 11.0)}


def sign_parts(shape, end, sz, y):
    # The light plate just outside the end face, the dark shape just outside the plate.
    zb, z = round(sz * (end + 0.005), 4), round(sz * (end + 0.015), 4)
    back = {"shape": "box", "size": [0.78, 0.58, 0.01], "position": [0, y, zb], "slot": 0}
    if shape == "square":
        mark = [{"shape": "box", "size": [0.4, 0.4, 0.02], "position": [0, y, z], "slot": 1}]
    elif shape == "circle":
        mark = [{"shape": "cylinder", "radius": 0.22, "height": 0.02, "segments": 16, "rotation": [90, 0, 0],
                 "position": [0, y, z], "slot": 1}]
    elif shape == "triangle":
        mark = [{"shape": "cylinder", "radius": 0.26, "height": 0.02, "segments": 3, "rotation": [90, 0, 0],
                 "position": [0, y, z], "slot": 1}]
    elif shape == "bars":
        mark = [{"shape": "box", "size": [0.12, 0.42, 0.02], "position": [dx, y, z], "slot": 1} for dx in (-0.14, 0.14)]
    else:
        mark = [{"shape": "box", "size": [0.62, 0.14, 0.02], "position": [0, y, z], "slot": 1}]
    return [back] + mark


def colour_safe_mark(t):
    w, h, length = BODY_SIZE[t["body"]]
    top = 0.3 + h * 0.55 if t["body"] != "ride.busBody" else 3.3
    rim = -0.06
    parts = [
        {"shape": "box", "size": [0.08, 0.08, length - 0.3], "position": [sx * (w / 2 + rim), top - 0.04, 0], "slot": 0}
        for sx in (-1, 1)] + [
        {"shape": "box", "size": [w - 0.3, 0.08, 0.08], "position": [0, top - 0.04, sz * (length / 2 + rim)], "slot": 0}
        for sz in (-1, 1)]
    y = 0.3 + h * 0.3
    for sz in (-1, 1):
        parts += sign_parts(SIGNS[t["name"]], length / 2, sz, y)
    name = f"ride.safeMark.{t['name']}"
    meshes[name] = {"shape": "compound", "parts": parts}
    return obj("ColourSafe", active=False, behaviours=[renderer(name, "ride.safeOutline", "ride.safeSign")])


for t in TRAFFIC:
    template = traffic_template(t)
    template["behaviours"].append({"class": "ColourSafeMark"})
    template["children"].append(colour_safe_mark(t))
    write_template(t["name"], template)

# --- coins and pickups --------------------------------------------------------------------
meshes["ride.coin"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.55, "height": 0.12, "segments": 20, "rotation": [90, 0, 0], "slot": 0},
    {"shape": "cylinder", "radius": 0.36, "height": 0.14, "segments": 16, "rotation": [90, 0, 0], "slot": 1},
]}
mat("ride.gold", [1.0, 0.78, 0.15, 1])
mat("ride.goldInner", [0.95, 0.62, 0.08, 1])


def coin(name, x, z):
    # Spawned at y = 3: the coin hangs low over the road and its trigger reaches down to y = 0.
    return obj(name, pos=[x, 0, z], tag="coin", behaviours=[
        {"class": "BoxCollider", "isTrigger": True, "center": [0, -1.5, 0], "size": [1.6, 7.0, 1.6], **TRIGGER_CONTACT},
        {"class": "coinControl"},
        {"class": "Destroyer"},
    ], children=[obj("CoinModel", pos=[0, -1.8, 0], behaviours=[renderer("ride.coin", "ride.gold", "ride.goldInner"),
                                                                  {"class": "Animator", "controller": "ride.spin"}])])


COIN_GROUPS = {
    "CoinLine": [(0, 5 * k) for k in range(6)],
    "CoinZigzag": [(1.5 if k % 2 else -1.5, 5 * k) for k in range(6)],
    "CoinArc": [(round(3.0 * math.sin(math.pi * k / 6), 3), 5 * k) for k in range(7)],
    "CoinDiagonal": [(0.8 * k, 5 * k) for k in range(6)],
    # The spare last entry of the coin-group array (never drawn).
    "CoinLineSpare": [(0, 5 * k) for k in range(4)],
}
for gname, pts in COIN_GROUPS.items():
    write_template(gname, obj(gname, behaviours=[{"class": "Destroyer"}],
                              children=[coin(f"Coin{k}", x, z) for k, (x, z) in enumerate(pts)]))

meshes["ride.magnet"] = {"shape": "compound", "parts": [
    {"shape": "box", "size": [0.35, 1.1, 0.35], "position": [-0.55, 0.2, 0], "slot": 0},
    {"shape": "box", "size": [0.35, 1.1, 0.35], "position": [0.55, 0.2, 0], "slot": 0},
    {"shape": "cylinder", "radius": 0.72, "height": 0.35, "segments": 16, "rotation": [90, 0, 0], "position": [0, -0.35, 0], "slot": 0},
    {"shape": "box", "size": [0.37, 0.3, 0.37], "position": [-0.55, 0.9, 0], "slot": 1},
    {"shape": "box", "size": [0.37, 0.3, 0.37], "position": [0.55, 0.9, 0], "slot": 1},
]}
meshes["ride.canister"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.45, "height": 1.3, "segments": 16, "slot": 0},
    {"shape": "cylinder", "radius": 0.2, "height": 0.25, "segments": 12, "position": [0, 0.75, 0], "slot": 1},
    {"shape": "cone", "radius": 0.22, "height": 0.55, "segments": 10, "position": [0, 0.05, -0.44], "rotation": [-90, 0, 0], "slot": 2},
]}
mat("ride.magnetRed", [0.9, 0.1, 0.12, 1])
mat("ride.canisterBlue", [0.1, 0.35, 0.95, 1])
mat("ride.flameMark", [1.0, 0.55, 0.1, 1], shader="unlit")


# Colour-safe: the pickups already differ by shape (a magnet, a canister); a
# light band rings each, inside its own bounds, so neither hides in the road's tones.
meshes["ride.safeBand.magnet"] = {"shape": "compound", "parts": [
    {"shape": "box", "size": [0.37, 0.08, 0.37], "position": [dx, 0.72, 0], "slot": 0} for dx in (-0.55, 0.55)]}
meshes["ride.safeBand.canister"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.455, "height": 0.08, "segments": 16, "position": [0, dy, 0], "slot": 0}
    for dy in (-0.45, 0.45)]}


def pickup(name, mesh, mats):
    # Spawned at y = 5; the trigger reaches the road, the model floats at rider height.
    band = "ride.safeBand.magnet" if mesh == "ride.magnet" else "ride.safeBand.canister"
    return obj(name, behaviours=[
        {"class": "BoxCollider", "isTrigger": True, "center": [0, -2.5, 0], "size": [2.6, 11.0, 2.6],
         **TRIGGER_CONTACT},
        {"class": "Destroyer"},
        {"class": "ColourSafeMark"},
    ], children=[obj("Model", pos=[0, -3.4, 0], rot=[0, 30, 0], behaviours=[
        renderer(mesh, *mats), {"class": "Animator", "controller": "ride.spinSlow"}], children=[
        obj("ColourSafe", active=False, behaviours=[renderer(band, "ride.safeOutline")])])])


write_template("Magnet", pickup("Magnet", "ride.magnet", ["ride.magnetRed", "ride.chrome"]))
write_template("InstantNitrous", pickup("InstantNitrous", "ride.canister", ["ride.canisterBlue", "ride.chrome", "ride.flameMark"]))
# The spare last entry of the power-up array (never drawn).
write_template("MagnetSpare", pickup("MagnetSpare", "ride.magnet", ["ride.magnetRed", "ride.chrome"]))

# --- road and SeaCity scenery ----------------------------------------------------------------
SEG = 1000.0  # segment length; two leapfrogging segments cover more than the far plane
ROAD_WIDTH = 16.0  # five traffic lanes 3.2 wide, centred on x = 0
textures["ride.asphalt"] = {"kind": "road", "width": 256, "height": 256, "base": [0.26, 0.27, 0.29, 1], "lanes": 5,
                            "mark": [0.96, 0.96, 0.92, 1], "edge": [0.98, 0.85, 0.2, 1], "dash": 0.5,
                            "markWidth": 0.01, "shoulder": 0.03, "grain": 0.04, "seed": 7}
textures["ride.water"] = {"kind": "noise", "width": 128, "height": 128, "base": [0.12, 0.52, 0.72, 1],
                          "variation": 0.12, "scale": 8, "octaves": 3, "seed": 3}
textures["ride.sand"] = {"kind": "noise", "width": 128, "height": 128, "base": [0.93, 0.84, 0.62, 1],
                         "variation": 0.06, "scale": 16, "octaves": 2, "seed": 5}
textures["ride.promenade"] = {"kind": "checker", "width": 64, "height": 64, "colors": [[0.86, 0.82, 0.76, 1], [0.78, 0.74, 0.68, 1]],
                              "cells": [2, 8]}
textures["ride.sky"] = {"kind": "gradient", "width": 4, "height": 256,
                        "colors": [[0.3, 0.55, 0.92, 1], [0.52, 0.74, 0.97, 1], [0.78, 0.89, 0.99, 1], [0.96, 0.9, 0.82, 1]]}
textures["ride.clouds"] = {"kind": "noise", "width": 256, "height": 64, "base": [1, 1, 1, 0.35], "variation": 0.35, "edgeFade": 0.4,
                           "scale": 6, "octaves": 4, "seed": 11}
mat("ride.asphalt", [1, 1, 1, 1], texture="ride.asphalt")
mat("ride.sea", [1, 1, 1, 1], texture="ride.water", shader="unlit")
mat("ride.sand", [1, 1, 1, 1], texture="ride.sand")
mat("ride.promenade", [1, 1, 1, 1], texture="ride.promenade")
mat("ride.seawall", [0.96, 0.96, 0.94, 1])
# The sky dome draws after the opaque scene (queue 1): the road and the buildings
# have filled the depth buffer by then, so only the sky that shows is shaded.
mat("ride.sky", [1, 1, 1, 1], texture="ride.sky", shader="unlit", doubleSided=True, renderQueue=1)
mat("ride.clouds", [1, 1, 1, 1], texture="ride.clouds", shader="transparent", doubleSided=True)
mat("ride.roof", [0.8, 0.38, 0.24, 1])
mat("ride.palmTrunk", [0.55, 0.4, 0.25, 1])
mat("ride.palmLeaf", [0.2, 0.62, 0.25, 1])
mat("ride.rock", [0.6, 0.57, 0.53, 1])
mat("ride.buoy", [0.95, 0.35, 0.1, 1])
mat("ride.pier", [0.55, 0.45, 0.35, 1])

PASTELS = {"White": [0.97, 0.97, 0.95, 1], "Pink": [0.98, 0.78, 0.8, 1], "Mint": [0.74, 0.93, 0.84, 1],
           "Lemon": [0.99, 0.93, 0.66, 1], "Sky": [0.72, 0.86, 0.98, 1]}
for pname, col in PASTELS.items():
    textures[f"ride.house{pname}"] = {"kind": "windows", "width": 64, "height": 64, "wall": col,
                                      "window": [0.55, 0.75, 0.92, 1], "dark": [0.2, 0.28, 0.38, 1], "rows": 4,
                                      "columns": 3, "lit": 0.3, "margin": 0.28, "seed": len(pname)}
    mat(f"ride.house{pname}", [1, 1, 1, 1], texture=f"ride.house{pname}")

meshes["ride.asphaltPlane"] = {"shape": "plane", "width": ROAD_WIDTH, "depth": SEG, "segmentsZ": 10, "uvRepeatZ": 60}
meshes["ride.promenadePlane"] = {"shape": "plane", "width": 6, "depth": SEG, "segmentsZ": 10, "uvRepeatZ": 125}
meshes["ride.seaPlane"] = {"shape": "plane", "width": 700, "depth": SEG, "segmentsZ": 4, "uvRepeatX": 14, "uvRepeatZ": 20}
meshes["ride.sandPlane"] = {"shape": "plane", "width": 40, "depth": SEG, "segmentsZ": 4, "uvRepeatX": 4, "uvRepeatZ": 100}
meshes["ride.seawallBox"] = {"shape": "box", "size": [0.6, 0.9, SEG]}
meshes["ride.house"] = {"shape": "compound", "parts": [
    {"shape": "box", "size": [1, 1, 1], "position": [0, 0.5, 0], "slot": 0},
    {"shape": "box", "size": [1.06, 0.08, 1.06], "position": [0, 1.02, 0], "slot": 1},
]}
meshes["ride.palm"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.22, "height": 7.0, "segments": 8, "position": [0, 3.5, 0], "rotation": [0, 0, 4], "slot": 0}]
    + [{"shape": "box", "size": [0.5, 0.08, 3.2], "position": [1.3 * math.sin(a), 6.9, 1.3 * math.cos(a)],
        "rotation": [18, math.degrees(a), 0], "slot": 1} for a in [k * 2 * math.pi / 6 for k in range(6)]]}
meshes["ride.rock"] = {"shape": "sphere", "radius": 1.0, "segments": 7, "rings": 5, "scale": [1.6, 0.8, 1.1]}
meshes["ride.skyDome"] = {"shape": "sphere", "radius": 900, "segments": 32, "rings": 16}
meshes["ride.cloudBand"] = {"shape": "cylinder", "radius": 850, "height": 160, "segments": 48, "caps": False}
meshes["ride.buoy"] = {"shape": "compound", "parts": [
    {"shape": "cylinder", "radius": 0.6, "height": 1.2, "segments": 12, "slot": 0},
    {"shape": "cone", "radius": 0.5, "height": 0.8, "segments": 12, "position": [0, 1.0, 0], "slot": 0}]}
meshes["ride.vane"] = {"shape": "box", "size": [0.08, 1.6, 0.08], "position": [0, 0.8, 0]}
meshes["ride.pierBox"] = {"shape": "box", "size": [3, 0.6, 3]}


def segment_children():
    rnd = random.Random(42)  # the same street every time
    kids = [
        obj("Asphalt", behaviours=[renderer("ride.asphaltPlane", "ride.asphalt")]),
        obj("PromenadeLeft", pos=[-11, 0.02, 0], behaviours=[renderer("ride.promenadePlane", "ride.promenade")]),
        obj("Seawall", pos=[-14.3, 0.45, 0], behaviours=[renderer("ride.seawallBox", "ride.seawall")]),
        # The sea scrolls its own copy of the water material.
        obj("Sea", pos=[-365, -1.2, 0], behaviours=[renderer("ride.seaPlane", "ride.sea"),
                                                    {"class": "scrollUv", "uvAnimationRate": [0.02, 0.05]}]),
        obj("PromenadeRight", pos=[11, 0.02, 0], behaviours=[renderer("ride.promenadePlane", "ride.promenade")]),
        obj("Beach", pos=[35, 0.0, 0], behaviours=[renderer("ride.sandPlane", "ride.sand")]),
    ]
    z = -SEG / 2 + 10
    k = 0
    while z < SEG / 2 - 10:
        pname = rnd.choice(list(PASTELS))
        w, d, h = rnd.uniform(8, 14), rnd.uniform(8, 12), rnd.choice([6, 8, 9, 12, 15])
        kids.append(obj(f"House{k}", pos=[62 + rnd.uniform(0, 8), 0, z + d / 2], scale=[w, h, d],
                        behaviours=[renderer("ride.house", f"ride.house{pname}", "ride.roof")]))
        z += d + rnd.uniform(4, 12)
        k += 1
    for p in range(40):
        pz = -SEG / 2 + 12 + p * 25 + rnd.uniform(-4, 4)
        kids.append(obj(f"Palm{p}", pos=[17 + rnd.uniform(0, 4), 0, pz], rot=[0, rnd.uniform(0, 360), 0],
                        behaviours=[renderer("ride.palm", "ride.palmTrunk", "ride.palmLeaf")]))
    for r in range(24):
        # Rocks on the sea side get a random heading once.
        kids.append(obj(f"Rock{r}", pos=[-16.5 - rnd.uniform(0, 3), -0.4, -SEG / 2 + 20 + r * 40 + rnd.uniform(0, 20)],
                        scale=[rnd.uniform(0.6, 1.4)] * 3,
                        behaviours=[renderer("ride.rock", "ride.rock"), {"class": "rockRotate"}]))
    return kids


write_template("RoadSegment", obj("RoadSegment", behaviours=[
    {"class": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [ROAD_WIDTH, 4, SEG], **TRIGGER_CONTACT},
    {"class": "RoadGenerator", "otherRoadBlock": None, "BlockDistance": 2 * SEG},
], children=segment_children()))

write_template("SkyDome", obj("SkyDome", behaviours=[
    renderer("ride.skyDome", "ride.sky"),
    {"class": "skyFollow", "targetTrans": None, "offset": [0, -60, 0]},
], children=[
    # Two cloud layers on one material: the first scrolls the visible texture,
    # the second a detail offset kept for a second layer.
    obj("Clouds", pos=[0, 140, 0], behaviours=[renderer("ride.cloudBand", "ride.clouds"),
                                              {"class": "uvscro", "materialIndex": 0, "uvAnimationRate": [0.004, 0],
                                               "uvAnimationRate2": [0.002, 0], "textureName": "_MainTex",
                                               "textureName2": "_DetailTex"}]),
]))

# A buoy resting on a pier post in the sea, its vane swinging with its vertical
# speed (it settles onto the post as the run starts).
write_template("Buoy", obj("Buoy", children=[
    obj("Post", pos=[0, -0.3, 0], behaviours=[renderer("ride.pierBox", "ride.pier"),
                                             {"class": "BoxCollider", "size": [3, 0.6, 3]}]),
    obj("Float", pos=[0, 1.2, 0], behaviours=[
        renderer("ride.buoy", "ride.buoy"),
        {"class": "RigidBody", "mass": 2.0, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True,
         "freezePositionX": True, "freezePositionZ": True},
        {"class": "BoxCollider", "center": [0, 0.6, 0], "size": [1.2, 1.2, 1.2]},
        {"class": "rigidSpeed", "needle": "./Vane"},
    ], children=[obj("Vane", pos=[0, 1.4, 0], behaviours=[renderer("ride.vane", "ride.chrome")])]),
]))

# Roadside palms for generateSideTress (the last is the spare entry).
for name in ("PalmTall", "PalmShort", "PalmSpare"):
    s = 1.3 if name == "PalmTall" else 0.9
    write_template(name, obj(name, scale=[s, s, s], behaviours=[renderer("ride.palm", "ride.palmTrunk", "ride.palmLeaf"),
                                                               {"class": "Destroyer"}]))

# --- animators ---------------------------------------------------------------------------
animators = {
    # Coins and pickups turn on their own: a rate channel on a parameter that rests at 1.
    "ride.spin": {
        "parameters": {"Spin": 1},
        "channels": [{"parameter": "Spin", "target": "", "property": "rotation.y", "scale": 200, "rate": True}],
        "layers": [{"name": "Base", "default": "turn", "states": {"turn": {}}, "transitions": []}],
    },
    "ride.spinSlow": {
        "parameters": {"Spin": 1},
        "channels": [{"parameter": "Spin", "target": "", "property": "rotation.y", "scale": 90, "rate": True}],
        "layers": [{"name": "Base", "default": "turn", "states": {"turn": {}}, "transitions": []}],
    },
    # The bike model leans into the steering and lifts its nose under nitro.
    "ride.bike": {
        "parameters": {"Run": 0, "Turn": 0, "Booster": 0},
        "channels": [{"parameter": "Turn", "target": "", "property": "rotation.z", "scale": -22},
                     {"parameter": "Booster", "target": "", "property": "rotation.x", "scale": -14}],
        "layers": [{"name": "Base", "default": "ride", "states": {"ride": {}}, "transitions": []}],
    },
    # A key press leans the rider to that side and lets it come back through the
    # drive loop (the press is used up by the lean it starts).
    "ride.rider": {
        "parameters": {"DriveLoop": 0, "DriveRight": {"trigger": True}, "DriveLeft": {"trigger": True}},
        "layers": [{"name": "Base", "default": "drive-loop", "states": {
            "drive-loop": {},
            "drive-right": {"pose": [{"target": "", "property": "rotation.z", "value": -18},
                                     {"target": "", "property": "position.x", "value": 0.08}]},
            "drive-left": {"pose": [{"target": "", "property": "rotation.z", "value": 18},
                                    {"target": "", "property": "position.x", "value": -0.08}]}},
            "transitions": [
                {"from": "drive-loop", "to": "drive-right", "when": "DriveRight", "duration": 0.15},
                {"from": "drive-loop", "to": "drive-left", "when": "DriveLeft", "duration": 0.15},
                {"from": "drive-right", "to": "drive-loop", "when": ["DriveRight", "<", 0.5], "duration": 0.45},
                {"from": "drive-left", "to": "drive-loop", "when": ["DriveLeft", "<", 0.5], "duration": 0.45}]}],
    },
}

write_json(ART, {"meshes": meshes, "textures": textures, "materials": materials, "animators": animators})
print("wrote", ART, "and", len(os.listdir(TEMPLATES)), "templates")
