#!/usr/bin/env python3
"""Writes the menus' content: the menu scene content/scenes/MainMenu.json (the
saved state, the location menu and its coin balance). Its button faces and
panels are in content/art/ui.json (see make_ui_content.py); the layout of the
flat screens is described in content_common.py. Run it again after changing a
number here; the output is plain JSON and is what the game reads.

    python3 tools/make_menu_content.py [--out DIR]
"""
import os

from content_common import anchored, button, content_dir, loading_overlay, pair, quad, sound_sources, text, \
    ui_camera, write_json
from content_common import ui_obj as obj

OUT = content_dir(__doc__)
SCENES = os.path.join(OUT, "scenes")


def main_menu_scene():
    menu = {"class": "RunStartMenu", "uiCamera": "/UI/UICamera", "coinText": "./CoinBalance/CoinText",
            "seaCityRender": "./SeaCity", "levelTexture": pair("ui.seaCity"), "LadingSpin": "/UI/Loading"}
    panel = obj("LocationMenu", (0, 0, 0), behaviours=[menu], children=[
        quad("MenuBack", (0, 0, 0.2), 8.0, 9.0, "ui.panel"),
        text("MenuTitle", (0, 3.3, -0.05), "ZELVORIN", 1.0, color="#ffe27a"),
        text("MenuSub", (0, 2.3, -0.05), "Pick a place to ride", 0.5, color="#b8c4d8"),
        button("SeaCity", (0, 0.3, 0), 6.0, 2.0, "ui.seaCity"),
        anchored(obj("CoinBalance", (2.6, 7.25, 0), children=[
            quad("CoinBack", (0.2, 0, 0.2), 3.0, 0.9, "ui.hudBack"),
            quad("CoinIcon", (-0.8, 0, 0), 0.7, 0.7, "ui.coin"),
            text("CoinText", (0.4, 0, -0.05), "0", 0.6, color="#ffe27a"),
        ]), 1, 1),
    ])
    loading = loading_overlay(z=-4)  # the run screen's depth, written as the whole number the scene has
    root = obj("UI", (0, 0, 0), layer=None, children=[ui_camera(clear_mode=0, depth=0), panel, loading,
                                                      sound_sources()])
    # The saved state of the menus: the selected-bike record and the coin wallet.
    saved = obj("SavedState", (0, 0, 0), layer=None, behaviours=[
        {"class": "MainController"},
        {"class": "TotalCoins", "coinsTxt": "/UI/LocationMenu/CoinBalance/CoinText"}])
    return {"name": "MainMenu", "objects": [saved, root]}


write_json(os.path.join(SCENES, "MainMenu.json"), main_menu_scene())
