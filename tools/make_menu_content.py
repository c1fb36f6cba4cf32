#!/usr/bin/env python3
"""Writes the menus' content: the first scene content/scenes/Splash.json (the
logo); the title scene content/scenes/TitleScence.json (the title menu, its
settings, daily-reward and quit panels, the balance) with the title's own art
in content/art/title.json; and the menu scene content/scenes/MainMenu.json (the
saved state, the garage with its purchase pop-up and display stage, the
location menu and its two unlock pop-ups, the coin balance) with the garage's
art content/art/garage.json and the location cards' content/art/locations.json.
The shared button faces and panels are in content/art/ui.json (see
make_ui_content.py), the bikes' parts in content/art/ride.json (see
make_ride_content.py); the layout of the flat screens is described in
content_common.py. Run it again after changing a number here; the output is
plain JSON and is what the game reads.

    python3 tools/make_menu_content.py [--out DIR]
"""
import os

from content_common import ALWAYS, HALF_H, HALF_W, UiArt, anchored, narrow, button, content_dir, loading_overlay, pair, quad, \
    scaled, sound_sources, text, ui_camera, write_json
from content_common import display_helpers, game_services_binding, track_data
from content_common import ui_obj as obj

OUT = content_dir(__doc__)
SCENES = os.path.join(OUT, "scenes")
ART = os.path.join(OUT, "art", "title.json")
GARAGE_ART = os.path.join(OUT, "art", "garage.json")
LOCATION_ART = os.path.join(OUT, "art", "locations.json")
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
    art.button_face("garage.store", "#2a9d8f", icon="cart", width=128, height=128, radius=0.35)
    art.button_face("garage.freeCoins", "#7a4fd6", label="FREE", icon="coin", width=288, height=112, radius=0.4)
    art.button_face("shop.buyNitrous", "#2d6cdf", label="BUY", icon="up", width=256, height=128)
    art.button_face("shop.buyMagnet", "#c9372c", label="BUY", icon="up", width=256, height=128)
    art.button_face("shop.back", "#16233ecc", label="BACK", icon="left", width=320, height=128)
    art.plain("shop.pipOn", [1.0, 0.82, 0.25, 1], shader="unlit")
    art.plain("shop.pipOff", [0.25, 0.3, 0.42, 1], shader="unlit")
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
           "buttonRenders": ["./next", "./previous", "./play", "./buyBIKE", "./BackMenu", "./Store"],
           "nextexture": pair("garage.next"), "preTexture": pair("garage.previous"),
           "playTexture": pair("garage.play"), "buyTexture": pair("garage.buy"), "backTexture": pair("garage.back"),
           "storeTexture": pair("garage.store"), "storeObject": "/UI/StoreMenu",
           "buyButton": "./buyBIKE", "playButton": "./play", "buyPopUp": "/UI/BuyPopUp",
           "LevelObj": "/UI/LocationMenu", "loadingObj": "/UI/Loading", "bikeCosts": BIKE_PRICES,
           "BIKEMeshObjs": ["/Stage/Turntable/ShowBike%d" % i for i in range(5)],
           "headingText": "./Labels/BikeName", "BIKESpeedDisplayText": "./Labels/BikeSpeed",
           "BIKEPriceDisplayText": "./Labels/BikePrice"}
    # The labels fade in as one group each time the garage is shown; the buttons stay where they are picked.
    # At a larger interface size (any window shape) the garage takes its grown
    # layout (narrow): the heading goes under the free coins offer, the arrows
    # rise beside the bike, and the info panel with its three lines and PLAY
    # (or BUY) under it stack up from the bottom edge with one reach across, so
    # they keep one scale and never meet.
    info_reach = (2.95, 4.25)

    def info(o, pos):
        return narrow(anchored(o, 0.5, 0, reach=info_reach), 0.5, 0, pos, info_reach, below=ALWAYS)
    # Grown, the panel keeps under the turntable's front rim: two lines (the
    # name; speed and price side by side) on a lower panel.
    info_back = info(quad("InfoBack", (0, -3.75, 0.2), 5.9, 2.2, "ui.panel"), (0, -5.2))
    info_back["behaviours"][-1]["narrowShape"] = [1, round(1.5 / 2.2, 4), 1]
    labels = obj("Labels", (0, 0, 0), behaviours=[{"class": "tweens", "buttonTween": 5}], children=[
        narrow(anchored(text("GarageTitle", (0, 6.2, -0.05), "GARAGE", 0.9, color="#ffe27a"), 0.5, 1),
               0.5, 1, (0, 5.085), (1.7, 3.4), below=ALWAYS),
        info_back,
        info(text("BikeName", (0, -3.1, -0.05), "", 0.7), (0, -4.85)),
        info(text("BikeSpeed", (0, -3.75, -0.05), "", 0.5, color="#b8c4d8"), (-1.3, -5.55)),
        info(text("BikePrice", (0, -4.4, -0.05), "", 0.55, color="#ffe27a"), (1.3, -5.55)),
    ])
    # PLAY (or BUY) first: the keys' focus starts on the first button in scene order.
    # With a larger interface PLAY and BUY grow up to the price, the store button
    # up to the heading (their reach counts the room the labels keep); the store
    # and the balance share the top row's width between them.
    below_price = (2.4, round(2.5 * HALF_H / 3.2, 4))

    def play(o):
        return narrow(anchored(o, 0.5, 0, reach=below_price), 0.5, 0, (0, -6.9), (info_reach[0], 1.9), below=ALWAYS)

    def arrow(o, ax):
        return narrow(anchored(o, ax, 0.5), ax, 0.5, (o["transform"]["position"][0], 0.6), (1.375, 1.35), below=ALWAYS)
    return obj("Garage", (0, 0, 0), behaviours=[sel], children=[
        labels,
        play(button("play", (0, -6.3, 0), 4.8, 1.6, "garage.play")),
        play(button("buyBIKE", (0, -6.3, 0), 4.8, 1.6, "garage.buy", active=False)),
        arrow(button("previous", (-3.75, -0.2, 0), 1.25, 1.5, "garage.previous"), 0),
        arrow(button("next", (3.75, -0.2, 0), 1.25, 1.5, "garage.next"), 1),
        anchored(button("BackMenu", (-3.85, 7.35, 0), 1.0, 1.0, "garage.back"), 0, 1),
        narrow(anchored(button("Store", (-2.65, 7.35, 0), 1.0, 1.0, "garage.store"), 0, 1, reach=(HALF_W * 2.35 / 2.55, 1.15)),
               0, 1, (-2.65, 7.35), (2.55, 1.15), below=ALWAYS),
        free_coins(),
    ])


def free_coins():
    """The rewarded ad's offer under the balance; it hides itself when no ad is loaded."""
    b = button("FREECOINS", (3.1, 6.1, 0), 2.4, 0.93, "garage.freeCoins")
    b["behaviours"].append({"class": "RewardVideoAds", "uiCamera": "/UI/UICamera",
                            "adbuttonRenders": "/UI/Garage/FREECOINS", "adbuttontexture": pair("garage.freeCoins")})
    return anchored(b, 1, 1)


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


def shop():
    """The power-up shop, opened by the garage's Store button: a nitro row (the
    stock, the price of one unit) and a magnet row (four level pips, the price
    of the next level or FULL), BACK below. The prices live in the game."""
    sel = {"class": "PurchaseItems", "Cam": "/UI/UICamera", "mainmenu": "/UI/Garage", "Storemenu": "/UI/StoreMenu",
           "NitrousCountTxt": "./Nitro/NitroCount", "NitrousCostTxt": "./Nitro/NitroPrice",
           "magnetCostTxt": "./Magnet/MagnetPrice",
           "BuyNitrousRender": "./BuyNitrous", "BuyMagnetRender": "./BuyMagnet", "BackRender": "./BackBtn",
           "BuyNitrousTexture": pair("shop.buyNitrous"), "BuyMagnetTexture": pair("shop.buyMagnet"),
           "BackTexture": pair("shop.back")}
    pips = []
    for n in range(1, 5):
        x = -3.15 + 0.7 * (n - 1)
        pips.append(quad("Pip%d" % n, (x, -0.35, 0.05), 0.55, 0.3, "shop.pipOff"))
        pips.append(quad("MagnetPower%d" % n, (x, -0.35, 0), 0.55, 0.3, "shop.pipOn", active=False))
        sel["MagnetPower%d" % n] = "./Magnet/MagnetPower%d" % n
    nitro = obj("Nitro", (0, 2.0, 0), children=[
        quad("NitroBack", (0, 0, 0.2), 7.6, 2.2, "ui.hudBack"),
        text("NitroTitle", (-3.4, 0.45, -0.05), "NITRO", 0.6, alignment="left", anchor="middleLeft"),
        text("NitroCount", (-3.4, -0.35, -0.05), "0", 0.55, color="#8fd0ff", alignment="left", anchor="middleLeft"),
        quad("NitroCoin", (-0.3, -0.35, -0.05), 0.5, 0.5, "ui.coin"),
        text("NitroPrice", (0.05, -0.35, -0.05), "", 0.5, color="#ffe27a", alignment="left", anchor="middleLeft"),
    ])
    magnet = obj("Magnet", (0, -1.0, 0), children=[
        quad("MagnetBack", (0, 0, 0.2), 7.6, 2.2, "ui.hudBack"),
        text("MagnetTitle", (-3.4, 0.45, -0.05), "MAGNET", 0.6, alignment="left", anchor="middleLeft"),
        quad("MagnetCoin", (-0.3, -0.35, -0.05), 0.5, 0.5, "ui.coin"),
        text("MagnetPrice", (0.05, -0.35, -0.05), "", 0.5, color="#ffe27a", alignment="left", anchor="middleLeft"),
    ] + pips)
    # BUY NITRO first: the keys' focus starts on the first button in scene order.
    return obj("StoreMenu", (0, 0, 0), active=False, behaviours=[sel], children=[
        quad("ShopDim", (0, 0, 1.0), 40, 40, "garage.dim"),
        quad("ShopBack", (0, 0.3, 0.4), 8.4, 10.0, "ui.panel"),
        text("ShopTitle", (0, 4.4, -0.05), "SHOP", 0.9, color="#ffe27a"),
        nitro, magnet,
        button("BuyNitrous", (2.55, 2.0 - 0.05, -0.1), 2.2, 1.1, "shop.buyNitrous"),
        button("BuyMagnet", (2.55, -1.0 - 0.05, -0.1), 2.2, 1.1, "shop.buyMagnet"),
        button("BackBtn", (0, -3.5, -0.1), 3.2, 1.3, "shop.back"),
    ])


# --- the location menu and its unlock pop-ups -------------------------------------------
# Three cards stacked, each a little picture of the place under a clear frame
# (the button, whose frame darkens while pressed; the frame is one texture pair
# for the three cards and the two unlock buttons). A locked card is greyed
# under its lock: the unlock button covers the whole card, with the padlock
# and the price over it. The way back to the garage top-left, achievements
# and top players below.
LOCATIONS = [("SeaCity", "SEA CITY", "#1f8fd6"), ("DesertCity", "DESERT CITY", "#d9822b"),
             ("NightCity", "NIGHT CITY", "#3b2a7a")]
UNLOCK_PRICES = {"DesertCity": 2500, "NightCity": 6000}  # SeaCity is free
CARD_W, CARD_H, CARD_Y = 7.4, 3.0, [3.5, 0.3, -2.9]
DAILY_Y = -5.3  # the daily road's row, between the cards and the bottom buttons


def location_art():
    art = UiArt()
    art.button_face("location.frame", "#ffffff0a", width=480, height=224, radius=0.2)
    art.button_face("location.lock", "#00000000", icon="lock", width=96, height=96, icon_color="#ffffff")
    art.button_face("location.back", "#16233ecc", icon="left", width=128, height=128, radius=0.35)
    art.button_face("location.daily", "#e8912f", label="DAILY", icon="play", width=320, height=128)
    # The pictures: each place's sky over its ground, as a gradient.
    pictures = {"SeaCity": ["#2f6fd1", "#8cc7f5", "#f3e3bf", "#1d86b8"],
                "DesertCity": ["#9cc3e6", "#f6dfb5", "#e7a45a", "#b8652e"],
                "NightCity": ["#05061a", "#1c1450", "#4a2a7a", "#ffcf6a"]}
    for name, colors in pictures.items():
        art.textures["location.%s" % name] = {"kind": "gradient", "width": 4, "height": 128, "direction": "vertical",
                                             "colors": colors}
        art.materials["location.%s" % name] = {"shader": "unlit", "texture": "location.%s" % name,
                                              "doubleSided": True}
    art.plain("location.grey", [0.2, 0.22, 0.26, 0.72])
    return art.doc()


def location_card(name, label, y):
    return obj(name + "Card", (0, y, 0), children=[
        quad(name + "Picture", (0, 0, 0.05), CARD_W - 0.2, CARD_H - 0.2, "location." + name),
        text(name + "Label", (0, -0.95, -0.1), label, 0.6),
        button(name, (0, 0, 0), CARD_W, CARD_H, "location.frame"),
    ])


def lock_overlay(name, y):
    return obj("Locked" + name, (0, y, -0.3), children=[
        button("BUY_" + name, (0, 0, 0), CARD_W, CARD_H, "location.frame"),
        quad(name + "Grey", (0, 0, 0.05), CARD_W - 0.2, CARD_H - 0.2, "location.grey"),
        quad(name + "Padlock", (0, 0.45, -0.1), 1.1, 1.1, "location.lock"),
        quad(name + "CostIcon", (-0.9, -0.75, -0.1), 0.55, 0.55, "ui.coin"),
        text(name + "Cost", (0.3, -0.75, -0.1), "", 0.55, color="#ffe27a"),
    ])


def location_menu():
    """The location panel, opened by the garage's PLAY."""
    menu = {"class": "levelSelection", "menuButtonRenders": ["./BackShop", "./Achive", "./Top_player"],
            "seaCityRender": "./SeaCityCard/SeaCity", "desertCityRender": "./DesertCityCard/DesertCity",
            "nightCityRender": "./NightCityCard/NightCity",
            "buyDesertRender": "./LockedDesertCity/BUY_DesertCity", "buynightRender": "./LockedNightCity/BUY_NightCity",
            "backTexture": pair("location.back"), "achiveTexture": pair("ui.awards"),
            "topPlayerTexture": pair("ui.top"), "levelTexture": pair("location.frame"),
            "uiCamera": "/UI/UICamera", "BIKESelection": "/UI/Garage", "LadingSpin": "/UI/Loading",
            "buyDesertCity_": "/UI/BuyDesertCity", "buyNightCity_": "/UI/BuyNightCity",
            "lockedDesert": "./LockedDesertCity", "lockedNightCity": "./LockedNightCity",
            "desertcityCost": "./LockedDesertCity/DesertCityCost", "nightcityCost": "./LockedNightCity/NightCityCost",
            "desertCityCost": UNLOCK_PRICES["DesertCity"], "nightCityCost": UNLOCK_PRICES["NightCity"],
            "dailyRender": "./DailyRoad/DAILY", "dailyTexture": pair("location.daily")}
    # SeaCity first: the keys' focus starts on the first button in scene order.
    cards = [location_card(n, label, y) for (n, label, _), y in zip(LOCATIONS, CARD_Y)]
    return obj("LocationMenu", (0, 0, 0), active=False, behaviours=[menu], children=cards + [
        quad("MenuDim", (0, 0, 1.0), 40, 40, "garage.dim"),
        # The garage's own backdrop, nearer than the bike on its turntable: the
        # cards are a screen of their own, not laid over the bike.
        quad("MenuBackdrop", (0, 0, 1.2), 40, 17, "garage.backdrop"),
        text("MenuTitle", (0, 6.0, -0.05), "PICK A PLACE", 0.8, color="#ffe27a"),
        lock_overlay("DesertCity", CARD_Y[1]),
        lock_overlay("NightCity", CARD_Y[2]),
        daily_road_row(),
        anchored(button("BackShop", (-3.85, 7.35, 0), 1.0, 1.0, "location.back"), 0, 1),
        anchored(game_services_binding(button("Achive", (-1.9, -6.85, 0), 3.4, 1.3, "ui.awards"),
                                       "ShowAchievementsUI"), 0.5, 0),
        anchored(game_services_binding(button("Top_player", (1.9, -6.85, 0), 3.4, 1.3, "ui.top"),
                                       "ShowLeaderBoardUI"), 0.5, 0),
    ])


def daily_road_row():
    """DAILY and the daily road's panel: today's date, location and best."""
    panel = {"class": "DailyRoad", "titleText": "./DailyTitle", "locationText": "./DailyPlace",
             "bestText": "./DailyBest"}
    return obj("DailyRoad", (0, DAILY_Y, 0), behaviours=[panel], children=[
        quad("DailyBack", (0, 0, 0.1), CARD_W, 1.2, "ui.hudBack"),
        button("DAILY", (-2.45, 0, 0), 2.3, 0.92, "location.daily"),
        text("DailyTitle", (-1.05, 0.33, -0.05), "", 0.3, color="#b8c4d8", alignment="left", anchor="middleLeft"),
        text("DailyPlace", (-1.05, 0.0, -0.05), "", 0.32, alignment="left", anchor="middleLeft"),
        text("DailyBest", (-1.05, -0.34, -0.05), "", 0.32, color="#ffe27a", alignment="left", anchor="middleLeft"),
    ])


def unlock_pop_up(cls, name, label):
    pop = {"class": cls, "costText": "./Look/Cost", "LevelSelectionMenu": "/UI/LocationMenu",
           "uiCamera": "/UI/UICamera", "menuButtonRenders": ["./YES", "./NO"],
           "yesTexture": pair("garage.yes"), "noTexture": pair("garage.no")}
    look = obj("Look", (0, 0, 0), behaviours=[{"class": "tweens", "buttonTween": 5}], children=[
        quad("Dim", (0, 3.7, 0.3), 40, 40, "garage.dim"),
        quad("PopUpBack", (0, 0, 0.1), 7.2, 5.2, "garage.popUpBack"),
        text("PopUpTitle", (0, 1.6, -0.05), "UNLOCK %s?" % label, 0.55),
        quad("CostIcon", (-1.4, 0.4, -0.05), 0.7, 0.7, "ui.coin"),
        text("Cost", (0.3, 0.4, -0.05), "", 0.7, color="#ffe27a"),
    ])
    return obj(name, (0, -0.3, Z_POPUP), active=False, behaviours=[pop], children=[
        look,
        # NO first: the keys' focus starts on the answer that spends nothing.
        button("NO", (1.7, -1.4, -0.1), 2.9, 1.3, "garage.no"),
        button("YES", (-1.7, -1.4, -0.1), 2.9, 1.3, "garage.yes"),
    ])


def main_menu_scene():
    # The balance: one wallet, its text over every panel and on an object active at load.
    # At a larger size it shares the top row with the garage's store button.
    coins = anchored(obj("CoinBalance", (2.6, 7.25, Z_COINS), children=[
        quad("CoinBack", (0.2, 0, 0.2), 3.0, 0.9, "ui.hudBack"),
        quad("CoinIcon", (-0.8, 0, 0), 0.7, 0.7, "ui.coin"),
        text("CoinText", (0.4, 0, -0.05), "0", 0.6, color="#ffe27a"),
    ]), 1, 1, reach=(3.0, 1.2))
    loading = loading_overlay(z=-4)  # the run screen's depth, written as the whole number the scene has
    # The cover while an interstitial is up after a return home (nearest of all).
    blank = quad("BlankLoading", (0, 0, -4.5), 9.6, 17, "ui.loading", active=False)
    root = obj("UI", (0, 0, 0), layer=None, children=[
        ui_camera(clear_mode=0, depth=0),
        quad("Backdrop", (0, 0, Z_BACKDROP), 40, 17, "garage.backdrop"),
        garage(), buy_pop_up(), location_menu(), unlock_pop_up("buyDesert", "BuyDesertCity", "DESERT CITY"),
        unlock_pop_up("buyNightCity", "BuyNightCity", "NIGHT CITY"), shop(), coins, loading, blank, sound_sources()])
    # The saved state of the menus: the selected-bike record and the coin wallet.
    saved = obj("SavedState", (0, 0, 0), layer=None, behaviours=[
        {"class": "MainController", "blankLoading": "/UI/BlankLoading"},
        {"class": "TotalCoins", "coinsTxt": "/UI/CoinBalance/CoinText"}])
    return {"name": "MainMenu", "objects": [saved, ad_placement(), stage(), root, track_data(), display_helpers()]}


def ad_placement():
    """The interstitial and rewarded placements of a scene (the locations have the same)."""
    return obj("AdPlacement", (0, 0, 0), layer=None, behaviours=[
        {"class": "ShowInterstitialScript1"}, {"class": "ShowRewardedVideoScript1"}])



# --- the splash and the title ---------------------------------------------------------------

def title_art():
    art = UiArt()
    face = art.button_face
    face("title.logo", "#e0452b", label="ZELVORIN", width=512, height=160, radius=0.45)
    # The splash fades the logo in from nothing.
    art.materials["title.logo"]["color"] = [1, 1, 1, 0]
    face("title.play", "#3fa34d", label="PLAY", icon="play", width=448, height=160, radius=0.45)
    for name, icon, color in (("top", "trophy", "#7a4fd6"), ("settings", "gear", "#4a5a78"),
                              ("awards", "star", "#c28a12"), ("reward", "coin", "#e8912f"),
                              ("social", "share", "#3b5998")):
        face("title." + name, color, icon=icon, width=160, height=160, radius=0.5)
    for name, icon, color in (("quit", "close", "#c9372c"), ("store", "cart", "#2a9d8f"), ("rate", "star", "#c28a12"),
                              ("more", "right", "#2d6cdf")):
        face("title." + name, color, icon=icon, width=128, height=128, radius=0.4)
    face("title.cheat", "#5a3d00", label="+1000", icon="coin", width=256, height=112, radius=0.4)
    face("title.signIn", "#2f7d4f", label="SIGN IN", icon="trophy", width=320, height=112)
    face("title.signedIn", "#2f7d4f", label="SIGNED IN", icon="check", width=320, height=112)
    # Settings: every state reads without colour, by its word and its icon.
    for name, label in (("sfx", "SOUND"), ("music", "MUSIC"), ("vibrate", "VIBRATE"), ("ghost", "GHOST")):
        face("title.%s" % name, "#4a5a78", label=label, width=448, height=128)
        face("title.%sOn" % name, "#3fa34d", label=label + "  ON", icon="check", width=448, height=128)
        face("title.%sOff" % name, "#5b6270", label=label + "  OFF", icon="close", width=448, height=128)
    face("title.back", "#2d6cdf", label="BACK", icon="left", width=320, height=112)
    # The second settings page: its way in, and one face for every row (the page writes the captions).
    face("title.morePage", "#4a5a78", label="MORE", icon="right", width=320, height=112)
    face("title.row", "#3a4660", width=512, height=64, radius=0.25)
    face("title.yes", "#c9372c", label="YES", icon="check", width=256, height=128)
    face("title.no", "#3fa34d", label="NO", icon="close", width=256, height=128)
    face("title.day", "#e8912f", icon="coin", width=160, height=192, radius=0.3)
    art.textures["title.sky"] = {"kind": "gradient", "width": 8, "height": 128, "direction": "vertical",
                                 "colors": ["#ff9a5a", "#6a4fb0", "#101c3c"]}
    art.textures["title.road"] = {"kind": "road", "width": 256, "height": 256, "lanes": 3, "base": "#30323a",
                                  "mark": "#f4f4f0", "edge": "#f2c94c", "dash": 0.5, "markWidth": 0.025,
                                  "shoulder": 0.05, "grain": 0.03, "seed": 7}
    art.materials["title.sky"] = {"shader": "unlit", "texture": "title.sky", "doubleSided": True}
    art.materials["title.road"] = {"shader": "unlit", "texture": "title.road", "doubleSided": True}
    art.plain("title.dim", [0.0, 0.0, 0.0, 0.55])
    art.plain("title.ground", [0.13, 0.16, 0.2, 1], shader="unlit")
    return art.doc()


ROW_PITCH = 1.8     # the title's icon row: its pieces' spacing at 9:16
ROW_GAP = 0.15      # the least room left between two of its buttons
ROW_STAGGER = 0.55  # how far every other caption drops when the row is staggered
ROW_STAGGER_BELOW = 0.8  # views narrower than this stagger the captions at a larger size


def spread(o, cap, stagger_cap, drop=0.0, share_of=None):
    """Keeps a piece of a row at its share of the screen's width (a narrow
    window draws the row closer together, never off the screen). Every piece of
    the row grows by one scale, so a caption stays under its button: the
    interface size, or `cap` times the view's width over 9:16's, whichever is
    less (so the row never overlaps itself; a window narrower than 9:16 shrinks
    it). At a larger size on a view narrower than ROW_STAGGER_BELOW the
    captions stagger (`drop`: how far this one goes down), which lets the row
    grow to `stagger_cap`. `share_of`: the x whose share of the width it
    keeps (a shadow keeps its caption's, and its own small offset from it)."""
    x, y = o["transform"]["position"][:2]
    ax = round(((x if share_of is None else share_of) + HALF_W) / (2 * HALF_W), 4)
    half = _half_of(o)
    edge = 2 * min(ax, 1 - ax) * HALF_W if 0 < ax < 1 else HALF_W  # the room the anchor is given
    o = anchored(o, ax, 0.5, reach=(edge / cap, abs(y) + half[1]))
    return narrow(o, ax, 0.5, (x, y - drop), (edge / stagger_cap, abs(y - drop) + half[1]), below=ROW_STAGGER_BELOW)


def _half_of(o):
    """Half the width and height of a row's piece: a quad's scale, a caption's estimated box."""
    if "scale" in o["transform"]:
        return abs(o["transform"]["scale"][0]) / 2, abs(o["transform"]["scale"][1]) / 2
    t = next(b for b in o["behaviours"] if b["class"] == "Text3D")
    return len(t["text"]) * t["size"] * 0.3, t["size"] / 2


def splash_scene():
    sub = text("LogoSub", (0, -1.6, -0.05), "ENDLESS ROAD RIDER", 0.45, color="#f0e6ff")
    sub["behaviours"][0]["color"][3] = 0  # faded in with the logo
    logo = obj("Logo", (0, 0.8, 0), children=[quad("LogoFace", (0, 0, 0), 6.4, 2.0, "title.logo"), sub])
    splash = obj("Splash", (0, 0, 0), behaviours=[{"class": "SpalshScreen", "logo": "./Logo"}], children=[logo])
    root = obj("UI", (0, 0, 0), layer=None, children=[ui_camera(clear_mode=1, depth=0), splash])
    # The services that live for the whole game start here, once: the ad
    # manager keeps itself across scene loads; the analytics set-up fetches
    # the remote values of the interstitial.
    services = [obj("AdsManager", (0, 0, 0), layer=None, behaviours=[{"class": "AdsManager"}]),
                obj("GameAnalytics", (0, 0, 0), layer=None, behaviours=[{"class": "GameAnalytics"}])]
    # The game-services and social links keep themselves across loads too;
    # being here, no later scene makes a second one.
    services += [obj("GooglePlayManager", (0, 0, 0), layer=None, behaviours=[{"class": "GooglePlayManager"}]),
                 obj("FacebookLogin", (0, 0, 0), layer=None, behaviours=[{"class": "FacebookLogin"}]),
                 track_data()]
    return {"name": "Splash", "objects": [root, *services, display_helpers()]}


def title_background():
    # Behind every panel: a dusk sky and a road rolling towards the rider.
    return obj("Backdrop", (0, 0, 2), children=[
        quad("Sky", (0, 2.0, 0.1), 30, 12, "title.sky"),
        # Wider windows see ground beside the road.
        quad("Ground", (0, -4.5, 0.05), 30, 8, "title.ground"),
        quad("Road", (0, -4.5, 0), 9.6, 8, "title.road", extra=[{"class": "scrollUv", "uvAnimationRate": [0, -0.35]}]),
    ])


# The title's buttons that open the platform's screens (the menu's own switch does nothing with them).
GAME_SERVICES_CALLS = {"Top_player": "ShowLeaderBoardUI", "Achive": "ShowAchievementsUI"}


def title_panel():
    icons = (("Top_player", "title.top", "TOP"), ("Settings", "title.settings", "SETTINGS"),
             ("Achive", "title.awards", "AWARDS"), ("DailyReward", "title.reward", "DAILY"),
             ("facebook", "title.social", None))
    size, caption = 1.35, 0.4
    captions = [label for _, _, label in icons if label] + ["logout"]
    # Buttons at most ROW_GAP apart; side by side, no two captions may meet
    # (the widest pair decides); staggered, a caption has two pitches' room.
    # The row never grows less than 1 at 9:16, where it was laid out.
    widest = max(len(a) + len(b) for a, b in zip(captions, captions[1:])) * caption * 0.3
    button_cap = (ROW_PITCH - ROW_GAP) / size
    cap = max(1.0, min(button_cap, (ROW_PITCH - ROW_GAP) / widest))
    stagger_cap = max(1.0, min(button_cap, (2 * ROW_PITCH - ROW_GAP) / (2 * max(map(len, captions)) * caption * 0.3)))
    row = []
    for i, (name, tex, label) in enumerate(icons):
        x = round(-3.6 + i * ROW_PITCH, 4)
        b = button(name, (x, -1.6, 0), size, size, tex)
        if name in GAME_SERVICES_CALLS:
            game_services_binding(b, GAME_SERVICES_CALLS[name])
        row.append(spread(b, cap, stagger_cap))
        if label:
            drop = ROW_STAGGER if i % 2 else 0.0
            row.append(spread(text(name + "Label", (x, -2.65, -0.05), label, caption), cap, stagger_cap, drop))
    # The social login's caption and its shadow: "login" or "logout".
    x = row[-1]["transform"]["position"][0]
    row.append(spread(text("loginTextShadow", (x + 0.04, -2.69, -0.03), "login", caption, color="#000000"),
                      cap, stagger_cap, share_of=x))
    row.append(spread(text("loginText", (x, -2.65, -0.05), "login", caption), cap, stagger_cap))
    corners = [
        anchored(obj("googleLogin", (-2.95, 7.25, 0), behaviours=[
            {"class": "BoxCollider", "size": [2.4, 0.85, 0.2], "contactMask": 0}], children=[
            quad("googleLoginImg", (0, 0, 0), 2.4, 0.85, "title.signIn"),
            quad("googleLogoutImg", (0, 0, 0), 2.4, 0.85, "title.signedIn", active=False),
        ]), 0, 1),
        # The developers' coin grant: in the scene but switched off, so players never see it; a
        # build for testing the shop can switch it on.
        anchored(button("cheatCOINS", (0, -7.25, 0), 1.9, 0.85, "title.cheat", active=False), 0.5, 0),
    ]
    for name, tex, label, x, ax in (("Quit", "title.quit", "QUIT", -3.75, 0), ("Store", "title.store", "STORE", -2.45, 0),
                                    ("moreGames", "title.more", "MORE", 2.45, 1), ("RateUs", "title.rate", "RATE", 3.75, 1)):
        corners.append(anchored(button(name, (x, -7.25, 0), 1.0, 1.0, tex), ax, 0))
        corners.append(anchored(text(name + "Label", (x, -6.45, -0.05), label, 0.4), ax, 0))
    title_menu = {
        "class": "TitleMenu", "uiCamera": "/UI/UICamera",
        "menuButtonRenders": ["./Play", "./Top_player", "./Settings", "./Achive", "./DailyReward", "./facebook"],
        "playTexture": pair("title.play"), "topPlayerTexture": pair("title.top"),
        "settingsTexture": pair("title.settings"), "achivetexture": pair("title.awards"),
        "rewardTexture": pair("title.reward"), "fbTexture": pair("title.social"),
        "QuitSelection": "/UI/QuitMenu", "SettingsSelection": "/UI/SettingsMenu", "rewardMenu": "/UI/RewardMenu",
        "loadingMenu": "/UI/Loading", "loginText": "./loginText", "loginTextShadow": "./loginTextShadow",
        "googleLogoutImg": "./googleLogin/googleLogoutImg", "googleLoginImg": "./googleLogin/googleLoginImg"}
    return obj("TitleMenu", (0, 0, 0), behaviours=[title_menu], children=[
        scaled(obj("TitleName", (0, 4.7, -0.05), behaviours=[{"class": "tweens", "buttonTween": 3}], children=[
            text("TitleShadow", (0.07, -0.07, 0.02), "ZELVORIN", 1.35, color="#2a1030"),
            text("TitleText", (0, 0, 0), "ZELVORIN", 1.35, color="#ffe27a"),
            text("TitleSub", (0, -1.05, 0), "ENDLESS ROAD RIDER", 0.45, color="#f0e6ff"),
        ]), (3.4, 5.6)),
        scaled(button("Play", (0, 0.45, 0), 5.2, 1.85, "title.play"), (2.6, 1.4)),
    ] + row + corners)


def panel_backing(name, h, preset, back=None):
    """A dark backing that drops in when its panel opens (its buttons stay put).
    `back` names its panel quad where NAME + "Back" is one of the panel's rows."""
    return obj(name + "Backing", (0, 0, 0.2), behaviours=[{"class": "tweens", "buttonTween": preset}], children=[
        quad(name + "Dim", (0, 0, 0.05), 30, 17, "title.dim"),
        quad(back or name + "Back", (0, 0, 0), 8.0, h, "ui.panel"),
    ])


def panel_title(name, y, string):
    return obj(name + "Heading", (0, y, -0.05), behaviours=[{"class": "tweens", "buttonTween": 3}], children=[
        text(name + "Title", (0, 0, 0), string, 0.8, color="#ffe27a")])


def settings_panel():
    settings = {
        "class": "Settings", "uiCamera": "/UI/UICamera",
        "menuButtonRenders": ["./SFX", "./MUSIC", "./Back"], "vibrateBtn": "./VIBRATE",
        "musicTexture": "title.music:pressed", "sfxTexture": "title.sfx:pressed",
        "vibrateTexture": "title.vibrate:pressed",
        "SFX_status_image": ["title.sfxOff", "title.sfxOn"], "MUSIC_status_image": ["title.musicOff", "title.musicOn"],
        "Vibrate_status_image": ["title.vibrateOff", "title.vibrateOn"], "backTexture": pair("title.back"),
        "menuBack": "/UI/TitleMenu", "morePanel": "/UI/MoreMenu", "moreTexture": pair("title.morePage")}
    return scaled(obj("SettingsMenu", (0, 0, -1), active=False, behaviours=[settings], children=[
        panel_backing("Settings", 11.6, 4),
        panel_title("Settings", 3.4, "SETTINGS"),
        button("SFX", (0, 1.7, 0), 6.0, 1.55, "title.sfxOff"),
        button("MUSIC", (0, 0.0, 0), 6.0, 1.55, "title.musicOff"),
        button("VIBRATE", (0, -1.7, 0), 6.0, 1.55, "title.vibrateOff"),
        # The ghost of the best run: a row of its own, run by GhostToggle (Back moves down for it).
        quad("GHOST", (0, -3.4, 0), 6.0, 1.55, "title.ghostOff", extra=[
            {"class": "BoxCollider", "size": [1, 1, 0.2], "contactMask": 0},
            {"class": "GhostToggle", "looks": ["title.ghostOff", "title.ghostOn"]},
            {"class": "PointerBinding", "onPointerUp": {"target": "/UI/SettingsMenu/GHOST", "method": "Toggle"}}]),
        button("Back", (-1.55, -5.0, 0), 2.9, 1.3, "title.back"),
        button("MORE", (1.55, -5.0, 0), 2.9, 1.3, "title.morePage"),
    ]), (3.0, 5.8))


# The rows of the second settings page, top to bottom: the options, the run's keys, then
# restoring the keys and the way back. The page writes every caption.
MORE_ROWS = ["LeftHanded", "InterfaceSize", "ReducedMotion", "ColourSafe", "KeySteerLeft", "KeySteerRight",
             "KeyBrake", "KeyNitro", "KeyPause", "KeyCamera", "DefaultKeys", "MoreBack"]


def more_panel():
    """Twelve rows: at 100 % the panel's full rows; at a larger size a compact
    layout (narrower, thinner rows at a shorter pitch), so the captions grow
    with the option. Each piece is anchored to the screen's middle with one
    reach across, so the page scales as one; the reach is the backing's (the
    widest piece, 8.0 by 15.4 in the full layout, 5.8 by 9.6 in the compact one)
    with a little room at the sides, so it stays inside the screen; the
    compact one still grows fully at 9:16 (5.8 times 1.5 is 8.7 of 9)."""
    full, compact = (4.1, 7.8), (2.95, 5.3)
    z = -1  # the page's depth: its pieces are placed in the camera's space

    def piece(o, pos):
        return narrow(anchored(o, 0.5, 0.5, reach=full), 0.5, 0.5, pos, compact, below=ALWAYS)
    rows = []
    for i, name in enumerate(MORE_ROWS):
        y = round(5.55 - i * 0.98 - (0.3 if i >= 4 else 0) - (0.3 if i >= 10 else 0), 4)
        small = round(3.75 - i * 0.7 - (0.15 if i >= 4 else 0) - (0.15 if i >= 10 else 0), 4)
        row = button(name, (0, y, z), 7.4, 0.86, "title.row")
        # The compact row keeps its share of the panel: 5.6 by 0.62 at scale 1.
        anchor = piece(row, (0, small))["behaviours"][-1]
        rows.append(row)
        rows.append(piece(text(name + "Caption", (0, y, z - 0.05), "", 0.42), (0, small)))
        anchor["narrowShape"] = [round(5.6 / 7.4, 4), round(0.62 / 0.86, 4), 1]
    more = {"class": "MoreSettings", "uiCamera": "/UI/UICamera", "rowTexture": pair("title.row"),
            "menuBack": "/UI/SettingsMenu", "message": "./MoreMessage"}
    # The backing follows its rows: in the compact layout it takes their
    # width and height (the message included) with the rows' one scale. The
    # spot holds the place, the backing drops in inside it; its dim is larger
    # so it still covers the screen when the spot shrinks it.
    backing = panel_backing("More", 15.4, 4, back="MoreBackingPanel")  # MoreBack is the BACK row
    backing["children"][0]["transform"]["scale"] = [44, 24, 1]
    back_w, back_h = 5.8, 9.6
    spot = piece(obj("MoreBackingSpot", (0, 0, z), children=[backing]), (0, -0.45))
    spot["behaviours"][-1]["narrowShape"] = [round(back_w / 8.0, 4), round(back_h / 15.4, 4), 1]
    return obj("MoreMenu", (0, 0, 0), active=False, behaviours=[more], children=[
        spot,
        # Left of the balance, which sits over every panel top-right; the spot
        # holds the place, the heading slides in inside it.
        piece(obj("MoreHeadingSpot", (-2.3, 6.75, z - 0.05), children=[
            obj("MoreHeading", (0, 0, 0), behaviours=[{"class": "tweens", "buttonTween": 3}], children=[
                text("MoreTitle", (0, 0, 0), "MORE", 0.8, color="#ffe27a")])]), (-1.9, 4.9)),
    ] + rows + [piece(text("MoreMessage", (0, -6.95, z - 0.05), "", 0.42, color="#ffe27a"), (0, -5.0))])


def quit_panel():
    quit_game = {"class": "QuitGame", "uiCamera": "/UI/UICamera", "menuButtonRenders": ["./YES", "./NO"],
                 "yesTexture": pair("title.yes"), "noTexture": pair("title.no"), "MenuSelection": "/UI/TitleMenu"}
    return scaled(obj("QuitMenu", (0, 0, -1), active=False, behaviours=[quit_game], children=[
        panel_backing("Quit", 5.2, 4),
        panel_title("Quit", 1.4, "QUIT THE GAME?"),
        # NO first: the keys' first focus is the safe answer.
        button("NO", (1.8, -0.8, 0), 3.0, 1.5, "title.no"),
        button("YES", (-1.8, -0.8, 0), 3.0, 1.5, "title.yes"),
    ]), (3.3, 2.6))


DAILY_GIFTS = [100, 250, 500, 750, 1000]  # shown only: the daily cycle pays its own amounts


def daily_mission():
    """The daily cycle sits outside the hidden reward panel, so it starts with the scene and can
    open the panel by itself in place of the title."""
    return obj("DailyMission", (0, 0, 0), layer=None, behaviours=[{
        "class": "DailyMissionScript", "rewardMenu": "/UI/RewardMenu", "disableMenu": "/UI/TitleMenu",
        "rewardStatus": ["/UI/RewardMenu/Day%dStatus" % d for d in range(1, 6)]}])


def reward_panel():
    days = []
    for d in range(1, 6):
        x = round(-3.0 + (d - 1) * 1.5, 4)
        days.append(button("Day%d" % d, (x, 0.6, 0), 1.35, 1.6, "title.day"))
        days.append(text("Day%dLabel" % d, (x, -0.55, -0.05), "DAY %d" % d, 0.4))
        # The day's coins on its button; its status ("Locked", "Claim", "Claimed") under the label,
        # written by the daily cycle.
        days.append(text("Day%dCoins" % d, (x, 0.0, -0.06), str(DAILY_GIFTS[d - 1]), 0.4, color="#3a1a00"))
        days.append(text("Day%dStatus" % d, (x, -1.0, -0.05), "Locked", 0.4, color="#f0e6ff"))
    reward = {"class": "DailyRewardMenu", "Cam": "/UI/UICamera", "menu": "/UI/TitleMenu", "rewardMenu": "/UI/RewardMenu",
              "Day1_Reward": "./Day1", "Day2_Reward": "./Day2", "Day3_Reward": "./Day3", "Day4_Reward": "./Day4",
              "Day5_Reward": "./Day5", "backButton": "./BackBtn", "Day_RewardTexture": pair("title.day"),
              "BackTexture": pair("title.back")}
    return scaled(obj("RewardMenu", (0, 0, -1), active=False, behaviours=[reward], children=[
        panel_backing("Reward", 7.0, 4),
        panel_title("Reward", 2.5, "DAILY REWARD"),
    ] + days + [button("BackBtn", (0, -2.3, 0), 4.0, 1.3, "title.back")]), (3.7, 3.0))


def coin_balance():
    """The scene's one balance, top-right, nearer than every panel."""
    return anchored(obj("CoinBalance", (2.6, 7.25, -3), children=[
        quad("CoinBack", (0.2, 0, 0.2), 3.0, 0.9, "ui.hudBack"),
        quad("CoinIcon", (-0.8, 0, 0), 0.7, 0.7, "ui.coin"),
        text("CoinText", (0.4, 0, -0.05), "0", 0.6, color="#ffe27a"),
    ]), 1, 1)


def title_scene():
    root = obj("UI", (0, 0, 0), layer=None, children=[
        ui_camera(clear_mode=1, depth=0), title_background(), title_panel(), settings_panel(), more_panel(), quit_panel(),
        reward_panel(), coin_balance(), loading_overlay(), sound_sources()])
    services = obj("Services", (0, 0, 0), layer=None, behaviours=[
        {"class": "TotalCoins", "coinsTxt": "/UI/CoinBalance/CoinText"},
        # The flat buttons' router: the title panel is its main page.
        {"class": "UIController", "mainMenu": "/UI/TitleMenu"}])
    return {"name": "TitleScence", "objects": [services, root, daily_mission(), track_data(), display_helpers()]}


write_json(ART, title_art())
write_json(os.path.join(SCENES, "Splash.json"), splash_scene())
write_json(os.path.join(SCENES, "TitleScence.json"), title_scene())
write_json(GARAGE_ART, {**garage_art(), "animators": GARAGE_ANIMATORS})
write_json(LOCATION_ART, location_art())
write_json(os.path.join(SCENES, "MainMenu.json"), main_menu_scene())
