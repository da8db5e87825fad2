"""The six runners: models built from shaped parts on a joint hierarchy, and the state machine whose
clips pose those joints (tools/content/make_progression.py writes what `files()` returns).

Every model has the same joints, so one controller animates all of them:

    <Name>            the Animator
      Rig             whole-body bob, lean and turn
        Hips
          Torso       chest, back accessory
            Head      face, hair, hat
            ArmL/ArmR       shoulders; ForearmL/ForearmR elbows, hands at the end
          LegL/LegR         hips; ShinL/ShinR knees, shoes at the end
      Spine01         where the carousel hangs the shadow

The runner faces +z and stands about 1.7 units tall. Clips key every joint channel in every state
so that a cross-fade between any two states moves each joint smoothly (no pops).
"""
import json

import world_art

MODEL_CONTROLLER = "CarouselCharacter"
CONTROLLER_PATH = f"animations/{MODEL_CONTROLLER}.controller.json"

SKIN = {"light": "#f6d2b4", "warm": "#e8b48c", "tan": "#c98a5e", "deep": "#8d5a3b"}
EYE = "#1c1a2a"
WHITE = "#fbfbf6"

# Each look: skin, hair, top, trousers, shoes, accent; hair style; headwear; back accessory.
LOOKS = {
    "Pip": dict(skin="light", hair="#7a4a26", top="#f4c430", legs="#3b5aa8", shoes="#e2463c", accent="#ffffff",
                style="tuft", hat=None, back="backpack"),
    "Juniper": dict(skin="warm", hair="#2b1d16", top="#3fae6a", legs="#2f3a4a", shoes="#f2f2f2", accent="#f7d046",
                    style="ponytail", hat="cap", back=None),
    "Bramble": dict(skin="tan", hair="#5b3a22", top="#8d5a3b", legs="#4a3424", shoes="#2a2320", accent="#e9c9a0",
                    style="none", hat="bearhood", back="tail"),
    "Saffron": dict(skin="light", hair="#c2462a", top="#ff8c2e", legs="#7a2f6b", shoes="#5a2a80", accent="#ffe45c",
                    style="pigtails", hat="party", back="scarf"),
    "Ottoline": dict(skin="deep", hair="#1a1420", top="#7b5cd6", legs="#2a2240", shoes="#14121c", accent="#e8c050",
                     style="bob", hat="tophat", back="cape"),
    "Zephyr": dict(skin="warm", hair="#e8f4ff", top="#3ab0e8", legs="#1f2f48", shoes="#ffd23c", accent="#ff5fa2",
                   style="spikes", hat="headphones", back="board"),
}


def part(name, shape, position, scale, colour, rotation=None):
    return world_art.mesh(name, position, scale, colour, shape, rotation)


def joint(name, position, children):
    return {"name": name, "position": position, "children": children}


def face(look):
    eyes = []
    for side, x in (("L", -0.09), ("R", 0.09)):
        eye = part(f"Eye{side}", "Sphere", [x, 0.03, 0.2], [0.085, 0.1, 0.05], WHITE)
        eye["children"] = [part(f"Pupil{side}", "Sphere", [0, -0.05, 0.35], [0.62, 0.62, 0.6], EYE)]
        eyes.append(eye)
        eyes.append(part(f"Brow{side}", "Box", [x, 0.11, 0.205], [0.08, 0.018, 0.02], look["hair"],
                         [0, 0, 8 if x < 0 else -8]))
        eyes.append(part(f"Cheek{side}", "Sphere", [x * 1.45, -0.05, 0.17], [0.06, 0.035, 0.03], "#f08a8a"))
    eyes.append(part("Nose", "Sphere", [0, -0.02, 0.23], [0.045, 0.04, 0.04], SKIN[look["skin"]]))
    eyes.append(part("Mouth", "Sphere", [0, -0.09, 0.2], [0.08, 0.035, 0.03], "#7a2a2a"))
    return eyes


def hair(look):
    colour = look["hair"]
    style = look["style"]
    parts = []
    if style != "none":
        parts.append(part("HairCap", "Dome", [0, 0.02, -0.01], [0.5, 0.48, 0.5], colour, [-30, 0, 0]))
    if style == "tuft":
        parts.append(part("Tuft", "Cone", [0.03, 0.25, 0.05], [0.1, 0.06, 0.1], colour, [20, 0, -15]))
    elif style == "ponytail":
        parts.append(part("Ponytail", "Capsule", [0, 0.02, -0.27], [0.11, 0.16, 0.11], colour, [-35, 0, 0]))
        parts.append(part("Band", "Torus", [0, 0.12, -0.22], [0.14, 0.3, 0.14], "#f7d046", [-35, 0, 0]))
    elif style == "pigtails":
        for side, x in (("L", -0.24), ("R", 0.24)):
            parts.append(part(f"Pigtail{side}", "Capsule", [x, -0.08, -0.05], [0.1, 0.13, 0.1], colour,
                              [0, 0, 25 if x < 0 else -25]))
    elif style == "bob":
        parts.append(part("Bob", "Sphere", [0, -0.04, -0.04], [0.52, 0.4, 0.48], colour))
    elif style == "spikes":
        for i, (x, z, tilt) in enumerate(((-0.1, 0.0, 25), (0.0, -0.05, 0), (0.1, 0.0, -25), (0.0, 0.08, 0))):
            parts.append(part(f"Spike{i}", "Cone", [x, 0.24, z], [0.09, 0.07, 0.09], colour, [10, 0, tilt]))
    return parts


def headwear(look):
    kind = look["hat"]
    top, accent = look["top"], look["accent"]
    if kind == "cap":
        return [part("Cap", "Dome", [0, 0.08, 0], [0.5, 0.42, 0.5], top, [-20, 0, 0]),
                part("Peak", "Cylinder", [0, 0.12, 0.24], [0.3, 0.012, 0.22], top, [10, 0, 0])]
    if kind == "bearhood":
        return [part("Hood", "Dome", [0, -0.02, -0.02], [0.56, 0.56, 0.56], top, [-35, 0, 0]),
                part("EarL", "Sphere", [-0.19, 0.22, -0.02], [0.14, 0.14, 0.07], top),
                part("EarR", "Sphere", [0.19, 0.22, -0.02], [0.14, 0.14, 0.07], top),
                part("EarInL", "Sphere", [-0.19, 0.22, 0.01], [0.08, 0.08, 0.04], accent),
                part("EarInR", "Sphere", [0.19, 0.22, 0.01], [0.08, 0.08, 0.04], accent)]
    if kind == "party":
        return [part("PartyHat", "Cone", [0.04, 0.34, 0], [0.2, 0.12, 0.2], accent, [0, 0, -10]),
                part("Pompom", "Sphere", [0.085, 0.47, 0], [0.07, 0.07, 0.07], "#ffffff")]
    if kind == "tophat":
        return [part("Brim", "Cylinder", [0, 0.2, 0], [0.44, 0.012, 0.44], "#15121c"),
                part("Crown", "Cylinder", [0, 0.32, 0], [0.3, 0.12, 0.3], "#15121c"),
                part("HatBand", "Cylinder", [0, 0.23, 0], [0.31, 0.025, 0.31], accent)]
    if kind == "headphones":
        return [part("Band", "Box", [0, 0.245, 0], [0.42, 0.035, 0.07], "#2a2a34"),
                part("PostL", "Box", [-0.225, 0.14, 0], [0.03, 0.2, 0.06], "#2a2a34"),
                part("PostR", "Box", [0.225, 0.14, 0], [0.03, 0.2, 0.06], "#2a2a34"),
                part("CupL", "Cylinder", [-0.24, 0.0, 0], [0.14, 0.03, 0.14], accent, [0, 0, 90]),
                part("CupR", "Cylinder", [0.24, 0.0, 0], [0.14, 0.03, 0.14], accent, [0, 0, 90])]
    return []


def back(look):
    kind = look["back"]
    accent, top = look["accent"], look["top"]
    if kind == "backpack":
        return [part("Backpack", "Capsule", [0, 0.22, -0.19], [0.3, 0.15, 0.16], "#e2463c"),
                part("Pocket", "Box", [0, 0.17, -0.27], [0.18, 0.1, 0.04], "#ffffff")]
    if kind == "tail":
        return [part("Tail", "Sphere", [0, -0.02, -0.19], [0.16, 0.16, 0.16], accent)]
    if kind == "scarf":
        return [part("Scarf", "Torus", [0, 0.44, 0], [0.36, 0.5, 0.32], accent),
                part("ScarfEnd", "Box", [0.06, 0.28, -0.17], [0.08, 0.26, 0.03], accent, [10, 0, -12])]
    if kind == "cape":
        return [part("Cape", "Box", [0, 0.18, -0.17], [0.42, 0.5, 0.03], "#c23a4a", [8, 0, 0]),
                part("Clasp", "Sphere", [0, 0.42, 0.1], [0.07, 0.07, 0.05], accent)]
    if kind == "board":
        return [part("Board", "Capsule", [0, 0.2, -0.2], [0.2, 0.3, 0.04], accent),
                part("Stripe", "Box", [0, 0.2, -0.225], [0.06, 0.4, 0.01], "#ffffff")]
    return []


def arm(side, look):
    x = -0.26 if side == "L" else 0.26
    skin = SKIN[look["skin"]]
    hand = part(f"Hand{side}", "Sphere", [0, -0.27, 0], [0.11, 0.12, 0.11], skin)
    forearm = joint(f"Forearm{side}", [0, -0.24, 0], [
        part(f"Sleeve{side}Lower", "Capsule", [0, -0.12, 0], [0.1, 0.1, 0.1], skin), hand])
    return joint(f"Arm{side}", [x, 0.4, 0], [
        part(f"Sleeve{side}", "Capsule", [0, -0.12, 0], [0.13, 0.12, 0.13], look["top"]), forearm])


def leg(side, look):
    x = -0.11 if side == "L" else 0.11
    shoe = [part(f"Shoe{side}", "Capsule", [0, -0.33, 0.05], [0.15, 0.1, 0.15], look["shoes"], [90, 0, 0]),
            part(f"Sole{side}", "Box", [0, -0.38, 0.05], [0.15, 0.03, 0.27], WHITE)]
    shin = joint(f"Shin{side}", [0, -0.36, 0], [
        part(f"Shin{side}Mesh", "Capsule", [0, -0.16, 0], [0.14, 0.13, 0.14], look["legs"])] + shoe)
    return joint(f"Leg{side}", [x, -0.02, 0], [
        part(f"Thigh{side}", "Capsule", [0, -0.18, 0], [0.17, 0.15, 0.17], look["legs"]), shin])


def model(name):
    look = LOOKS[name]
    skin = SKIN[look["skin"]]
    head = joint("Head", [0, 0.66, 0.0], [part("Skull", "Sphere", [0, 0, 0], [0.46, 0.46, 0.44], skin)]
                 + face(look) + hair(look) + headwear(look))
    torso = joint("Torso", [0, 0.02, 0], [
        part("Chest", "Capsule", [0, 0.26, 0], [0.42, 0.2, 0.3], look["top"]),
        part("Belt", "Cylinder", [0, 0.04, 0], [0.38, 0.03, 0.28], look["accent"]),
        part("Neck", "Cylinder", [0, 0.5, 0], [0.12, 0.05, 0.12], skin),
        head, arm("L", look), arm("R", look)] + back(look))
    hips = joint("Hips", [0, 0.78, 0], [
        part("Pelvis", "Sphere", [0, 0.0, 0], [0.36, 0.22, 0.28], look["legs"]),
        torso, leg("L", look), leg("R", look)])
    rig = {"name": "Rig", "children": [hips]}
    children = [rig, {"name": "Spine01", "position": [0, 0.9, 0]}]
    if name in MAGNETS:
        children.append(magnet(*MAGNETS[name]))
    return {"name": name, "components": [{"type": "Animator", "controller": MODEL_CONTROLLER}],
            "children": children}


# Characters that bring their own pickup magnet: (radius, aura colour material). The magnet starts
# switched off so that carousel and dancer copies pull nothing; the runner switches it on.
MAGNETS = {
    "Juniper": (3.0, "MagnetAuraGreen"),
    "Ottoline": (3.6, "MagnetAuraViolet"),
}
PICKUP_LAYER_MASK = 1 << 10


def magnet(radius, material):
    """A pickup magnet at the runner's waist with a ring of light on the ground that fades in and out."""
    aura = {"name": "Aura", "position": [0, -0.78, 0], "scale": [radius * 0.9, 0.02, radius * 0.9],
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": material, "enabled": False,
                            "castShadows": False},
                           {"type": "FixedRotation"}]}
    return {"name": "Magnet", "position": [0, 0.8, 0],
            "components": [{"type": "CollectableMagnet", "enabled": False, "radius": radius, "strength": 1.5e9,
                            "maxPullSpeed": 0.35, "layer": PICKUP_LAYER_MASK, "mesh": "Magnet/Aura"}],
            "children": [aura]}


# --- poses and clips --------------------------------------------------------------------------

PATHS = {
    "Rig": "Rig", "Hips": "Rig/Hips", "Torso": "Rig/Hips/Torso", "Head": "Rig/Hips/Torso/Head",
    "ArmL": "Rig/Hips/Torso/ArmL", "ArmR": "Rig/Hips/Torso/ArmR",
    "ForearmL": "Rig/Hips/Torso/ArmL/ForearmL", "ForearmR": "Rig/Hips/Torso/ArmR/ForearmR",
    "LegL": "Rig/Hips/LegL", "LegR": "Rig/Hips/LegR", "ShinL": "Rig/Hips/LegL/ShinL", "ShinR": "Rig/Hips/LegR/ShinR",
}
# (joint, property, rest value): every clip keys all of these.
CHANNELS = [("Rig", "localPosition.y", 0.0), ("Rig", "localEulerAngles.x", 0.0), ("Rig", "localEulerAngles.y", 0.0),
            ("Rig", "localEulerAngles.z", 0.0)]
for j in ("Hips", "Torso", "Head"):
    CHANNELS += [(j, "localEulerAngles.x", 0.0), (j, "localEulerAngles.y", 0.0), (j, "localEulerAngles.z", 0.0)]
for j in ("ArmL", "ArmR"):
    CHANNELS += [(j, "localEulerAngles.x", 0.0), (j, "localEulerAngles.z", 0.0)]
for j in ("ForearmL", "ForearmR", "ShinL", "ShinR"):
    CHANNELS += [(j, "localEulerAngles.x", 0.0)]
for j in ("LegL", "LegR"):
    CHANNELS += [(j, "localEulerAngles.x", 0.0), (j, "localEulerAngles.z", 0.0)]
SHORT = {"localPosition.y": "y", "localEulerAngles.x": "rx", "localEulerAngles.y": "ry", "localEulerAngles.z": "rz"}

# Arms hang a little away from the body at rest (z positive opens the left arm outward).
REST = {"ArmL.rz": -8.0, "ArmR.rz": 8.0, "ForearmL.rx": -10.0, "ForearmR.rx": -10.0}


def pose(**values):
    """A pose from keyword channels such as ArmL_rx=-40; unnamed channels take the rest pose."""
    out = {}
    for j, prop, rest in CHANNELS:
        key = f"{j}.{SHORT[prop]}"
        out[key] = values.get(key.replace(".", "_"), REST.get(key, rest))
    return out


def mirror(p):
    """The pose seen in a mirror: left and right swap, turns and tilts change sign."""
    out = {}
    for key, value in p.items():
        j, ch = key.split(".")
        other = j[:-1] + ("R" if j.endswith("L") else "L") if j[-1] in "LR" and j not in ("Rig",) else j
        v = value
        if ch in ("ry", "rz"):
            v = -value
        out[f"{other}.{ch}"] = v
    return out


def clip(length, keys, loop=False, events=None):
    """A clip from (time, pose) keys, each channel eased smoothly between keys."""
    curves = []
    for j, prop, _ in CHANNELS:
        key = f"{j}.{SHORT[prop]}"
        values = [[round(t, 3), round(p[key], 3), "Smooth"] for t, p in keys]
        curves.append({"path": PATHS[j], "property": prop, "keys": values})
    out = {"length": length, "loop": loop, "curves": curves}
    if events:
        out["events"] = events
    return out


def run_pose(phase):
    """The run cycle at phase 0 (left foot forward, contact) or 1 (right foot forward)."""
    a = pose(Rig_y=-0.1, Rig_rx=8, Torso_rx=6, Torso_ry=-8, Head_rx=-6, Head_ry=4,
             LegL_rx=-38, ShinL_rx=18, LegR_rx=30, ShinR_rx=70,
             ArmL_rx=40, ForearmL_rx=-70, ArmR_rx=-45, ForearmR_rx=-80, ArmL_rz=-10, ArmR_rz=10)
    return a if phase == 0 else mirror(a)


def run_pass(phase):
    """Mid-stride: the body at the top of its bounce, legs passing."""
    a = pose(Rig_y=-0.02, Rig_rx=8, Torso_rx=6, Head_rx=-6, LegL_rx=-5, ShinL_rx=60, LegR_rx=5, ShinR_rx=15,
             ArmL_rx=5, ForearmL_rx=-80, ArmR_rx=-5, ForearmR_rx=-80, ArmL_rz=-10, ArmR_rz=10)
    return a if phase == 0 else mirror(a)


IDLE = pose()
BREATHE = pose(Rig_y=0.015, Torso_rx=-2, Head_rx=-3, ArmL_rz=-10, ArmR_rz=10)
WAVE_UP = pose(Rig_ry=-6, Head_rz=6, Head_rx=-5, ArmR_rz=150, ForearmR_rx=-30, ArmL_rz=-12, Torso_rz=-4)
WAVE_OVER = pose(Rig_ry=-6, Head_rz=6, Head_rx=-5, ArmR_rz=125, ForearmR_rx=-30, ArmL_rz=-12, Torso_rz=-4)
LOCKED = pose(Rig_y=-0.03, Torso_rx=14, Head_rx=18, ArmL_rx=-25, ArmR_rx=-25, ForearmL_rx=-100, ForearmR_rx=-100,
              ArmL_rz=20, ArmR_rz=-20)
LOCKED_SWAY = pose(Rig_y=-0.03, Rig_rz=3, Torso_rx=14, Head_rx=14, Head_rz=-6, ArmL_rx=-25, ArmR_rx=-25,
                   ForearmL_rx=-100, ForearmR_rx=-100, ArmL_rz=20, ArmR_rz=-20)
CROUCH = pose(Rig_y=-0.28, Rig_rx=10, Torso_rx=18, Head_rx=-14, LegL_rx=-60, ShinL_rx=100, LegR_rx=-60,
              ShinR_rx=100, ArmL_rx=-30, ArmR_rx=-30, ArmL_rz=-20, ArmR_rz=20)
TAKEOFF = pose(Rig_y=0.05, Rig_rx=-6, Torso_rx=-6, Head_rx=-10, LegL_rx=-70, ShinL_rx=95, LegR_rx=20, ShinR_rx=30,
               ArmL_rz=-110, ArmR_rz=110, ArmL_rx=-20, ArmR_rx=-20)
TUCK = pose(Rig_y=0.1, Rig_rx=6, Torso_rx=12, Head_rx=-8, LegL_rx=-80, ShinL_rx=120, LegR_rx=-70, ShinR_rx=110,
            ArmL_rz=-60, ArmR_rz=60, ArmL_rx=-30, ArmR_rx=-30, ForearmL_rx=-60, ForearmR_rx=-60)
STAR = pose(Rig_y=0.08, Rig_rz=8, Head_rz=-8, LegL_rz=-25, LegR_rz=25, ShinL_rx=20, ShinR_rx=20, ArmL_rz=-120,
            ArmR_rz=120)
FALL = pose(Rig_rx=-4, Torso_rx=-8, Head_rx=8, LegL_rx=-20, ShinL_rx=30, LegR_rx=10, ShinR_rx=40, ArmL_rz=-110,
            ArmR_rz=110, ArmL_rx=-10, ArmR_rx=-10)
FALL_PADDLE = pose(Rig_rx=-4, Torso_rx=-8, Head_rx=8, LegL_rx=10, ShinL_rx=40, LegR_rx=-20, ShinR_rx=30,
                   ArmL_rz=-125, ArmR_rz=95, ArmL_rx=-10, ArmR_rx=-10)
SLIDE = pose(Rig_y=-0.3, Rig_rx=-40, Torso_rx=10, Head_rx=25, LegL_rx=-50, ShinL_rx=0, LegR_rx=-30, ShinR_rx=50,
             ArmL_rx=-20, ArmR_rx=-20, ArmL_rz=-70, ArmR_rz=70, ForearmL_rx=-20, ForearmR_rx=-20)
IMPACT = pose(Rig_y=-0.4, Rig_rx=18, Torso_rx=22, Head_rx=-18, LegL_rx=-80, ShinL_rx=120, LegR_rx=-50,
              ShinR_rx=90, ArmL_rz=-70, ArmR_rz=70, ArmL_rx=-40, ArmR_rx=-40)
LEAN = pose(Rig_rz=-16, Rig_ry=-10, Torso_rz=-6, Head_rz=8, LegL_rx=-20, ShinL_rx=40, LegR_rx=15, ShinR_rx=50,
            LegL_rz=-10, ArmL_rz=-45, ArmR_rz=30, ArmR_rx=-20, ForearmR_rx=-60)
SURF = pose(Rig_y=-0.08, Rig_ry=-25, Torso_ry=20, Torso_rx=10, Head_ry=20, Head_rx=-8, LegL_rx=-35, ShinL_rx=60,
            LegR_rx=20, ShinR_rx=40, LegL_rz=-12, LegR_rz=12, ArmL_rz=-80, ArmR_rz=75, ForearmL_rx=-20,
            ForearmR_rx=-20)
SURF_TILT = pose(Rig_y=-0.04, Rig_ry=-25, Rig_rz=5, Torso_ry=20, Torso_rx=10, Head_ry=20, Head_rx=-8, LegL_rx=-30,
                 ShinL_rx=50, LegR_rx=20, ShinR_rx=35, LegL_rz=-12, LegR_rz=12, ArmL_rz=-70, ArmR_rz=90,
                 ForearmL_rx=-20, ForearmR_rx=-20)
# The crash: thrown back, turned round, sat down facing the camera behind, dazed.
CRASH_HIT = pose(Rig_rx=-30, Rig_y=0.05, Torso_rx=-20, Head_rx=-25, ArmL_rz=-100, ArmR_rz=100, LegL_rx=-30,
                 LegR_rx=20)
SAT = pose(Rig_y=-0.5, Rig_ry=180, Rig_rx=-10, Torso_rx=-12, Head_rx=-12, Head_rz=10, LegL_rx=-80, ShinL_rx=20,
           LegR_rx=-70, ShinR_rx=45, LegL_rz=-15, LegR_rz=15, ArmL_rx=30, ArmR_rx=30, ArmL_rz=-35, ArmR_rz=35)
DAZED = pose(Rig_y=-0.5, Rig_ry=180, Rig_rx=-10, Torso_rx=-12, Head_rx=-8, Head_rz=-12, LegL_rx=-80, ShinL_rx=20,
             LegR_rx=-70, ShinR_rx=45, LegL_rz=-15, LegR_rz=15, ArmL_rx=30, ArmR_rx=30, ArmL_rz=-35, ArmR_rz=35)
CHEER = pose(Rig_y=0.04, Head_rx=-14, ArmL_rz=-160, ArmR_rz=160, ForearmL_rx=-15, ForearmR_rx=-15, Torso_rx=-6)
CHEER_PUMP = pose(Rig_y=0.0, Head_rx=-10, ArmL_rz=-140, ArmR_rz=140, ForearmL_rx=-50, ForearmR_rx=-50,
                  Torso_rx=-3)
SPIN_TOP = pose(Rig_y=0.6, Rig_ry=180, LegL_rx=-70, ShinL_rx=110, LegR_rx=-70, ShinR_rx=110, ArmL_rz=-150,
                ArmR_rz=150)
SPIN_END = pose(Rig_ry=360, ArmL_rz=-150, ArmR_rz=150)


def with_turn(p, yaw):
    out = dict(p)
    out["Rig.ry"] = yaw
    return out


CLIPS = {
    "Idle": clip(2.0, [(0, IDLE), (1.0, BREATHE), (2.0, IDLE)], loop=True),
    "LockedIdle": clip(3.0, [(0, LOCKED), (1.5, LOCKED_SWAY), (3.0, LOCKED)], loop=True),
    "SelectedIdle": clip(1.2, [(0, WAVE_UP), (0.3, WAVE_OVER), (0.6, WAVE_UP), (0.9, WAVE_OVER), (1.2, WAVE_UP)],
                         loop=True),
    "Unlock": clip(1.0, [(0, CROUCH), (0.25, SPIN_TOP), (0.6, with_turn(TUCK, 300)), (0.85, with_turn(CROUCH, 360)),
                         (1.0, SPIN_END)]),
    "UnlockPose": clip(0.8, [(0, CHEER), (0.4, CHEER_PUMP), (0.8, CHEER)], loop=True),
    "Run": clip(0.5, [(0, run_pose(0)), (0.125, run_pass(0)), (0.25, run_pose(1)), (0.375, run_pass(1)),
                      (0.5, run_pose(0))], loop=True),
    "Jump": clip(0.6, [(0, TAKEOFF), (0.25, TUCK), (0.6, TUCK)]),
    "JumpStar": clip(0.6, [(0, TAKEOFF), (0.25, STAR), (0.6, STAR)]),
    "Fall": clip(0.5, [(0, FALL), (0.25, FALL_PADDLE), (0.5, FALL)], loop=True),
    "Slide": clip(0.35, [(0, IMPACT), (0.22, SLIDE), (0.35, SLIDE)]),
    "LeanLeft": clip(0.3, [(0, LEAN), (0.3, LEAN)]),
    "LeanRight": clip(0.3, [(0, mirror(LEAN)), (0.3, mirror(LEAN))]),
    "Fly": clip(1.2, [(0, SURF), (0.6, SURF_TILT), (1.2, SURF)], loop=True),
    "Dead": clip(0.9, [(0, CRASH_HIT), (0.2, with_turn(CRASH_HIT, 90)), (0.5, SAT), (0.9, DAZED)]),
    "DeadDazed": clip(2.0, [(0, DAZED), (1.0, SAT), (2.0, DAZED)], loop=True),
}

AIR_EXITS = [{"to": "Run", "conditions": ["Land"], "duration": 0.12},
             {"to": "Run", "conditions": ["!IsMidAir"], "duration": 0.12},
             {"to": "Slide", "conditions": ["Slide"], "duration": 0.12},
             {"to": "Fly", "conditions": ["Fly"], "duration": 0.2},
             {"to": "Dead", "conditions": ["Die"], "duration": 0.1}]
IDLE_EXITS = [{"to": "Unlock", "conditions": ["StartUnlockSequence"], "duration": 0.15},
              {"to": "Run", "conditions": ["StartGame"], "duration": 0.25}]

STATES = [
    ("Idle", {"cycleOffsetParameter": "IdleOffset"}, IDLE_EXITS + [
        {"to": "LockedIdle", "conditions": ["!Unlocked"], "duration": 0.3},
        {"to": "SelectedIdle", "conditions": ["Selected"], "duration": 0.3}]),
    ("LockedIdle", {"cycleOffsetParameter": "IdleOffset"}, IDLE_EXITS + [
        {"to": "Idle", "conditions": ["Unlocked"], "duration": 0.3}]),
    ("SelectedIdle", {"cycleOffsetParameter": "IdleOffset"}, IDLE_EXITS + [
        {"to": "LockedIdle", "conditions": ["!Unlocked"], "duration": 0.3},
        {"to": "Idle", "conditions": ["!Selected"], "duration": 0.3}]),
    ("Unlock", {}, [{"to": "UnlockPose", "exitTime": 1.0, "duration": 0.15}]),
    ("UnlockPose", {}, [{"to": "SelectedIdle", "conditions": ["ContinueUnlockSequence"], "duration": 0.3},
                        {"to": "SelectedIdle", "exitTime": 4.0, "duration": 0.3}]),
    ("Run", {}, [{"to": "JumpStar", "conditions": ["Jump", "JumpBlend > 1.5"], "duration": 0.15},
                 {"to": "Jump", "conditions": ["Jump"], "duration": 0.15},
                 {"to": "Fall", "conditions": ["Fall"], "duration": 0.15},
                 {"to": "Slide", "conditions": ["Slide"], "duration": 0.12},
                 {"to": "LeanLeft", "conditions": ["Left"], "duration": 0.08},
                 {"to": "LeanRight", "conditions": ["Right"], "duration": 0.08},
                 {"to": "Fly", "conditions": ["Fly"], "duration": 0.2},
                 {"to": "Dead", "conditions": ["Die"], "duration": 0.1}]),
    ("LeanLeft", {}, [{"to": "Run", "exitTime": 1.0, "duration": 0.15}] + AIR_EXITS[2:] + [
        {"to": "Fall", "conditions": ["Fall"], "duration": 0.15},
        {"to": "Jump", "conditions": ["Jump"], "duration": 0.15},
        {"to": "LeanRight", "conditions": ["Right"], "duration": 0.08}]),
    ("LeanRight", {}, [{"to": "Run", "exitTime": 1.0, "duration": 0.15}] + AIR_EXITS[2:] + [
        {"to": "Fall", "conditions": ["Fall"], "duration": 0.15},
        {"to": "Jump", "conditions": ["Jump"], "duration": 0.15},
        {"to": "LeanLeft", "conditions": ["Left"], "duration": 0.08}]),
    ("Jump", {}, [{"to": "Fall", "conditions": ["Fall"], "duration": 0.25}] + AIR_EXITS),
    ("JumpStar", {}, [{"to": "Fall", "conditions": ["Fall"], "duration": 0.25}] + AIR_EXITS),
    ("Fall", {}, AIR_EXITS),
    ("Slide", {}, [{"to": "Run", "conditions": ["!IsSliding"], "duration": 0.15},
                   {"to": "Jump", "conditions": ["Jump"], "duration": 0.15},
                   {"to": "Dead", "conditions": ["Die"], "duration": 0.1}]),
    ("Fly", {}, [{"to": "Fall", "conditions": ["Fall"], "duration": 0.2},
                 {"to": "Run", "conditions": ["!IsFlying", "!IsMidAir"], "duration": 0.15},
                 {"to": "Dead", "conditions": ["Die"], "duration": 0.1}]),
    ("Dead", {}, [{"to": "Run", "conditions": ["Revive"], "duration": 0.3},
                  {"to": "DeadDazed", "exitTime": 1.0, "duration": 0.1}]),
    ("DeadDazed", {}, [{"to": "Run", "conditions": ["Revive"], "duration": 0.3}]),
]

PARAMETERS = [
    ("Unlocked", "Bool"), ("Selected", "Bool"), ("IdleOffset", "Float"), ("StartUnlockSequence", "Trigger"),
    ("ContinueUnlockSequence", "Trigger"), ("StartGame", "Trigger"), ("RunSpeed", "Float"), ("Jump", "Trigger"),
    ("JumpBlend", "Float"), ("Fall", "Trigger"), ("Land", "Trigger"), ("Slide", "Trigger"), ("IsSliding", "Bool"),
    ("IsMidAir", "Bool"), ("Fly", "Trigger"), ("IsFlying", "Bool"), ("Die", "Trigger"), ("DeathBlend", "Float"),
    ("Dead", "Bool"), ("Revive", "Trigger"), ("Left", "Trigger"), ("Right", "Trigger"), ("Hit", "Trigger"),
]

# The states the animation sheet shows, in order (the state, and how long into it to look).
SHEET_STATES = ["Idle", "SelectedIdle", "LockedIdle", "UnlockPose", "Run", "Jump", "JumpStar", "Fall", "Slide",
                "LeanLeft", "Fly", "DeadDazed"]


def controller():
    states = []
    for name, extra, transitions in STATES:
        state = {"name": name}
        state.update(extra)
        state["clip"] = CLIPS[name]
        state["transitions"] = transitions
        states.append(state)
    return {"parameters": [{"name": n, "type": t} for n, t in PARAMETERS], "defaultState": "Idle", "states": states}


def controller_text():
    data = controller()
    lines = ["{", '  "parameters": [']
    lines.append(",\n".join("    " + json.dumps(p) for p in data["parameters"]))
    lines += ["  ],", f'  "defaultState": "{data["defaultState"]}",', '  "states": [']
    blocks = []
    for state in data["states"]:
        head = {k: v for k, v in state.items() if k not in ("clip", "transitions")}
        clip_data = state["clip"]
        body = ["    {", "      " + json.dumps(head)[1:-1] + ",",
                f'      "clip": {{"length": {clip_data["length"]}, "loop": {json.dumps(clip_data["loop"])}, "curves": [']
        body.append(",\n".join("        " + json.dumps(c) for c in clip_data["curves"]))
        body.append("      ]},")
        body.append('      "transitions": [')
        body.append(",\n".join("        " + json.dumps(t) for t in state["transitions"]))
        body.append("      ]")
        body.append("    }")
        blocks.append("\n".join(body))
    lines.append(",\n".join(blocks))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def dump(data):
    return json.dumps(data, indent=2, ensure_ascii=False) + "\n"


def files():
    """Every file this module makes: {path under assets/: text}."""
    out = {f"prefabs/characters/{name}.json": dump(model(name)) for name in LOOKS}
    out[CONTROLLER_PATH] = controller_text()
    return out
