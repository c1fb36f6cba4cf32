"""What the content generators share: scene objects as the scene files spell
them, writing a JSON document the way the game's content is kept, the output
folder every generator takes (--out, default content/), and the pieces of the
flat screens (button faces, quads, texts, anchoring, the UI camera, the
loading cover and the sound controller) that the run screen and the menus
both use.

The screens are laid out on the UI camera's view: 9 units wide and 16 high
(portrait 9:16), centred on the "UI" object, x to the right and y up. Quads
and texts face the camera (-z); nearer ones (smaller z) draw over farther ones.
"""
import argparse
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def content_dir(description):
    """The folder a generator writes into: --out DIR, else the game's content/."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=os.path.join(ROOT, "content"),
                        help="content folder to write (default: the game's content/)")
    return parser.parse_args().out


# Contact groups: which colliders the physics tests against which (a pair is
# tested only when each one's group is in the other's mask). Named here once;
# check_content.py reads the same table. The rider meets everything; traffic
# meets the rider and other traffic; triggers (close-call zones, coins,
# pickups, road segments) only the rider. Colliders left at the defaults
# (group 1, mask -1: scenery such as the buoys) meet all that lists group 1.
CONTACT_GROUPS = {"default": 1, "rider": 1 << 1, "traffic": 1 << 2, "trigger": 1 << 3}


def contact(group, *meets):
    """The contactGroup / contactMask fields of a BoxCollider in `group`
    meeting the named groups (none named: every group)."""
    mask = -1
    if meets:
        mask = 0
        for g in meets:
            mask |= CONTACT_GROUPS[g]
    return {"contactGroup": CONTACT_GROUPS[group], "contactMask": mask}


RIDER_CONTACT = contact("rider")
TRAFFIC_CONTACT = contact("traffic", "rider", "traffic")
TRIGGER_CONTACT = contact("trigger", "rider")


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


# --- flat screens: art ------------------------------------------------------------

class UiArt:
    """Meshes, textures and materials of a screen, in the order they are made."""

    def __init__(self):
        self.meshes, self.textures, self.materials = {}, {}, {}

    def button_face(self, name, face, label="", icon=None, width=256, height=160, radius=0.3, icon_color="#ffffff"):
        d = {"kind": "button", "width": width, "height": height, "face": face, "radius": radius,
             "labelColor": "#ffffff", "border": "#ffffff38"}
        if label:
            d["label"] = label
        if icon:
            d["icon"] = icon
            d["iconColor"] = icon_color
        self.textures[name] = d
        self.materials[name] = {"shader": "transparent", "texture": name, "doubleSided": True}

    def plain(self, name, color, shader="transparent"):
        self.materials[name] = {"shader": shader, "color": color, "doubleSided": True}

    def doc(self):
        return {"meshes": self.meshes, "textures": self.textures, "materials": self.materials}


def pair(tex):
    """A button's normal and pressed looks."""
    return [tex, tex + ":pressed"]


# --- flat screens: objects --------------------------------------------------------

UI_LAYER = "UI"
UI_MASK = 1 << 5
HALF_W, HALF_H, CAMERA_Z = 4.5, 8.0, -10.0
Z_LOADING = -4.0  # the loading cover is nearest of all


def ui_obj(name, pos=(0, 0, 0), layer=UI_LAYER, **kw):
    return node(name, pos, layer=layer, **kw)


def quad(name, pos, w, h, material, extra=None, **kw):
    b = [{"class": "MeshRenderer", "mesh": "quad", "materials": [material]}] + (extra or [])
    return ui_obj(name, pos, scale=[w, h, 1], behaviours=b, **kw)


def button(name, pos, w, h, tex, **kw):
    """A button: a textured quad with a UI collider, picked by its object name."""
    return quad(name, pos, w, h, tex,
                extra=[{"class": "BoxCollider", "size": [1, 1, 0.2], "contactMask": 0}], **kw)


def rgba(hex_color):
    h = hex_color.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [1]


def text(name, pos, string, size, color="#ffffff", alignment="center", anchor="middleCenter", **kw):
    return ui_obj(name, pos, behaviours=[{"class": "Text3D", "text": string, "size": size, "color": rgba(color),
                                          "alignment": alignment, "anchor": anchor}], **kw)


def _own_half(o):
    """Half the width and height o shows at its own place: a quad's scale, a
    text's estimated box, else nothing known."""
    if "scale" in o["transform"]:
        w, h = o["transform"]["scale"][:2]
        return abs(w) / 2, abs(h) / 2
    for b in o.get("behaviours", []):
        if b["class"] == "Text3D":
            return len(b["text"]) * b["size"] * 0.3, b["size"] / 2
    return None


def anchored(o, ax, ay, reach=None):
    """Keeps o at its place relative to a screen edge or corner (ax, ay in 0..1)
    whatever the window's shape; its position above is where it sits at 9:16.
    The interface size scales it about that point; `reach` (x, y: how far what
    it shows reaches from the point, worked out for a quad or a text) keeps it
    inside its half of the screen (or the whole, centred)."""
    x, y, z = o["transform"]["position"]
    offset = [round(x - (ax * 2 - 1) * HALF_W, 4), round(y - (ay * 2 - 1) * HALF_H, 4), 0]
    anchor = {"class": "ScreenAnchor", "camera": "/UI/UICamera", "x": ax, "y": ay, "distance": z - CAMERA_Z,
              "offset": offset}
    half = _own_half(o)
    if reach is None and half:
        reach = (abs(offset[0]) + half[0], abs(offset[1]) + half[1])
    if reach:
        anchor["reach"] = [round(reach[0], 4), round(reach[1], 4), 0]
    o.setdefault("behaviours", []).append(anchor)
    return o


ALWAYS = 100.0  # a `below` no window is as wide as: the second place at every larger size


def narrow(o, ax, ay, pos, reach, below=0.75):
    """A second place for o's anchor (see anchored): on a view narrower than
    `below` (width over height) at an interface size above 100 %, o sits at
    `pos` (where it is at 9:16 and 100 %) relative to the point (ax, ay), capped
    by `reach` there. Pieces of one row share `below`, so the row re-flows as
    one."""
    anchor = next(b for b in o["behaviours"] if b["class"] == "ScreenAnchor")
    anchor.update({"narrowAspect": below, "narrowX": ax, "narrowY": ay,
                   "narrowOffset": [round(pos[0] - (ax * 2 - 1) * HALF_W, 4),
                                    round(pos[1] - (ay * 2 - 1) * HALF_H, 4), 0],
                   "narrowReach": [round(reach[0], 4), round(reach[1], 4), 0]})
    return o


def scaled(o, reach):
    """The interface size scales o about its own place (a panel, or what a
    tween moves); `reach` (x, y from the screen's middle) keeps it on screen."""
    o.setdefault("behaviours", []).append(
        {"class": "ScreenAnchor", "camera": "/UI/UICamera", "place": False,
         "reach": [round(reach[0], 4), round(reach[1], 4), 0]})
    return o


def ui_camera(clear_mode=1, depth=10):
    return ui_obj("UICamera", (0, 0, -10), layer=None, behaviours=[
        {"class": "Camera", "orthographic": True, "orthographicSize": 8, "nearClip": 0.1, "farClip": 30,
         "depth": depth, "cullingMask": UI_MASK, "clearMode": clear_mode, "backgroundColor": [0.05, 0.09, 0.18, 1]},
        {"class": "InterfaceSize"}])


def loading_overlay(z=Z_LOADING):
    return ui_obj("Loading", (0, 0, z), active=False, children=[
        quad("LoadingBack", (0, 0, 0.1), 9.6, 17, "ui.loading"),
        text("LoadingText", (0, -1.4, -0.05), "LOADING...", 0.6),
        quad("Spinner", (0, 0.4, 0), 1.4, 1.4, "ui.spinner",
             extra=[{"class": "LoadingSpin", "rotationDirection": [0, 0, -240]}]),
    ])


def sound_sources():
    """The sound controller's sources, one per sound and music value, and the booster."""
    sfx = [("click", False, 0.8), ("crash", False, 1.0), ("brake", False, 0.7), ("coin", False, 0.6),
           ("slider", False, 0.6), ("powerup", False, 0.8), ("purchase", False, 0.8), ("swipe", False, 0.6),
           ("engine", True, 0.45), ("dead", False, 0.9)]
    music = [("music_run", True, 0.5), ("traffic", True, 0.35), ("music_menu", True, 0.5), ("game_over", False, 0.7)]
    children, sfx_paths, music_paths = [], [], []
    for i, (clip, loop, vol) in enumerate(sfx):
        n = "Sfx%d_%s" % (i, clip)
        children.append(ui_obj(n, layer=None, behaviours=[
            {"class": "AudioSource", "clip": clip, "loop": loop, "volume": vol, "playOnEnable": False}]))
        sfx_paths.append("./" + n)
    for i, (clip, loop, vol) in enumerate(music):
        n = "Music%d_%s" % (i, clip)
        children.append(ui_obj(n, layer=None, behaviours=[
            {"class": "AudioSource", "clip": clip, "loop": loop, "volume": vol, "playOnEnable": False}]))
        music_paths.append("./" + n)
    # The booster plays while enabled.
    children.append(ui_obj("Booster", layer=None, behaviours=[
        {"class": "AudioSource", "clip": "booster", "loop": True, "volume": 0.7, "enabled": False}]))
    return ui_obj("Sound", layer=None, behaviours=[
        {"class": "SoundController", "asSFX_Sounds": sfx_paths, "asBg_Musics": music_paths,
         "boostAudioControl": "./Booster"}], children=children)


def game_services_binding(o, method):
    """Makes a button call the game-services manager (GooglePlayManager, which
    lives from the splash on) on release: a pointer binding onto the button's
    own GooglePlayButton, which forwards the call. The menu that picks the
    button by name does nothing more with it."""
    o.setdefault("behaviours", []).extend([
        {"class": "GooglePlayButton"},
        {"class": "PointerBinding", "onPointerUp": {"target": ".", "method": method}}])
    return o


def track_data(name="Analytics"):
    """The scene's screen report (TrackDataScript) on an object of its own."""
    return {"name": name, "behaviours": [{"class": "TrackDataScript"}]}


def display_helpers():
    """Placed in every scene: the frame-rate display, hidden until F3 shows it
    (and hides it again), and the screenshot key G."""
    return node("DisplayHelpers", behaviours=[
        {"class": "takeScreenShot"},
        {"class": "KeyToggle", "control": "F3", "target": "/DisplayHelpers/FrameRate"},
    ], children=[
        # Below the run screen's top-left counters and camera button.
        node("FrameRate", active=False, behaviours=[{"class": "HUDFPS", "startRect": [10, 200, 100, 40]}])])
