#!/usr/bin/env python3
"""Writes the run interface's content: content/art/ui.json (button faces,
panels, gauges; the menus use them too) and the run screen template
content/templates/ui/RunScreen.json (root object "UI", included by the
location scenes). Run it again after changing a number here; the output is
plain JSON and is what the game reads. The layout of the flat screens is
described in content_common.py.

    python3 tools/make_ui_content.py [--out DIR]
"""
import os

from content_common import (Z_LOADING, UiArt, anchored, narrow, scaled, button, content_dir, loading_overlay, pair, quad,
                            sound_sources, text, ui_camera, write_json)
from content_common import ui_obj as obj
from content_common import game_services_binding

OUT = content_dir(__doc__)
ART = os.path.join(OUT, "art", "ui.json")
TEMPLATES = os.path.join(OUT, "templates", "ui")

art = UiArt()
button_face, plain = art.button_face, art.plain
meshes, textures, materials = art.meshes, art.textures, art.materials

# --- art ------------------------------------------------------------------------------

button_face("ui.steerLeft", "#16233ecc", icon="left", width=256, height=224, radius=0.4)
button_face("ui.steerRight", "#16233ecc", icon="right", width=256, height=224, radius=0.4)
button_face("ui.brake", "#c9372c", label="BRAKE")
button_face("ui.nitro", "#1f6fff", label="NITRO")
button_face("ui.pause", "#16233ecc", icon="pause", width=128, height=128, radius=0.35)
button_face("ui.camera", "#16233ecc", icon="camera", width=128, height=128, radius=0.35)
button_face("ui.resume", "#3fa34d", label="RESUME", icon="play", width=320, height=128)
button_face("ui.retry", "#e8912f", label="RETRY", icon="restart", width=320, height=128)
button_face("ui.home", "#2d6cdf", label="HOME", icon="home", width=320, height=128)
button_face("ui.share", "#3b5998", label="SHARE", icon="share", width=336, height=128)
button_face("ui.top", "#7a4fd6", label="TOP", icon="trophy", width=336, height=128)
button_face("ui.awards", "#c28a12", label="AWARDS", icon="star", width=336, height=128)
button_face("ui.more", "#2a9d8f", label="MORE", icon="cart", width=336, height=128)
button_face("ui.replay", "#c0392b", label="REPLAY", icon="play", width=336, height=128)
button_face("ui.seaCity", "#1f8fd6", label="SEA CITY", icon="play", width=480, height=160)
button_face("ui.coin", "#00000000", icon="coin", width=64, height=64, icon_color="#f5c542")
button_face("ui.avatar", "#f2c94c", icon="star", width=64, height=64, radius=0.5, icon_color="#5a3d00")
button_face("ui.spinner", "#00000000", icon="restart", width=128, height=128, icon_color="#ffffff")
button_face("ui.newBest", "#e0452b", label="NEW BEST", icon="star", width=320, height=112, radius=0.45)
button_face("ui.dial", "#101828cc", width=192, height=192, radius=0.5)

textures["ui.speedBar"] = {"kind": "gradient", "width": 64, "height": 8, "direction": "horizontal",
                           "colors": ["#3fd0ff", "#ffd43f", "#ff5a3f"]}
textures["ui.nitroBar"] = {"kind": "gradient", "width": 64, "height": 8, "direction": "horizontal",
                           "colors": ["#7fe3ff", "#2f7bff"]}
# The gauge's alpha falls from the bottom to the top: raising the cut-off hides it from the top.
textures["ui.nitroGauge"] = {"kind": "gradient", "width": 16, "height": 128, "direction": "vertical",
                             "colors": ["#7fe3ff00", "#2f7bffff"]}
# Shaped like the screen (the glass quad is 9.6 x 17), struck above and left of the middle.
textures["ui.cracks"] = {"kind": "cracks", "width": 288, "height": 512, "rays": 15, "rings": 4,
                         "centerX": 0.44, "centerY": 0.4, "lineWidth": 0.005, "color": "#f4fbffc0", "seed": 7}
# Fainter and sparser than the nitro lines: streamed at cruise by RideFeel.
textures["ui.cruiseLines"] = {"kind": "stripes", "width": 64, "height": 256, "count": 7, "direction": "vertical",
                              "colors": ["#ffffff34", "#00000000", "#00000000", "#00000000"]}
materials["ui.cruiseLines"] = {"shader": "transparent", "texture": "ui.cruiseLines", "doubleSided": True}
textures["ui.speedLines"] = {"kind": "stripes", "width": 64, "height": 256, "count": 10, "direction": "vertical",
                             "colors": ["#ffffff58", "#00000000", "#00000000"]}
materials["ui.nitroGauge"] = {"shader": "cutout", "texture": "ui.nitroGauge", "floats": {"_Cutoff": 0.5},
                              "doubleSided": True}
materials["ui.cracks"] = {"shader": "transparent", "texture": "ui.cracks", "doubleSided": True}
materials["ui.speedLines"] = {"shader": "transparent", "texture": "ui.speedLines", "doubleSided": True}
# The rival avatar rests at scale 3, so its own quad is small.
meshes["ui.avatar"] = {"shape": "quad", "width": 0.24, "height": 0.24}
# So is the new-best badge, which grows to scale 3 when shown.
meshes["ui.newBadge"] = {"shape": "quad", "width": 0.64, "height": 0.22}
plain("ui.panel", [0.04, 0.06, 0.12, 0.82])
plain("ui.hudBack", [0.04, 0.06, 0.12, 0.45])
plain("ui.gaugeBack", [0.06, 0.08, 0.14, 0.7])
plain("ui.needle", [1.0, 0.25, 0.2, 1], shader="unlit")
plain("ui.redTint", [0.6, 0.0, 0.0, 0.25])
plain("ui.loading", [0.02, 0.03, 0.06, 0.96])

# --- objects -------------------------------------------------------------------------

# z: the HUD at 0, panels in front of it, the crack overlay in front of all of those,
# the end panel, and the loading screen (Z_LOADING) nearest.
Z_HUD, Z_PAUSE, Z_GLASS, Z_END = 0.0, -1.0, -2.0, -3.0
assert Z_END > Z_LOADING


def coin_counter():
    return obj("Coins", (-3.1, 7.25, 0), children=[
        quad("CoinBack", (0.35, 0, 0.2), 2.3, 0.9, "ui.hudBack"),
        quad("CoinIcon", (-0.45, 0, 0), 0.7, 0.7, "ui.coin"),
        text("CoinsText", (0.55, 0, -0.05), "000", 0.6, color="#ffe27a"),
    ])


def distance_counter():
    return obj("Distance", (0.0, 7.25, 0), children=[
        quad("DistanceBack", (0, 0, 0.2), 2.6, 0.9, "ui.hudBack"),
        text("DistanceText", (0, 0, -0.05), "0 m", 0.6),
    ])


def rival_display():
    return obj("RivalDisplay", (2.55, 6.1, 0), behaviours=[
        {"class": "BeatPlayerScore", "topPLayerName": "./RivalName", "topPlayerScoreText": "./RivalGap",
         "player_Avatar": "./Avatar"}], children=[
        quad("RivalBack", (0.15, 0, 0.2), 3.2, 1.25, "ui.hudBack"),
        # Rests at scale 3 and pulses to 3.5 when a rival is passed.
        obj("Avatar", (-1.05, 0, 0), scale=[3, 3, 3], behaviours=[
            {"class": "MeshRenderer", "mesh": "ui.avatar", "materials": ["ui.avatar"]}]),
        text("RivalName", (0.35, 0.25, -0.05), "", 0.45, color="#ffe27a"),
        text("RivalGap", (0.35, -0.28, -0.05), "", 0.45),
    ])


def speedometer():
    # The needle's parents stay unrotated, so its world turn about z is its own.
    return obj("SpeedCanvasBar", (0, -6.2, 0), children=[
        quad("Dial", (0, 0, 0.2), 2.4, 2.4, "ui.dial"),
        obj("Needle", (0, 0, 0), children=[
            # Points down at angle 0; a higher angle turns it up the right side.
            quad("NeedleBar", (0, -0.55, -0.02), 0.12, 1.1, "ui.needle"),
        ]),
        # The speed strip sits on the dial's lower rim, in a back of its own, so
        # the two read as one instrument.
        quad("SpeedBarBack", (0, -1.12, 0.1), 1.9, 0.36, "ui.gaugeBack"),
        obj("SpeedBar", (0, -1.12, 0), behaviours=[
            {"class": "FilledImage", "texture": "ui.speedBar", "width": 1.7, "height": 0.2,
             "fillMethod": "horizontal", "fillOrigin": "left", "fillAmount": 0}]),
        text("SpeedText", (0, 0.45, -0.05), "30", 0.5),
        text("SpeedUnit", (0, -0.62, -0.05), "km/h", 0.4, color="#b8c4d8"),
    ])


def nitro_group():
    # The gauge's behaviour sits outside this group (see NitrousGauge): pausing
    # hides the group, and enabling the gauge again would reload the shop stock.
    return obj("NitrousUiParent", (0, 0, 0), children=[
        button("NitrousButton", (3.3, -4.35, 0), 1.9, 1.2, "ui.nitro"),
        # One gauge: the filled bar in its back above the button, the amount
        # inside the back on the right. (The indicator also writes the cut-off
        # of the "ui.nitroGauge" material; nothing on screen draws with it.)
        quad("NitroGaugeBack", (3.3, -3.45, 0.1), 1.9, 0.46, "ui.gaugeBack"),
        obj("NitroBar", (2.98, -3.45, 0), behaviours=[
            {"class": "FilledImage", "texture": "ui.nitroBar", "width": 1.1, "height": 0.22,
             "fillMethod": "horizontal", "fillOrigin": "left", "fillAmount": 0}]),
        text("NitroCount", (3.86, -3.45, -0.05), "000", 0.4, color="#bfe9ff"),
    ])


def pause_menu():
    return scaled(obj("PauseMenu", (0, 0, Z_PAUSE), active=False, children=[
        quad("PauseBack", (0, 0, 0.1), 7.4, 7.2, "ui.panel"),
        text("PauseTitle", (0, 2.6, -0.05), "PAUSED", 0.9),
        button("resume", (0, 1.0, 0), 4.6, 1.3, "ui.resume"),
        button("PlayAgain", (0, -0.6, 0), 4.6, 1.3, "ui.retry"),
        button("mainmenu", (0, -2.2, 0), 4.6, 1.3, "ui.home"),
    ]), (3.7, 3.6))


END_DROP = 0.35  # the results sit this far below the screen's middle
END_ROW_GAP = 0.2  # between two rows of the results' buttons


def end_row(i):
    """The middle of the results' i-th row of buttons (1.3 high) from the top."""
    return round(1.05 - i * (1.3 + END_ROW_GAP), 4)


def game_end_menu():
    # Shown 2 s after the crash (time runs then), so it may slide in; it sits a
    # little low so its top clears the rival box, which keeps showing. The
    # results count up on it: coins, then distance, then the best distance.
    results = {"class": "EndScoreDisplayer", "coinsText": "./CoinsRow/CoinsFigure",
               "distancetext": "./DistanceRow/DistanceFigure", "bestDistanceText": "./BestRow/BestFigure",
               "NewSticker": "./BestRow/NewSticker"}
    return scaled(obj("GameEndMenu", (0, -END_DROP, Z_END), active=False,
               behaviours=[{"class": "tweens", "buttonTween": 3}, results], children=[
        # Far wider and taller than any window: the whole screen dims, landscape too.
        quad("EndDim", (0, 0, 0.2), 120, 40, "ui.hudBack"),
        quad("EndBack", (0, 0, 0.1), 8.2, 11.6, "ui.panel"),
        text("GameOverText", (0, 4.9, -0.05), "GAME OVER", 0.9, color="#ff7a6b"),
        obj("CoinsRow", (0, 3.85, 0), children=[
            quad("CoinsIcon", (-2.6, 0, 0), 0.6, 0.6, "ui.coin"),
            text("CoinsLabel", (-2.1, 0, -0.05), "COINS", 0.45, color="#b8c4d8", alignment="left",
                 anchor="middleLeft"),
            text("CoinsFigure", (3.0, 0, -0.05), "0", 0.6, color="#ffe27a", alignment="right",
                 anchor="middleRight"),
        ]),
        obj("DistanceRow", (0, 3.05, 0), children=[
            text("DistanceLabel", (-2.9, 0, -0.05), "DISTANCE", 0.45, color="#b8c4d8", alignment="left",
                 anchor="middleLeft"),
            text("DistanceFigure", (3.0, 0, -0.05), "0", 0.6, alignment="right", anchor="middleRight"),
        ]),
        obj("BestRow", (0, 2.25, 0), children=[
            text("BestLabel", (-2.9, 0, -0.05), "BEST", 0.45, color="#b8c4d8", alignment="left",
                 anchor="middleLeft"),
            # Hidden until a new best; it grows to scale 3 from its small resting scale.
            obj("NewSticker", (-0.6, 0, -0.1), scale=[0.5, 0.5, 0.5], active=False, behaviours=[
                {"class": "MeshRenderer", "mesh": "ui.newBadge", "materials": ["ui.newBest"]}]),
            text("BestFigure", (3.0, 0, -0.05), "", 0.6, color="#7fe3ff", alignment="right",
                 anchor="middleRight"),
        ]),
        # Five rows of buttons 1.3 high, END_ROW_GAP apart, from under the
        # best distance to just inside the panel's lower edge.
        button("PlayAgain", (0, end_row(0), 0), 5.0, 1.3, "ui.retry"),
        button("mainmenu", (0, end_row(1), 0), 5.0, 1.3, "ui.home"),
        button("fShare", (-1.9, end_row(2), 0), 3.4, 1.3, "ui.share"),
        game_services_binding(button("Top_player", (1.9, end_row(2), 0), 3.4, 1.3, "ui.top"), "ShowLeaderBoardUI"),
        game_services_binding(button("Achive", (-1.9, end_row(3), 0), 3.4, 1.3, "ui.awards"), "ShowAchievementsUI"),
        button("moreGames", (1.9, end_row(3), 0), 3.4, 1.3, "ui.more"),
        # Rides the run that just ended again; its badge is on the run screen.
        quad("ReplayRun", (0, end_row(4), 0), 3.4, 1.3, "ui.replay", extra=[
            {"class": "BoxCollider", "size": [1, 1, 0.2], "contactMask": 0},
            {"class": "ReplayButton"},
            {"class": "PointerBinding", "onPointerUp": {"target": "/UI/GameEndMenu/ReplayRun", "method": "PlayLastRun"}}]),
        daily_road_panel(),
    ]), (4.1, 6.2))


def daily_road_panel():
    # Under the results, after a daily run only: the road's date, place and today's best.
    # The results' reach grows to its lower edge while it shows (from the
    # screen's middle: the results sit END_DROP below it).
    y, h = -6.75, 1.1
    panel = {"class": "DailyRoad", "titleText": "./DailyTitle", "locationText": "./DailyPlace",
             "bestText": "./DailyBest", "onlyAfterDailyRun": True, "panelAnchor": "/UI/GameEndMenu",
             "panelReach": round(-y + h / 2 + END_DROP, 4)}
    return obj("DailyRoad", (0, y, 0), behaviours=[panel], children=[
        quad("DailyBack", (0, 0, 0.1), 8.2, h, "ui.panel"),
        text("DailyTitle", (0, 0.32, -0.05), "", 0.28, color="#b8c4d8"),
        text("DailyPlace", (0, 0.0, -0.05), "", 0.3),
        text("DailyBest", (0, -0.33, -0.05), "", 0.34, color="#ffe27a"),
    ])


def replay_badge():
    # The badge is shown while a replay rides, under the distance.
    badge = {"class": "ReplayBadge", "badge": "./ReplayBadge", "badgeText": "./ReplayBadge/ReplayBadgeText"}
    # Where the ghost marker sits in a run: a replay shows no ghost.
    return obj("ReplayBadgeHolder", (0, 5.0, 0), behaviours=[badge], children=[
        obj("ReplayBadge", (0, 0, 0), active=False, children=[
            quad("ReplayBadgeBack", (0, 0, 0.05), 4.2, 0.9, "ui.hudBack"),
            text("ReplayBadgeText", (0, 0, -0.05), "REPLAY", 0.55, color="#ff7a6b"),
        ]),
    ])


def ghost_marker():
    # How far the best run's ghost is ahead or behind; shown by GhostRider.
    return obj("GhostMarkerHolder", (0, 5.0, 0), children=[
        obj("GhostMarker", (0, 0, 0), active=False, children=[
            quad("GhostMarkerBack", (0, 0, 0.05), 4.6, 0.75, "ui.hudBack"),
            text("GhostMarkerText", (0, 0, -0.05), "GHOST", 0.45, color="#8fd8ff"),
        ]),
    ])


def glass_break():
    # With reduced motion a still dim is shown in place of the tint and the cracks.
    return obj("GlassBreak", (0, 0, Z_GLASS), active=False, children=[
        quad("RedTint", (0, 0, 0.05), 9.6, 17, "ui.redTint"),
        quad("Cracks", (0, 0, 0), 9.6, 17, "ui.cracks"),
        quad("StillDim", (0, 0, 0.02), 30, 17, "ui.hudBack", active=False),
    ])


def coin_award():
    # The message rises to its holder for a second, then hides itself: the
    # next close call can pay only once it is hidden again. It draws nothing
    # itself: while it is shown, CoinAwardPop draws the "+10" by the coin
    # counter (CoinAwardPopup), where the coins it pays land.
    return obj("CoinAwardHolder", (0, 1.6, -0.5), children=[
        obj("CoinAward", (0, -1.2, 0), active=False,
            behaviours=[{"class": "tweens", "buttonTween": 5, "canDisableOnComplete": True},
                        {"class": "CoinAwardPop", "popup": "/UI/HUD/CoinAwardSpot/CoinAwardPopup", "drift": [0, 0.35, 0]}]),
    ])


def coin_award_spot():
    # Just under the coin counter (the screen's edge leaves no room above it);
    # the anchor holds the spot, the popup moves inside it.
    return obj("CoinAwardSpot", (-2.35, 6.05, -0.5), children=[
        obj("CoinAwardPopup", (0, 0, 0), active=False, children=[
            text("CoinAwardShadow", (0.05, -0.05, 0.02), "+10", 0.95, color="#3a2a00"),
            text("CoinAwardText", (0, 0, 0), "+10", 0.95, color="#ffd43f"),
        ]),
    ])


def tutorial():
    content = obj("TutoContent", (0, 0.6, -0.5), children=[
        quad("TutoBack", (0, 0, 0.1), 7.6, 3.4, "ui.panel"),
        text("TutoLine1", (0, 0.9, -0.05), "Hold LEFT or RIGHT to steer", 0.5),
        text("TutoLine2", (0, 0.0, -0.05), "BRAKE slows you down", 0.45, color="#ffb0a8"),
        text("TutoLine3", (0, -0.8, -0.05), "NITRO burns the gauge for speed", 0.45, color="#bfe9ff"),
    ])
    tuto = obj("TiltTutorial", (0, 0, 0), scale=[0, 0, 0], behaviours=[
        {"class": "TiltTuto", "description": "./TutoContent", "controller": "/GameController"}],
        children=[content])
    return obj("TutorialParent", (0, 0, 0), active=False, children=[tuto])


def steer_bindings():
    """The gamepad's steering onto the same flags as the on-screen buttons (the
    keyboard's steer keys are the run screen's, which the player may change)."""
    def key(control, method):
        return {"class": "KeyBinding", "control": control,
                "onDown": {"target": "/UI", "method": method, "arg": "Down"},
                "onUp": {"target": "/UI", "method": method, "arg": "Up"}}
    b = [key("GamepadDpadLeft", "LeftMoveBtn"), key("GamepadDpadRight", "RightMoveBtn")]
    b.append({"class": "AxisBinding", "axis": "GamepadLeftX", "threshold": 0.5,
              "onNegativeDown": {"target": "/UI", "method": "LeftMoveBtn", "arg": "Down"},
              "onNegativeUp": {"target": "/UI", "method": "LeftMoveBtn", "arg": "Up"},
              "onPositiveDown": {"target": "/UI", "method": "RightMoveBtn", "arg": "Down"},
              "onPositiveUp": {"target": "/UI", "method": "RightMoveBtn", "arg": "Up"}})
    return obj("DesktopControls", layer=None, behaviours=b)


BOTTOM = 3.125  # the run screen's bottom row's one reach across on a narrow view (see run_screen)


def run_screen():
    ui_control = {
        "class": "UIControl", "UICamera": "./UICamera",
        "pauseMenu": "./PauseMenu", "pauseButton": "./HUD/pauseIngame",
        "coinIngameCointainer": "./HUD/Coins", "distanceInGameContainer": "./HUD/Distance",
        "speedCanvasBar": "./HUD/SpeedCanvasBar", "NitrousUiParent": "./HUD/NitrousUiParent",
        "GlassBreak": "./GlassBreak", "GameEndMenu": "./GameEndMenu", "Loading": "./Loading",
        "TutorialParent": "./TutorialParent", "messageParent": "./CoinAwardHolder/CoinAward",
        "coinMessageText": "./HUD/CoinAwardSpot/CoinAwardPopup/CoinAwardText",
        "coinMessageTextShadow": "./HUD/CoinAwardSpot/CoinAwardPopup/CoinAwardShadow",
        "speedoMeterNeedle": "./HUD/SpeedCanvasBar/Needle",
        # Degrees by needle index: riding, braking, nitro (the bike index and 5 are added).
        "needleRotations": [60, 20, 120],
        "pauseButtonRenderer": "./HUD/pauseIngame", "pauseButtonTex": pair("ui.pause"),
        "brakeRenderer": "./HUD/BrakeButton", "brakeButtonTex": pair("ui.brake"),
        "nitrousButtonRenderer": "./HUD/NitrousUiParent/NitrousButton", "nitrousButton": pair("ui.nitro"),
        "CameraChangeAngleRenderer": "./HUD/CameraChangeAngleBtn", "CameraChangeAngleText": pair("ui.camera"),
        "reusmeBtnrender": "./PauseMenu/resume", "reusmeBtnTex": pair("ui.resume"),
        "replayBtnrender": "./PauseMenu/PlayAgain", "replayBtnTex": pair("ui.retry"),
        "replyBtnonend": "./GameEndMenu/PlayAgain", "replyBtnonendTEx": pair("ui.retry"),
        "homeBtnrender": "./PauseMenu/mainmenu", "homeBtnOnend": "./GameEndMenu/mainmenu",
        "homeBtnTex": pair("ui.home"),
        "fbShareBtn": "./GameEndMenu/fShare", "fbshareTexture": pair("ui.share"),
        "topScoresBtn": "./GameEndMenu/Top_player", "topScoreTexture": pair("ui.top"),
        "achiveBtm": "./GameEndMenu/Achive", "achiveBtnTexture": pair("ui.awards"),
        "moreGamesRender": "./GameEndMenu/moreGames", "moregamesTex": pair("ui.more"),
    }
    # The in-run display; only its parts are ever hidden, never the group.
    hud = obj("HUD", (0, 0, Z_HUD), layer=None, children=[
        # At 9:16 the top row and the bottom row are nearly full at 100 %: their
        # pieces grow only until they would meet their neighbour (a reach that
        # counts the neighbour's share), fully where the window is wider. On a
        # narrow view at a larger size the rows re-flow instead (narrow): the
        # distance goes under pause, the rival box (and the replay badge or the
        # ghost marker under it) drops below the top row; at the bottom the
        # speedometer and the brake stack above the left steer button and the
        # nitro sits above the right one, clear of the rider in the middle.
        # Neighbours at different anchors share the room between them in their
        # reaches; the top row's pieces have one reach across, and so have the
        # bottom's, so each row keeps one scale (the bottom's 4.5 / 3.125 of
        # its size at 9:16). The brake's column passes the screen's middle at
        # the larger sizes, so its height is not capped (the ghost marker's
        # place above it is kept by the test of overlaps).
        narrow(anchored(coin_counter(), 0, 1, reach=(2.9 + 1.3, 1.2)), 0, 1, (-3.1, 7.25), (2.9, 1.2)),
        anchored(coin_award_spot(), 0, 1),
        narrow(anchored(distance_counter(), 0.5, 1, reach=(1.3 + 2.9, 1.2)), 1, 1, (3.05, 6.25), (2.9, 2.2)),
        narrow(anchored(rival_display(), 1, 1, reach=(3.7, 2.55)), 0.5, 1, (0, 5.125), (1.75 + 1.15, 3.5)),
        narrow(anchored(button("pauseIngame", (3.85, 7.35, 0), 1.0, 1.0, "ui.pause"), 1, 1),
               1, 1, (3.85, 7.35), (2.9, 1.15)),
        narrow(anchored(button("CameraChangeAngleBtn", (-3.85, 5.5, 0), 0.9, 0.9, "ui.camera"), 0, 1),
               0, 1, (-3.85, 5.5), (1.1 + 1.8, 2.95)),
        narrow(anchored(button("LeftMove", (-3.05, -6.75, 0), 2.7, 2.4, "ui.steerLeft"), 0, 0, reach=(2.8 + 1.2, 2.45)),
               0, 0, (-3.05, -6.8), (BOTTOM, 2.4)),
        narrow(anchored(button("RightMove", (3.05, -6.75, 0), 2.7, 2.4, "ui.steerRight"), 1, 0, reach=(2.8 + 1.2, 2.45)),
               1, 0, (3.05, -6.8), (BOTTOM, 2.4)),
        narrow(anchored(button("BrakeButton", (-3.3, -4.35, 0), 1.9, 1.2, "ui.brake"), 0, 0),
               0, 0, (-3.45, -2.4), (BOTTOM, 0)),
        narrow(anchored(nitro_group(), 1, 0, reach=(2.8, 4.95)), 1, 0, (0.15, -0.6), (BOTTOM, 4.18)),
        narrow(anchored(speedometer(), 0.5, 0, reach=(1.2 + 2.8, 3.0)), 0, 0, (-3.2, -4.25), (BOTTOM, 4.95)),
        narrow(anchored(replay_badge(), 0.5, 1), 0.5, 1, (0, 4.0), (2.1, 4.45)),
        narrow(anchored(ghost_marker(), 0.5, 1), 0.5, 1, (0, 4.0), (2.3, 4.375)),
    ])
    children = [
        ui_camera(),
        hud,
        obj("NitrousGauge", (0, 0, 0), layer=None, behaviours=[
            {"class": "NitrousIndicator", "nitrousDecrementSpeed": 4.0, "progress": "ui.nitroGauge",
             "barScaler": "../HUD/NitrousUiParent/NitroBar", "countDown": "../HUD/NitrousUiParent/NitroCount"}]),
        obj("Speedometer", (0, 0, 0), layer=None, behaviours=[
            {"class": "SpeedBarControll", "Needle": "../HUD/SpeedCanvasBar/Needle",
             "speedMeter": "../HUD/SpeedCanvasBar/SpeedBar", "speedText": "../HUD/SpeedCanvasBar/SpeedText"}]),
        # Shown by the bike while nitro burns.
        obj("SpeedLines", (0, 0, -0.2), tag="SpeedParticle", layer=None, children=[
            quad("SpeedLinesLeft", (-3.9, 0.5, 0), 1.2, 11, "ui.speedLines"),
            quad("SpeedLinesRight", (3.9, 0.5, 0), 1.2, 11, "ui.speedLines"),
        ]),
        # Shown while riding (RideFeel), under the nitro lines.
        obj("CruiseLines", (0, 0, -0.15), layer=None, children=[
            quad("CruiseLinesLeft", (-4.1, 0.5, 0), 1.0, 12, "ui.cruiseLines"),
            quad("CruiseLinesRight", (4.1, 0.5, 0), 1.0, 12, "ui.cruiseLines"),
        ]),
        coin_award(),
        tutorial(),
        pause_menu(),
        glass_break(),
        game_end_menu(),
        loading_overlay(),
        # The cover the run-start ad routine shows while an interstitial is up.
        quad("BlankLoading", (0, 0, -5), 9.6, 17, "ui.loading", active=False),
        sound_sources(),
        steer_bindings(),
    ]
    return obj("UI", (0, 500, 0), layer=None, behaviours=[ui_control], children=children)


write_json(ART, art.doc())
write_json(os.path.join(TEMPLATES, "RunScreen.json"), run_screen())
