#!/usr/bin/env python3
"""Writes the menus' content: the menu scene content/scenes/MainMenu.json (the
saved state, the garage with its purchase pop-up and display stage, the
location menu, the coin balance) and the garage's art content/art/garage.json.
The shared button faces and panels are in content/art/ui.json (see
make_ui_content.py), the bikes' parts in content/art/ride.json (see
make_ride_content.py); the layout of the flat screens is described in
content_common.py. Run it again after changing a
number here; the output is plain JSON and is what the game reads.

    python3 tools/make_menu_content.py [--out DIR]
"""
import os

from content_common import UiArt, anchored, button, content_dir, loading_overlay, pair, quad, sound_sources, text, \
    ui_camera, write_json
from content_common import ui_obj as obj

OUT = content_dir(__doc__)
SCENES = os.path.join(OUT, "scenes")
GARAGE_ART = os.path.join(OUT, "art", "garage.json")
# The display model turns slowly on its platform (degrees a second).
GARAGE_ANIMATORS = {"garage.turn": {
    "parameters": {"Spin": 1},
    "channels": [{"parameter": "Spin", "target": "", "property": "rotation.y", "scale": 24, "rate": True}],
    "layers": [{"name": "Base", "default": "turn", "states": {"turn": {}}, "transitions": []}]}}


# --- the garage ------------------------------------------------------------------------
# The menu scene opens on the garage: the bike on show turns slowly on a lit
# platform in the middle (the stage, outside the panels, so it stays behind a
# dimmed pop-up), its name, top speed and price under it, arrows at the sides,
# PLAY or BUY below and the way back to the title top-left. Depth (z): the
# backdrop far behind, the stage, then the garage's labels and buttons at 0;
# the location panel and the purchase pop-up each dim what lies behind them;
# the coin balance over every panel; the loading cover nearest.
BIKE_PRICES = [0, 1500, 3000, 6000, 12000]  # entry 0 is never read: bike 0 is free
Z_STAGE, Z_BACKDROP, Z_POPUP, Z_COINS = 5.0, 14.0, -1.0, -3.0


def garage_art():
    art = UiArt()
    art.button_face("garage.next", "#16233ecc", icon="right", width=160, height=192, radius=0.4)
    art.button_face("garage.previous", "#16233ecc", icon="left", width=160, height=192, radius=0.4)
    art.button_face("garage.play", "#3fa34d", label="PLAY", icon="play", width=384, height=128)
    art.button_face("garage.buy", "#e8912f", label="BUY", icon="cart", width=384, height=128)
    art.button_face("garage.back", "#16233ecc", icon="home", width=128, height=128, radius=0.35)
    art.button_face("garage.yes", "#3fa34d", label="YES", icon="check", width=288, height=128)
    art.button_face("garage.no", "#c9372c", label="NO", icon="close", width=288, height=128)
    art.textures["garage.backdrop"] = {"kind": "gradient", "width": 4, "height": 256, "direction": "vertical",
                                       "colors": ["#0b1220", "#1b2a4a", "#2c3f66", "#141d33"]}
    art.materials["garage.backdrop"] = {"shader": "unlit", "texture": "garage.backdrop", "doubleSided": True}
    art.materials["garage.platform"] = {"shader": "lit", "color": [0.32, 0.36, 0.44, 1]}
    art.materials["garage.platformRim"] = {"shader": "lit", "color": [0.25, 0.75, 1.0, 1]}
    # A soft band of light behind the platform, brightest at its height, fading out both ways.
    art.textures["garage.glow"] = {"kind": "gradient", "width": 4, "height": 128, "direction": "vertical",
                                   "colors": ["#6fb8ff00", "#6fb8ff14", "#8fd0ff44", "#8fd0ff00"]}
    art.materials["garage.glow"] = {"shader": "transparent", "texture": "garage.glow", "doubleSided": True}
    art.plain("garage.dim", [0.0, 0.0, 0.0, 0.65])
    art.plain("garage.popUpBack", [0.06, 0.09, 0.16, 1], shader="unlit")
    art.meshes["garage.platform"] = {"shape": "compound", "parts": [
        {"shape": "cylinder", "radius": 3.2, "height": 0.35, "segments": 40, "position": [0, -0.2, 0], "slot": 0},
        {"shape": "cylinder", "radius": 3.35, "height": 0.12, "segments": 40, "position": [0, -0.36, 0], "slot": 1}]}
    return art.doc()


def stage():
    """The lit platform and the five display models (the ride's own bike parts), one shown at a time."""
    models = [{"include": "ride/ShowBike%d" % i, "active": i == 0} for i in range(5)]
    turntable = obj("Turntable", (0, 0, 0), layer=None, scale=[2.5, 2.5, 2.5], behaviours=[
        {"class": "Animator", "controller": "garage.turn"}], children=models)
    return obj("Stage", (0, -1.3, Z_STAGE), layer=None, rot=[-14, 0, 0], children=[
        quad("Glow", (0, 2.0, 3.5), 40, 9.0, "garage.glow"),
        obj("Platform", (0, 0, 0), behaviours=[
            {"class": "MeshRenderer", "mesh": "garage.platform", "materials": ["garage.platform", "garage.platformRim"]}]),
        turntable,
        obj("Sun", (0, 0, 0), layer=None, rot=[38, -30, 0], behaviours=[
            {"class": "Light", "type": "directional", "color": [1.0, 0.97, 0.9, 1], "intensity": 1.1}]),
        obj("Fill", (0, 0, 0), layer=None, rot=[20, 150, 0], behaviours=[
            {"class": "Light", "type": "directional", "color": [0.5, 0.7, 1.0, 1], "intensity": 0.45}]),
        obj("Ambient", (0, 0, 0), layer=None, behaviours=[
            {"class": "Light", "type": "ambient", "color": [0.55, 0.6, 0.72, 1], "intensity": 0.6}]),
    ])


def garage():
    sel = {"class": "BIKESelection", "uiCamera": "/UI/UICamera",
           "buttonRenders": ["./next", "./previous", "./play", "./buyBIKE", "./BackMenu"],
           "nextexture": pair("garage.next"), "preTexture": pair("garage.previous"),
           "playTexture": pair("garage.play"), "buyTexture": pair("garage.buy"), "backTexture": pair("garage.back"),
           "buyButton": "./buyBIKE", "playButton": "./play", "buyPopUp": "/UI/BuyPopUp",
           "LevelObj": "/UI/LocationMenu", "loadingObj": "/UI/Loading", "bikeCosts": BIKE_PRICES,
           "BIKEMeshObjs": ["/Stage/Turntable/ShowBike%d" % i for i in range(5)],
           "headingText": "./Labels/BikeName", "BIKESpeedDisplayText": "./Labels/BikeSpeed",
           "BIKEPriceDisplayText": "./Labels/BikePrice"}
    # The labels fade in as one group each time the garage is shown; the buttons stay where they are picked.
    labels = obj("Labels", (0, 0, 0), behaviours=[{"class": "tweens", "buttonTween": 5}], children=[
        text("GarageTitle", (0, 6.2, -0.05), "GARAGE", 0.9, color="#ffe27a"),
        quad("InfoBack", (0, -3.75, 0.2), 7.0, 2.6, "ui.panel"),
        text("BikeName", (0, -2.95, -0.05), "", 0.7),
        text("BikeSpeed", (0, -3.75, -0.05), "", 0.5, color="#b8c4d8"),
        text("BikePrice", (0, -4.5, -0.05), "", 0.55, color="#ffe27a"),
    ])
    # PLAY (or BUY) first: the keys' focus starts on the first button in scene order.
    return obj("Garage", (0, 0, 0), behaviours=[sel], children=[
        labels,
        anchored(button("play", (0, -6.3, 0), 4.8, 1.6, "garage.play"), 0.5, 0),
        anchored(button("buyBIKE", (0, -6.3, 0), 4.8, 1.6, "garage.buy", active=False), 0.5, 0),
        anchored(button("previous", (-3.75, -0.2, 0), 1.25, 1.5, "garage.previous"), 0, 0.5),
        anchored(button("next", (3.75, -0.2, 0), 1.25, 1.5, "garage.next"), 1, 0.5),
        anchored(button("BackMenu", (-3.85, 7.35, 0), 1.0, 1.0, "garage.back"), 0, 1),
    ])


def buy_pop_up():
    pop = {"class": "buyPopUP", "costText": "./Look/Cost", "BIKESelectionMenu": "/UI/Garage",
           "uiCamera": "/UI/UICamera", "menuButtonRenders": ["./YES", "./NO"],
           "yesTexture": pair("garage.yes"), "noTexture": pair("garage.no")}
    look = obj("Look", (0, 0, 0), behaviours=[{"class": "tweens", "buttonTween": 5}], children=[
        quad("Dim", (0, 3.7, 0.3), 40, 40, "garage.dim"),  # centred on the screen
        quad("PopUpBack", (0, 0, 0.1), 7.2, 5.2, "garage.popUpBack"),
        text("PopUpTitle", (0, 1.6, -0.05), "BUY THIS BIKE?", 0.6),
        quad("CostIcon", (-1.4, 0.4, -0.05), 0.7, 0.7, "ui.coin"),
        text("Cost", (0.3, 0.4, -0.05), "", 0.7, color="#ffe27a"),
    ])
    return obj("BuyPopUp", (0, -3.7, Z_POPUP), active=False, behaviours=[pop], children=[
        look,
        # NO first: the keys' focus starts on the answer that spends nothing.
        button("NO", (1.7, -1.4, -0.1), 2.9, 1.3, "garage.no"),
        button("YES", (-1.7, -1.4, -0.1), 2.9, 1.3, "garage.yes"),
    ])


def location_menu():
    """Today's stand-in location panel (SeaCity only), opened by the garage's PLAY."""
    menu = {"class": "RunStartMenu", "uiCamera": "/UI/UICamera", "coinText": "/UI/CoinBalance/CoinText",
            "seaCityRender": "./SeaCity", "levelTexture": pair("ui.seaCity"), "LadingSpin": "/UI/Loading"}
    return obj("LocationMenu", (0, 0, 0), active=False, behaviours=[menu], children=[
        quad("MenuDim", (0, 0, 1.0), 40, 40, "garage.dim"),
        quad("MenuBack", (0, 0, 0.2), 8.0, 9.0, "ui.panel"),
        text("MenuTitle", (0, 3.3, -0.05), "ZELVORIN", 1.0, color="#ffe27a"),
        text("MenuSub", (0, 2.3, -0.05), "Pick a place to ride", 0.5, color="#b8c4d8"),
        button("SeaCity", (0, 0.3, 0), 6.0, 2.0, "ui.seaCity"),
    ])


def main_menu_scene():
    # The balance: one wallet, its text over every panel and on an object active at load.
    coins = anchored(obj("CoinBalance", (2.6, 7.25, Z_COINS), children=[
        quad("CoinBack", (0.2, 0, 0.2), 3.0, 0.9, "ui.hudBack"),
        quad("CoinIcon", (-0.8, 0, 0), 0.7, 0.7, "ui.coin"),
        text("CoinText", (0.4, 0, -0.05), "0", 0.6, color="#ffe27a"),
    ]), 1, 1)
    loading = loading_overlay(z=-4)  # the run screen's depth, written as the whole number the scene has
    root = obj("UI", (0, 0, 0), layer=None, children=[
        ui_camera(clear_mode=0, depth=0),
        quad("Backdrop", (0, 0, Z_BACKDROP), 40, 17, "garage.backdrop"),
        garage(), buy_pop_up(), location_menu(), coins, loading, sound_sources()])
    # The saved state of the menus: the selected-bike record and the coin wallet.
    saved = obj("SavedState", (0, 0, 0), layer=None, behaviours=[
        {"class": "MainController"},
        {"class": "TotalCoins", "coinsTxt": "/UI/CoinBalance/CoinText"}])
    return {"name": "MainMenu", "objects": [saved, stage(), root]}


write_json(GARAGE_ART, {**garage_art(), "animators": GARAGE_ANIMATORS})
write_json(os.path.join(SCENES, "MainMenu.json"), main_menu_scene())
