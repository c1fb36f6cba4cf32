#!/usr/bin/env python3
"""Writes the location scenes, content/scenes/<Location>.json, from one table:
one row per location holding what differs from place to place (the road and
sky templates, the roadside props and trees, the traffic, the colours of the
light and the sky, the run's tuning). What every location shares (the bikes,
the coin groups, the pickups, the bike camera, the run screen) is written once
below the table. The templates a row names are made by make_ride_content.py.

    python3 tools/make_location_content.py [--out DIR]

A scene includes its templates and sets only what it changes on them: an
include merges its behaviours onto the template's (the scene loader's header
has the rule).
"""
import os

from content_common import content_dir, display_helpers, track_data, write_json

OUT = content_dir(__doc__)
SCENES = os.path.join(OUT, "scenes")

LOCATIONS = [
    dict(
        name="SeaCity",  # a seaside road: promenade, sea wall and sea on the left, beach and houses on the right
        road="ride/RoadSegment",
        sky="ride/SkyDome",
        sky_color=[0.62, 0.8, 0.97, 1],  # the main camera's clear colour, behind the dome
        sun=dict(rotation=[42, -35, 0], color=[1.0, 0.96, 0.88, 1], intensity=1.05),
        ambient=dict(color=[0.62, 0.7, 0.82, 1], intensity=0.55),
        props=[("ride/Buoy", [-38, -0.6, -1040])],
        # The last entry of each list is the spare one the run never draws.
        traffic=["CarRed", "VanWhite", "Bus", "CarOncoming", "CarYellow", "CarGreen"],
        side_trees=["PalmTall", "PalmShort", "PalmSpare"],
        tuning=dict(
            trafficPositions=[-6.4, -3.2, 0, 3.2, 6.4, 0],  # lane centres; the last is the spare
            trafficeInDistance=[0, 120, 260, 420, 620, 860, 1140, 1460, 1820, 2220, 2660, 3140],  # metres
            farClip=1000,
        ),
    ),
    dict(
        name="DesertCity",  # a desert highway: sand, dunes, rocks and cacti, mesas far out, a pale hot sky
        road="scenery/DesertSegment",
        sky="scenery/DesertSky",
        sky_color=[0.97, 0.88, 0.72, 1],
        sun=dict(rotation=[55, -20, 0], color=[1.0, 0.9, 0.74, 1], intensity=1.15),
        ambient=dict(color=[0.85, 0.7, 0.55, 1], intensity=0.6),
        props=[],
        traffic=["CarRed", "VanWhite", "Bus", "CarOncoming", "CarYellow", "CarGreen"],
        side_trees=["scenery/CactusTall", "scenery/CactusShort", "scenery/CactusSpare"],
        tuning=dict(
            trafficPositions=[-6.4, -3.2, 0, 3.2, 6.4, 0],
            trafficeInDistance=[0, 120, 260, 420, 620, 860, 1140, 1460, 1820, 2220, 2660, 3140],
            farClip=1000,
        ),
    ),
    dict(
        name="NightCity",  # a city street at night: lit towers, street lights, neon; the traffic's lights show
        road="scenery/NightSegment",
        sky="scenery/NightSky",
        sky_color=[0.03, 0.03, 0.1, 1],
        sun=dict(rotation=[35, 40, 0], color=[0.55, 0.6, 0.9, 1], intensity=0.45),  # moonlight
        ambient=dict(color=[0.3, 0.3, 0.5, 1], intensity=0.45),
        props=[],
        traffic=["CarRed", "VanWhite", "Bus", "CarOncoming", "CarYellow", "CarGreen"],
        side_trees=["scenery/TowerTall", "scenery/TowerShort", "scenery/TowerSpare"],
        tuning=dict(
            trafficPositions=[-6.4, -3.2, 0, 3.2, 6.4, 0],
            trafficeInDistance=[0, 120, 260, 420, 620, 860, 1140, 1460, 1820, 2220, 2660, 3140],
            farClip=900,  # the towers close the view; nothing past them shows
        ),
    ),
]

# --- shared by every location ------------------------------------------------------
BIKES = ["Bike0", "Bike1", "Bike2", "Bike3", "Bike4"]
COIN_GROUPS = ["CoinLine", "CoinZigzag", "CoinArc", "CoinDiagonal", "CoinLineSpare"]
PICKUPS = ["Magnet", "InstantNitrous", "MagnetSpare"]
BIKE_START_Z = -1104.015  # where the bike templates stand (make_ride_content.py)
# The bike camera's viewpoints: behind, close behind, the rider's eyes.
CAMERA_OFFSETS = [[0, 4.2, -9.0], [0, 2.3, -5.2], [0, 1.78, 0.35]]
CAMERA_ROTATIONS = [[14, 0, 0], [9, 0, 0], [4, 0, 0]]
MAIN_MASK = -33  # everything but layer 5, the run screen's
SEGMENT = 1000  # a road segment's length; two leapfrog each other


def include(template, **over):
    return dict({"include": template}, **over)


def template_path(n):
    # A bare name is one of the ride's templates; a location's own carry their folder.
    return n if "/" in n else "ride/" + n


def template_name(n):
    return n.rsplit("/", 1)[-1]


def templates(loc):
    names = BIKES + loc["traffic"] + COIN_GROUPS + PICKUPS + loc["side_trees"]
    return {"name": "Templates", "active": False, "children": [include(template_path(n)) for n in names]}


def light(name, kind, l):
    o = {"name": name}
    if "rotation" in l:
        o["transform"] = {"rotation": l["rotation"]}
    o["behaviours"] = [{"class": "Light", "type": kind, "color": l["color"], "intensity": l["intensity"]}]
    return o


def main_camera(loc):
    # The camera starts at the first viewpoint behind the bike.
    start = [a + b for a, b in zip([0, 0, BIKE_START_Z], CAMERA_OFFSETS[0])]
    return {"name": "MainCamera", "tag": "MainCamera",
            "transform": {"position": [round(v, 4) for v in start], "rotation": CAMERA_ROTATIONS[0]},
            "behaviours": [
                {"class": "Camera", "fieldOfView": 62, "nearClip": 0.3, "farClip": loc["tuning"]["farClip"],
                 "depth": 0, "cullingMask": MAIN_MASK, "backgroundColor": loc["sky_color"]},
                {"class": "BIKECamera", "thisTransform": "/MainCamera", "OffectTypes": CAMERA_OFFSETS,
                 "camRotations": CAMERA_ROTATIONS, "camIndex": 0}]}


def road(loc):
    # Two segments, each handing the run on to the other.
    pair = [("RoadA", "RoadB"), ("RoadB", "RoadA")]
    return [include(loc["road"], name=me, transform={"position": [0, 0, -SEGMENT * (k + 1)]},
                    behaviours=[{"class": "RoadGenerator", "otherRoadBlock": "/" + other}])
            for k, (me, other) in enumerate(pair)]


def game_controller(loc):
    def paths(names):
        return ["/Templates/" + template_name(n) for n in names]
    t = loc["tuning"]
    return {"name": "GameController", "behaviours": [{
        "class": "GamePlayController",
        "trafficCars": paths(loc["traffic"]), "sideTres": paths(loc["side_trees"]),
        "coinsParent": paths(COIN_GROUPS), "powerPickups": paths(PICKUPS), "playerBIKEs": paths(BIKES),
        # The run screen's parts (content/templates/ui/RunScreen.json, included as /UI).
        "gameEndMenu": "/UI/GameEndMenu", "glassBreak": "/UI/GlassBreak", "coinsText": "/UI/HUD/Coins/CoinsText",
        "distanceText": "/UI/HUD/Distance/DistanceText", "gameOverTxt": "/UI/GameEndMenu/GameOverText",
        "blankLoading": "/UI/BlankLoading",
        "bikeScript": "/MainCamera",
        "trafficPositions": t["trafficPositions"], "trafficeInDistance": t["trafficeInDistance"]}]}


def location_scene(loc):
    objects = [
        templates(loc),
        light("Sun", "directional", loc["sun"]),
        light("Ambient", "ambient", loc["ambient"]),
        main_camera(loc),
        track_data(),
        include(loc["sky"], name="Sky", behaviours=[{"class": "skyFollow", "targetTrans": "/MainCamera"}]),
        *road(loc),
        *[include(t, transform={"position": p}) for t, p in loc["props"]],
        game_controller(loc),
        {"name": "AutoRider", "behaviours": [{"class": "AutoRider"}]},
        # The interstitial and rewarded placements, as in the menu scene.
        {"name": "AdPlacement", "behaviours": [{"class": "ShowInterstitialScript1"},
                                               {"class": "ShowRewardedVideoScript1"}]},
        # The best run of this location beside the player (shown by GhostRider while it has a track).
        include("ride/GhostBike", name="Ghost", active=False),
        {"name": "GhostRider", "behaviours": [{"class": "GhostRider", "ghost": "/Ghost",
                                               "marker": "/UI/HUD/GhostMarkerHolder/GhostMarker",
                                               "markerText": "/UI/HUD/GhostMarkerHolder/GhostMarker/GhostMarkerText"}]},
        include("ui/RunScreen", name="UI"),
        display_helpers(),
        # The crash show and the speed effects, drawn only.
        {"name": "RideFeel", "behaviours": [{"class": "RideFeel", "cruiseLines": "/UI/CruiseLines",
                                             "nitroLines": "/UI/SpeedLines", "glass": "/UI/GlassBreak/RedTint",
                                             "scrapeSound": "/RideFeel/Scrape"}],
         "children": [{"name": "Scrape", "behaviours": [
             {"class": "AudioSource", "clip": "scrape", "playOnEnable": False, "volume": 0.8}]}]},
    ]
    return {"name": loc["name"], "objects": objects}


for row in LOCATIONS:
    write_json(os.path.join(SCENES, row["name"] + ".json"), location_scene(row))
