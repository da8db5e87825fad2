#!/usr/bin/env python3
"""Writes the track content of Lanes: the segment templates of both worlds, their roadside
scenery, the boost coin trails and the zones that string the segments into runs.

    python3 tools/content/make_track.py            # rewrite the files under assets/
    python3 tools/content/make_track.py --check    # exit 1 when a file differs from its recipe

Standard library only; the output is byte-identical from run to run.

Conventions of every segment (72 units long, origin at its start, lanes at x = -2, 0, +2):
  - "Ground" is a thin box on the "Platform" layer whose top is y = 0: the runner's floor probe
    needs something under it everywhere, or it would keep the height of the last van it stood on.
  - Obstacles are trigger volumes on the "Obstacle" layer with a Blocker. A low one (top at most
    1.3) is jumped, a "slide" one is slid under, anything else is dodged.
  - Vehicles: a front Blocker low enough to jump and a deck on "Platform" to land on; a moving one
    carries a VehicleObstacle that drives its "Body" toward the runner.
  - Each row of obstacles leaves a lane free, or a lane that a jump or a slide gets through.
"""

import argparse
import json
import sys
from pathlib import Path

import world_art

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
LENGTH = 72
LANES = {"L": -2, "M": 0, "R": 2}

# Colours per element, so a glance at the track tells what each piece asks of the runner.
RED = "#d03c3c"        # low barrier: jump
ORANGE = "#e0a020"     # high bar: slide
PURPLE = "#8a3cd0"     # block: dodge
TAN = "#c8a46e"        # raised ground
GOLD = "#ffcf40"       # score gates and tunnels
SIDE = "#4a4a52"       # lane dividers (walls)

WORLDS = {
    "Glimmerton": {"road": "#5a5a66", "ground": "#3e3e48", "van": "#3c78d0", "bus": "#d8b020",
                   "accent": "#e06040", "landing": "#4f6a8a"},
    "BurrowbyPark": {"road": "#6a7a52", "ground": "#3f5a30", "van": "#f090b0", "bus": "#40a0a0",
                     "accent": "#c050e0", "landing": "#5a8a6a"},
}


# --- nodes ----------------------------------------------------------------------------------

def node(name, position=None, components=None, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    if position is not None:
        n["position"] = position
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(name, position, scale, color, shape="Box", rotation=None):
    n = {"name": name, "position": position}
    if rotation:
        n["rotation"] = rotation
    n["scale"] = scale
    n["components"] = [{"type": "MeshRenderer", "mesh": shape, "color": color}]
    return n


def box(center, size):
    return {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size}


def blocker(kind="normal", on_hit=None):
    c = {"type": "Blocker", "blockerType": kind}
    if on_hit:
        c["OnHit"] = on_hit
    return c


def challenge(kind):
    return {"type": "ChallengeTrigger", "triggerType": kind}


def lane_x(lane):
    return LANES[lane] if isinstance(lane, str) else lane


# --- obstacles ------------------------------------------------------------------------------

def barrier(lane, z, name="Barrier", color=RED, width=1.6):
    """Low barrier across one lane: jump it (top 1.0)."""
    return node(f"{name}_{lane}{z}", [lane_x(lane), 0, z], layer="Obstacle",
                components=[box([0, 0.5, 0], [width, 1.0, 0.4]), blocker()],
                children=[mesh("Mesh", [0, 0.5, 0], [width, 1.0, 0.4], color),
                          mesh("Stripe", [0, 0.75, -0.21], [width, 0.15, 0.02], "#f0f0f0")])


def high_bar(lane, z, name="HighBar", color=ORANGE, width=1.6):
    """Bar at head height: slide under it (the volume spans y 0.9 .. 2.0)."""
    return node(f"{name}_{lane}{z}", [lane_x(lane), 0, z], layer="Obstacle",
                components=[box([0, 1.45, 0], [width, 1.1, 0.3]), blocker("slide")],
                children=[mesh("Bar", [0, 1.8, 0], [width, 0.3, 0.3], color),
                          mesh("PostL", [-width / 2 + 0.05, 0.9, 0], [0.1, 1.8, 0.1], "#303030"),
                          mesh("PostR", [width / 2 - 0.05, 0.9, 0], [0.1, 1.8, 0.1], "#303030")])


def block(lane, z, name="Block", color=PURPLE, depth=0.6, height=3.0):
    """Tall block: change lanes."""
    return node(f"{name}_{lane}{z}", [lane_x(lane), 0, z], layer="Obstacle",
                components=[box([0, height / 2, 0], [1.6, height, depth]), blocker()],
                children=[mesh("Mesh", [0, height / 2, 0], [1.6, height, depth], color)])


def row(z, lanes, **kw):
    """One obstacle row: a string of three characters for L, M, R.
    '.' free, 'b' barrier (jump), 's' high bar (slide), 'w' block (dodge)."""
    out = []
    for lane, code in zip("LMR", lanes):
        if code == "b":
            out.append(barrier(lane, z, **kw.get("b", {})))
        elif code == "s":
            out.append(high_bar(lane, z, **kw.get("s", {})))
        elif code == "w":
            out.append(block(lane, z, **kw.get("w", {})))
    return out


def divider(x, z0, z1):
    """Wall between two lanes: a lane change across it bounces back."""
    length = z1 - z0
    return node(f"Divider_{x}_{z0}", [x, 0, z0], components=[box([0, 1, length / 2], [0.3, 2, length]),
                                                             {"type": "WallCollider"}],
                children=[mesh("Mesh", [0, 0.6, length / 2], [0.25, 1.2, length], SIDE)])


def raised(lane, z, length, height=0.8, width=1.8, name="Raised"):
    """Raised ground: the runner steps up onto it (less than 1 unit) and runs along the top."""
    return node(f"{name}_{lane}{z}", [lane_x(lane), 0, z], layer="Platform",
                components=[box([0, height - 0.5, length / 2], [width, 1.0, length])],
                children=[mesh("Mesh", [0, height / 2, length / 2], [width, height, length], TAN)])


# --- vehicles and pieces to land on ---------------------------------------------------------

def vehicle(name, lane, z, length, top, color, trigger, moving=False, speed_factor=1.0, cab=True):
    """A vehicle facing the runner: a front Blocker (jump it), a deck on "Platform" (land on it),
    a challenge volume over the deck. A moving one drives its Body toward the runner."""
    anchor = f"{name}_{lane}{z}"
    front_height = top - 0.1
    body = [
        node("Front", [0, 0, 0], layer="Obstacle",
             components=[box([0, front_height / 2, 0.25], [1.6, front_height, 0.5]),
                         blocker(on_hit=[{"target": anchor, "component": "VehicleObstacle", "method": "Hit"}]
                                 if moving else None)]),
        node("Deck", [0, 0, 0], layer="Platform", components=[box([0, top - 0.5, length / 2], [1.6, 1.0, length])]),
        node("OnTop", [0, 0, 0], components=[box([0, top + 0.6, length / 2], [1.4, 1.0, max(1.0, length - 1)]),
                                            challenge(trigger)]),
    ] + world_art.vehicle_body(top, length, color, cab) + [vehicle_shadow(length)]
    if moving:
        # Another playable character at the wheel, facing the runner; it flinches when the vehicle is hit.
        body.append(node("Driver", [0, round(top * 0.35, 2), 0.9], rotation=[0, 180, 0], scale=[0.55, 0.55, 0.55],
                          components=[{"type": "NPCCharacterSpawn", "animatorState": "Idle"}]))
    children = [node("Body", [0, 0, 0], children=body)]
    components = []
    if moving:
        components.append({"type": "VehicleObstacle", "vehicleRoot": f"{anchor}/Body",
                           "characterSpawn": f"{anchor}/Body/Driver", "speedFactor": speed_factor})
    return node(anchor, [lane_x(lane), 0, z], components=components, children=children)


def vehicle_shadow(length, start=0.0):
    """An oval under the body, a little longer and wider than it; it drives along with the body."""
    return node("Shadow", [0, 0, round(start + length / 2, 2)],
                components=[{"type": "BlobShadow", "size": 2.1, "length": round(length + 0.8, 2), "opacity": 0.45,
                             "groundOffset": 0.03}, {"type": "DisableOnQuality"}])


def van(lane, z, color, moving=False):
    return vehicle("Van", lane, z, 5, 1.2, color, "Van", moving)


def bus(lane, z, color, moving=True):
    """A low-floor bus: long enough to land on even at speed."""
    return vehicle("Bus", lane, z, 11, 1.25, color, "Bus", moving)


def parked_bus(lane, z, color):
    """A tall parked bus with a ramp of crates in front: run up, or jump on from the ramp."""
    anchor = f"ParkedBus_{lane}{z}"
    children = [
        node("Ramp", [0, 0, 0], layer="Platform", components=[box([0, 0.4, 3], [1.8, 1.0, 6])],
             children=[mesh("Mesh", [0, 0.45, 3], [1.8, 0.9, 6], TAN)]),
        node("Front", [0, 0, 6], layer="Obstacle", components=[box([0, 0.42, 0.2], [1.6, 0.84, 0.4]), blocker()]),
        node("Deck", [0, 0, 6], layer="Platform", components=[box([0, 1.3, 6], [1.6, 1.0, 12])]),
        node("OnTop", [0, 0, 6], components=[box([0, 2.4, 6], [1.4, 1.0, 11]), challenge("Bus")]),
        mesh("Hull", [0, 0.9, 12], [1.7, 1.8, 12], color),
        mesh("Windows", [-0.86, 1.3, 12], [0.02, 0.4, 10], "#a0d8ff"),
        mesh("Windows2", [0.86, 1.3, 12], [0.02, 0.4, 10], "#a0d8ff"),
        vehicle_shadow(12, start=6),
    ]
    return node(anchor, [lane_x(lane), 0, z], children=children)


def golf_cart(lane, z, moving=True):
    return vehicle("GolfCart", lane, z, 3, 1.0, "#f4f4e8", "GolfCart", moving, speed_factor=0.6, cab=False)


def trolley(lane, z):
    """Shopping trolley: jump onto its basket."""
    return vehicle("Trolley", lane, z, 2, 0.9, "#b8c8d8", "ShoppingTrolley", cab=False)


def speaker(lane, z, floor=0.0):
    """Speaker box: jump on it (its front is 0.8 above the floor it stands on)."""
    anchor = f"Speaker_{lane}{z}"
    return node(anchor, [lane_x(lane), floor, z], children=[
        node("Front", [0, 0, 0], layer="Obstacle", components=[box([0, 0.4, 0.2], [1.4, 0.8, 0.4]), blocker()]),
        node("Deck", [0, 0, 0], layer="Platform", components=[box([0, 0.4, 1], [1.4, 1.0, 2])]),
        node("OnTop", [0, 0, 0], components=[box([0, 1.4, 1], [1.2, 1.0, 1.8]), challenge("Speaker")]),
        mesh("Cabinet", [0, 0.45, 1], [1.4, 0.9, 2], "#202028"),
        mesh("Cone", [0, 0.45, -0.01], [0.6, 0.6, 0.05], "#707080", "Cylinder", [90, 0, 0]),
    ])


def jump_over(name, lane, z, height, depth, color, trigger, shape="Box"):
    """A low piece with a challenge volume in the air above it: jump over it."""
    anchor = f"{name}_{lane}{z}"
    return node(anchor, [lane_x(lane), 0, z], children=[
        node("Blocker", [0, 0, 0], layer="Obstacle",
             components=[box([0, height / 2, depth / 2], [1.5, height, depth]), blocker()]),
        node("Over", [0, 0, 0], components=[box([0, height + 1.2, depth / 2], [1.4, 1.2, depth + 1]),
                                           challenge(trigger)]),
        mesh("Mesh", [0, height / 2, depth / 2], [1.5, height, depth], color, shape),
    ])


def bumper_car(lane, z):
    return jump_over("BumperCar", lane, z, 0.8, 1.8, "#e03050", "BumperCar")


def gift_table(lane, z):
    n = jump_over("GiftTable", lane, z, 1.0, 1.2, "#f0e0c0", "GiftTable")
    n["children"].append(mesh("Gift", [0.3, 1.2, 0.6], [0.4, 0.4, 0.4], "#40c0f0"))
    n["children"].append(mesh("Gift2", [-0.3, 1.15, 0.5], [0.3, 0.3, 0.3], "#f04080"))
    return n


def trinklet(lane, z):
    n = jump_over("Trinklet", lane, z, 1.2, 0.6, "#60e0a0", "DancingTrinklet", "Capsule")
    n["children"].append(mesh("Hat", [0, 1.35, 0.3], [0.5, 0.3, 0.5], "#ff40c0", "Sphere"))
    return n


def cake_table(lane, z):
    """Table with a cake: slide under it; the volume under the top counts the slide."""
    anchor = f"CakeTable_{lane}{z}"
    return node(anchor, [lane_x(lane), 0, z], children=[
        node("Top", [0, 0, 0], layer="Obstacle", components=[box([0, 1.45, 0.75], [1.6, 1.1, 1.5]), blocker("slide")]),
        node("Under", [0, 0, 0], components=[box([0, 0.4, 0.75], [1.4, 0.8, 1.5]), challenge("CakeTable")]),
        mesh("Table", [0, 1.0, 0.75], [1.6, 0.1, 1.5], "#f8f0e8"),
        mesh("Cake", [0, 1.3, 0.75], [0.8, 0.5, 0.8], "#f8a0c0", "Cylinder"),
        mesh("LegL", [-0.75, 0.5, 0.75], [0.08, 1.0, 0.08], "#808080"),
        mesh("LegR", [0.75, 0.5, 0.75], [0.08, 1.0, 0.08], "#808080"),
    ])


def banner(z, lanes="LMR"):
    """Party banner hung over lanes: run through it."""
    xs = [LANES[lane] for lane in lanes]
    centre = (min(xs) + max(xs)) / 2
    width = max(xs) - min(xs) + 1.8
    return node(f"Banner_{lanes}{z}", [centre, 0, z], components=[box([0, 1.3, 0], [width, 2.6, 0.4]),
                                                                 challenge("PartyBanner")],
                children=[mesh("Flags", [0, 2.6, 0], [width, 0.35, 0.05], "#ff60a0"),
                          mesh("PoleL", [-width / 2, 1.4, 0], [0.1, 2.8, 0.1], "#e0e0e0"),
                          mesh("PoleR", [width / 2, 1.4, 0], [0.1, 2.8, 0.1], "#e0e0e0")])


def dancer_shadow():
    return {"type": "BlobShadow", "size": 1.0, "opacity": 0.45, "groundOffset": 0.02}


def floor_glow(color):
    """The floor's glow on the dancer and what stands round it (the renderer keeps the lights
    nearest the camera). NOTE: kept on objects the floor already has: one more object in a segment
    shifts the seeded pilot runs that the ladders are measured on."""
    return {"type": "Light", "lightType": "Point", "color": color, "intensity": 1.2, "range": 9}


def dance_floor(z, length=18):
    """A low stage over all lanes: inside it the jump is lower; stepping onto it counts."""
    tiles = []
    # Lit from within: unlit colours (assets/materials/DanceTile*.json) that read in the dark.
    glows = ["DanceTilePink", "DanceTileBlue", "DanceTileYellow", "DanceTileViolet"]
    for i in range(int(length // 3)):
        for j, x in enumerate((-2, 0, 2)):
            tiles.append(node(f"Tile{i}_{j}", [x, 0.31, 1.5 + i * 3], scale=[1.9, 0.02, 2.9],
                              components=[{"type": "MeshRenderer", "mesh": "Box", "material": glows[(i + j) % 4]}]))
    return node(f"DanceFloor_{z}", [0, 0, z], children=[
        node("Stage", [0, 0, 0], layer="Platform", components=[box([0, -0.2, length / 2], [6.2, 1.0, length])],
             children=[mesh("Mesh", [0, 0.15, length / 2], [6.2, 0.3, length], "#302040")]),
        node("Zone", [0, 0, 0], tag="DanceFloorEnter", components=[box([0, 1.2, length / 2], [6.2, 2.4, length])]),
        node("StepOn", [0, 0, 0], components=[box([0, 0.8, 1.5], [6.2, 1.0, 2.0]), challenge("DanceFloor")]),
        node("Tiles", [0, 0, 0], children=tiles),
        # Two other characters dance at the edges of the stage, off the lanes.
        node("Dancers", [0, 0.3, 0],
             components=[{"type": "DanceFloorNPC", "npc1": f"DanceFloor_{z}/Dancers/Spot1",
                          "npc2": f"DanceFloor_{z}/Dancers/Spot2", "animatorState": "SelectedIdle"}],
             children=[node("Spot1", [-3.7, 0, length * 0.35], rotation=[0, 120, 0],
                            components=[dancer_shadow(), floor_glow("#ff6ad0")]),
                       node("Spot2", [3.7, 0, length * 0.65], rotation=[0, -120, 0],
                            components=[dancer_shadow(), floor_glow("#5ac8ff")])]),
    ])


# --- score volumes, pickups and markers -------------------------------------------------------

def score_gate(lane, z):
    """Arch over a lane that pays on entering."""
    return node(f"ScoreGate_{lane}{z}", [lane_x(lane), 0, z],
                components=[box([0, 1.2, 0], [1.6, 2.4, 0.5]), {"type": "ScoreTrigger", "triggerType": "TriggerOnEnter"}],
                children=[mesh("Beam", [0, 2.6, 0], [1.9, 0.2, 0.2], GOLD),
                          mesh("PostL", [-0.9, 1.3, 0], [0.15, 2.6, 0.15], GOLD),
                          mesh("PostR", [0.9, 1.3, 0], [0.15, 2.6, 0.15], GOLD)])


def score_tunnel(lane, z, length=8):
    """Covered passage that pays on leaving."""
    return node(f"ScoreTunnel_{lane}{z}", [lane_x(lane), 0, z],
                components=[box([0, 1.2, length / 2], [1.4, 2.4, length]),
                            {"type": "ScoreTrigger", "triggerType": "TriggerOnExit"}],
                children=[mesh("Roof", [0, 2.9, length / 2], [1.9, 0.15, length], GOLD),
                          mesh("SideL", [-0.95, 1.45, length / 2], [0.08, 2.9, length], "#b09030"),
                          mesh("SideR", [0.95, 1.45, length / 2], [0.08, 2.9, length], "#b09030")])


def pile(kind, lane, z):
    """Leaf or confetti pile on the ground: run or land through it."""
    color = "#c07020" if kind == "LeafPile" else "#f050d0"
    flecks = ["#e09030", "#a05010", "#c07020"] if kind == "LeafPile" else ["#f050d0", "#50d0f0", "#ffe040"]
    anchor = f"{kind}_{lane}{z}"
    heap = mesh("Heap", [0, 0.15, 0], [1.2, 0.35, 1.0], color, "Sphere")
    # NOTE: the burst rides on the heap (no object of its own: one more object in a segment shifts
    # the seeded pilot runs); the pile plays it when taken, seeded so the shared random is untouched.
    heap["components"].append(pile_burst(flecks))
    return node(anchor, [lane_x(lane), 0, z], layer="Pickup",
                components=[{"type": kind, "runParticleEffect": f"{anchor}/Heap", "jumpParticleEffect": f"{anchor}/Heap"},
                            {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.3, 0], "radius": 0.6}],
                children=[heap])


def pile_burst(colors):
    steps = [{"time": round(i / (len(colors) - 1), 3), "color": c} for i, c in enumerate(colors)]
    return {"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
            "autoRandomSeed": False, "randomSeed": 5, "startLifetime": 0.8, "startSpeed": [2.5, 4.5],
            "startSize": 0.2, "startColor": colors[0], "gravityModifier": 0.8, "simulationSpace": "World",
            "maxParticles": 18, "rateOverTime": 0, "bursts": [{"time": 0, "count": 18}], "shapeType": "Sphere",
            "shapeRadius": 0.4, "colorOverLifetime": steps}


def music_notes(lane, z, height=1.6):
    """Emitter of music-note particles that the runner collects. The notes live in the emitter's
    own space, so they ride down the track with their segment until the attractor pulls them in."""
    return node(f"MusicNotes_{lane}{z}", [lane_x(lane), height, z], tag="MusicNoteSystem",
                components=[{"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 4,
                             "startLifetime": 3, "startSpeed": [0.2, 0.6], "startSize": 0.35,
                             "startColor": "#ffffff", "rateOverTime": 5, "maxParticles": 20,
                             "simulationSpace": "Local", "shapeType": "Sphere", "shapeRadius": 0.6,
                             "collisionEnabled": True, "collidesWithLayers": ["Runner"], "killOnCollision": True}],
                children=[mesh("Horn", [0, -1.0, 0], [0.3, 0.6, 0.3], "#303030", "Cylinder")])


def coins(lane, z0, count, step=3.0, y=0.5, arc=0.0):
    """A line of coin markers; `arc` lifts the middle of the line (for a jump)."""
    out = []
    for i in range(count):
        t = i / (count - 1) if count > 1 else 0.5
        lift = arc * 4 * t * (1 - t)
        out.append(node(f"Coin{i}", [lane_x(lane), round(y + lift, 2), z0 + i * step],
                        components=[{"type": "CoinSpawner"}]))
    # Half the time a candy waits at the end of the line: the reward for following it.
    out.append(node("Candy", [lane_x(lane), round(y + 0.3, 2), z0 + count * step],
                    components=[{"type": "CandySpawner", "spawnChance": 0.5}]))
    return node(f"Coins_{lane}{z0}", children=out)


def candy(lane, z, chance=0.5, y=0.8):
    return node(f"Candy_{lane}{z}", [lane_x(lane), y, z], components=[{"type": "CandySpawner", "spawnChance": chance}])


def treats(lane, z0, count=3, step=3.0, chance=0.6, y=0.8):
    """A short line of candy-pool markers: candy, balloons, party hats or disco balls."""
    return node(f"Treats_{lane}{z0}", children=[
        node(f"Treat{i}", [lane_x(lane), y, z0 + i * step],
             components=[{"type": "CandySpawner", "spawnChance": chance}]) for i in range(count)])


LAMP_COLOURS = {"Glimmerton": ("#2e2e36", "#ffd890"), "BurrowbyPark": ("#3a5a3a", "#ffc0e8")}


def lamp(world, side, z):
    """A lamp post beside the road; its light switches on as the runner nears and off once passed."""
    post, glow = LAMP_COLOURS[world]
    x = -3.7 if side == "L" else 3.7
    arm = 0.5 if side == "L" else -0.5
    return node(f"Lamp_{side}{z}", [x, 0, z], children=[
        mesh("Post", [0, 1.6, 0], [0.12, 3.2, 0.12], post, "Cylinder"),
        mesh("Arm", [arm / 2, 3.15, 0], [abs(arm), 0.08, 0.08], post),
        mesh("Globe", [arm, 3.0, 0], [0.32, 0.32, 0.32], glow, "Sphere"),
        # A soft glow that always faces the camera.
        node("Halo", [arm, 3.0, 0], scale=[1.1, 1.1, 1.1],
             components=[{"type": "SpriteRenderer", "sprite": "Shape_Circle", "material": "LampHalo",
                          "castShadows": False, "receiveShadows": False},
                         {"type": "CameraBillboard"}]),
        node("Light", [arm, 2.9, 0],
             components=[{"type": "Light", "enabled": False, "lightType": "Point", "color": glow, "intensity": 0,
                          "range": 12},
                         {"type": "LightManager", "enableDistance": 40, "disableDistance": -4}]),
    ])


def boost(lane, z, chance=0.25):
    return node(f"Boost_{lane}{z}", [lane_x(lane), 1, z], components=[{"type": "BoostSpawner", "spawnChance": chance}])


def tutorial(kind, z):
    return node(f"Tutorial{kind}_{z}", [0, 1, z], components=[box([0, 0, 0], [6.2, 2, 1]),
                                                              {"type": "TutorialTrigger", "tutorialType": kind}])


# --- segments -------------------------------------------------------------------------------

def segment(world, name, pieces, road=None, scenery=True):
    palette = WORLDS[world]
    children = [
        node("Ground", [0, 0, 0], layer="Platform", components=[box([0, -0.5, LENGTH / 2], [7.0, 1.0, LENGTH])],
             children=world_art.ground(world, road or palette["road"], palette["ground"])),
    ]
    children += [lamp(world, "L", 18), lamp(world, "R", 54)]
    segment_component = {"type": "Segment", "length": LENGTH}
    if scenery:
        children.append(mesh("SceneryRoot", [7, 0, LENGTH / 2], [1, 1, 1], "#ff00ff"))
        segment_component["sceneryRoot"] = "SceneryRoot"
    flat = []
    for p in pieces:
        flat.extend(p if isinstance(p, list) else [p])
    return {"name": name, "components": [segment_component], "children": children + flat}


def shared_pieces(names, vehicle, pair, mover):
    """Layouts both worlds play, each with its own props: `vehicle(lane, z)` the big one on the road,
    `pair(lane, z)` a piece set side by side, `mover(lane, z)` the one that drives at the runner."""
    blockade, shuttle, lights, pairs, dance, alley = names
    return {
        blockade: [row(10, "wsb"), row(22, "bw."), treats("M", 24, 3), row(34, "sbw"), row(46, "w.b"),
                   coins("M", 48, 4), row(58, "bsw"), boost("M", 64, 0.25)],
        # Night pieces for the middle zones.
        shuttle: [vehicle("M", 14), row(30, "w.."), treats("R", 24, 4), row(46, "..s"), coins("L", 44, 6),
                  pile("ConfettiPile", "M", 60), boost("L", 64, 0.25)],
        lights: [banner(8), row(18, "s.w"), treats("M", 20, 4), row(36, ".bw"), music_notes("L", 40),
                 coins("L", 44, 5), row(58, "w.b"), candy("M", 62)],
        pairs: [pair("L", 10), pair("M", 10), treats("R", 8, 4), row(26, "w.s"), coins("M", 28, 6),
                row(46, "bw."), boost("M", 56, 0.25), score_gate("R", 60)],
        # Hard night pieces for the last zone.
        dance: [row(10, "sbw"), dance_floor(18, 12), music_notes("M", 22), row(36, "wsb"), treats("L", 38, 3),
                row(48, "bws"), row(60, "s.w"), boost("R", 64, 0.25)],
        alley: [divider(1, 6, 26), row(12, "w.s"), row(24, "bs."), treats("L", 26, 3), mover("M", 34),
                row(44, "swb"), row(56, "w.b"), coins("M", 58, 4)],
    }


def glimmerton():
    w = "Glimmerton"
    P = WORLDS[w]
    s = {}
    # Start: gentle streets.
    s["MainStreet"] = [coins("M", 8, 6), row(30, "b.."), coins("L", 36, 5), candy("R", 44), row(52, ".w."),
                       pile("LeafPile", "L", 60), pile("LeafPile", "R", 64), score_gate("M", 66)]
    s["CornerShop"] = [row(14, "s.."), coins("M", 18, 5), trolley("L", 30), coins("L", 31, 3, 1.0, 1.5),
                       row(46, "..w"), score_tunnel("M", 54), coins("M", 55, 3), boost("R", 60, 0.3)]
    s["BusStop"] = [parked_bus("R", 10, P["bus"]), coins("R", 18, 6, 2.0, 2.3), row(24, "b.."),
                    row(44, ".b."), candy("L", 50), pile("LeafPile", "M", 58), music_notes("L", 64)]
    # Streets: one free lane per row, some rows to jump or slide.
    s["Roadworks"] = [row(12, "w.b"), raised("L", 20, 14), coins("L", 21, 5, 3.0, 1.3), row(40, "sss"),
                      row(56, ".w."), pile("LeafPile", "L", 62), candy("M", 64),
                      boost("M", 30, 0.25)]
    s["DeliveryVan"] = [van("M", 20, P["van"], moving=True), row(30, "w.."), coins("R", 10, 8, 4.0),
                        row(50, "..w"), van("L", 58, P["van"]), score_gate("R", 64)]
    s["Market"] = [trolley("L", 10), trolley("R", 10), coins("M", 8, 4), row(22, ".s."), row(32, "bw."),
                   candy("R", 38, 0.6), row(48, "s.w"), pile("ConfettiPile", "M", 56), boost("M", 62, 0.2)]
    s["Scaffolding"] = [divider(-1, 16, 44), divider(1, 16, 44), row(22, "sbs"), coins("L", 28, 5),
                        row(36, "bsb"), coins("R", 28, 5), row(58, "w.w"), score_tunnel("M", 60, 6), boost("M", 50, 0.25)]
    s["StreetParty"] = [banner(10), row(22, ".w."), dance_floor(30, 18), speaker("L", 36, 0.3),
                        speaker("R", 40, 0.3), music_notes("M", 38), gift_table("M", 56), cake_table("R", 62)]
    # Rush: faster, vehicles from both ends, rows with only a jump or a slide.
    s["RushHour"] = [van("L", 16, P["van"], moving=True), bus("R", 30, P["bus"]), row(24, ".b."),
                     row(44, "ws."), coins("M", 46, 6), row(62, "b.w"), candy("M", 36)]
    s["Fairground"] = [bumper_car("L", 14), bumper_car("R", 14), row(14, ".w."), golf_cart("M", 30),
                       trinklet("L", 44), row(44, ".bw"), coins("M", 50, 5), pile("ConfettiPile", "R", 58),
                       row(64, "s.s")]
    s["NarrowLane"] = [divider(-1, 8, 30), row(14, "sw."), row(26, ".bb"), raised("R", 34, 16),
                       coins("R", 35, 5, 3.0, 1.3), row(40, "ww."), row(58, "bsw")]
    # Gauntlet (the last zone): rows close together, often no free lane at all.
    s["Gauntlet"] = [row(10, "wb."), row(20, "sww"), row(30, ".ws"), row(40, "bbw"), row(50, "wsb"),
                     row(62, "ssw"), coins("M", 4, 4), boost("M", 56, 0.3)]
    s["CrossTraffic"] = [van("M", 14, P["van"], moving=True), row(20, "b.w"), row(32, "wsb"), bus("L", 40, P["bus"]),
                         row(48, ".wb"), row(60, "bws"), candy("R", 26), boost("R", 54, 0.3)]
    s["BrokenStreet"] = [row(8, "bsw"), raised("M", 14, 10), row(30, "wbs"), row(38, "sbw"), row(48, "w.w"),
                         row(54, "bwb"), row(64, "wss"), boost("M", 44, 0.3)]
    s.update(shared_pieces(("Roadblock", "NightBus", "FairyLights", "LateShop", "Afterparty", "NeonAlley"),
                           lambda lane, z: bus(lane, z, P["bus"]), trolley,
                           lambda lane, z: van(lane, z, P["van"], moving=True)))
    s["Bakery"] = [treats("M", 8, 4), row(24, "..b"), coins("L", 20, 6), row(40, "w.."), treats("R", 44, 3),
                   pile("LeafPile", "M", 56), boost("L", 62, 0.3)]
    s["TownSquare"] = [coins("R", 6, 6), row(22, "s.."), treats("L", 26, 4), row(42, "..w"), coins("M", 46, 5),
                       treats("R", 56, 2), score_gate("L", 64)]
    s["ParkedCars"] = [van("L", 12, P["van"]), row(12, "..w"), treats("M", 16, 4), row(34, "s.."), coins("R", 30, 6),
                       row(52, ".b."), treats("L", 56, 3), boost("R", 58, 0.25)]
    s["Crossroads"] = [row(10, ".w."), treats("L", 12, 3), row(26, "b.s"), coins("M", 24, 6), row(44, "w.."),
                       trolley("M", 48), treats("R", 50, 4), pile("LeafPile", "L", 62)]
    s["TramLines"] = [divider(-1, 8, 28), row(14, "..s"), treats("L", 16, 4), row(36, "w.b"), coins("M", 38, 6),
                      row(56, "s.w"), boost("M", 62, 0.25)]
    s["SchoolRun"] = [row(10, "bw."), treats("R", 12, 3), van("L", 24, P["van"]), row(38, ".bw"), coins("L", 40, 5),
                      row(50, "w.s"), treats("M", 52, 3), row(62, "sb."), candy("R", 64)]
    primaries = {
        "start": ["MainStreet", "CornerShop", "BusStop", "Bakery", "TownSquare"],
        "mid": ["Roadworks", "DeliveryVan", "Market", "Scaffolding", "StreetParty", "ParkedCars", "Crossroads"],
        "rush": ["RushHour", "NarrowLane", "Roadworks", "DeliveryVan", "Market", "Scaffolding", "TramLines",
                 "SchoolRun"],
        "last": ["Gauntlet", "CrossTraffic", "BrokenStreet", "RushHour", "NarrowLane", "Fairground", "Roadblock"],
    }
    # Secondary pieces (challenge rank 40 on): the town at night, lit for a party.
    s["NightMarket"] = [banner(8, "LM"), trolley("M", 14), row(26, "bsw"), dance_floor(34, 12),
                        music_notes("R", 40), row(54, "wbs"), cake_table("L", 62), row(62, ".bw")]
    s["LanternRow"] = [row(12, "sbw"), pile("ConfettiPile", "L", 20), row(28, "wsb"), van("R", 36, P["van"], moving=True),
                       row(46, "bw."), gift_table("L", 58), row(58, ".ww")]
    s["Fireworks"] = [row(10, "wsb"), trinklet("M", 24), row(24, "w.w"), bumper_car("L", 38), row(38, ".sw"),
                      coins("M", 42, 6), row(60, "bbw")]
    # Gentle night pieces for the first zones.
    s["LampLane"] = [banner(10, "MR"), treats("L", 12, 4), row(28, "..b"), coins("M", 30, 6), row(48, "w.."),
                     music_notes("R", 52), treats("M", 60, 3)]
    s["NightBakery"] = [coins("L", 8, 5), row(22, "..b"), treats("R", 24, 4), row(40, "s.."),
                        pile("ConfettiPile", "M", 50), boost("M", 60, 0.3)]
    s["MoonSquare"] = [treats("M", 8, 3), row(20, "w.."), coins("R", 22, 6), row(42, "..s"), dance_floor(48, 12)]
    s["LitArcade"] = [score_tunnel("M", 10, 8), coins("M", 11, 3), row(30, "b.."), treats("R", 32, 4),
                      row(50, ".w."), pile("LeafPile", "L", 60), candy("R", 64)]
    s["QuietCorner"] = [row(12, "..w"), treats("L", 14, 4), coins("M", 30, 6), row(50, "b.."), trolley("R", 56),
                        music_notes("M", 64)]
    secondaries = {
        "start": ["LampLane", "NightBakery", "MoonSquare", "LitArcade", "QuietCorner"],
        "mid": ["NightBakery", "LitArcade", "NightBus", "FairyLights", "LateShop"],
        "rush": ["NightMarket", "LanternRow", "Fireworks", "FairyLights", "NightBus"],
        "last": ["NightMarket", "LanternRow", "Fireworks", "Afterparty", "NeonAlley"],
    }
    landings = {
        "LandingPlaza": [coins("M", 10, 10, 3.0), coins("L", 40, 6), pile("LeafPile", "R", 50), row(62, "b.b")],
        "LandingAvenue": [coins("L", 12, 8), coins("R", 12, 8), candy("M", 40), row(60, ".s.")],
        "LandingBridge": [coins("M", 8, 8, 3.0), treats("L", 20, 4), coins("R", 40, 6), row(62, ".b.")],
        "LandingSquare": [treats("M", 10, 5), coins("L", 30, 6), pile("LeafPile", "M", 50), row(62, "s.s")],
        "LandingMarket": [coins("R", 10, 8), trolley("L", 40), treats("M", 44, 4), row(62, "b.b")],
    }
    return s, primaries, secondaries, landings


def burrowby_park():
    w = "BurrowbyPark"
    P = WORLDS[w]
    s = {}
    s["ParkGate"] = [banner(12), coins("M", 16, 6), row(34, "..b"), pile("LeafPile", "L", 40),
                     pile("LeafPile", "M", 44), row(54, "w.."), candy("R", 60), score_gate("M", 66)]
    s["PicnicLawn"] = [gift_table("L", 14), row(14, "..w"), coins("R", 12, 5), row(36, "s.."),
                       pile("ConfettiPile", "M", 48), row(58, "b.."), boost("R", 62, 0.3)]
    s["Bandstand"] = [row(10, "b.."), dance_floor(20, 21), speaker("L", 30, 0.3), music_notes("L", 28),
                      music_notes("R", 34), coins("L", 44, 4), row(54, "w.w"), score_tunnel("M", 58, 8)]
    s["BumperCars"] = [bumper_car("L", 12), bumper_car("M", 24), bumper_car("R", 36), coins("L", 26, 5),
                       row(48, "w.s"), pile("ConfettiPile", "M", 56), candy("M", 62),
                       boost("M", 40, 0.25)]
    s["CakeWalk"] = [cake_table("L", 14), row(14, "..w"), coins("M", 20, 5),
                     row(40, "sss"), cake_table("M", 56), score_gate("R", 64)]
    s["GolfCourse"] = [golf_cart("L", 16), golf_cart("R", 34), raised("M", 20, 16), coins("M", 21, 5, 3.0, 1.3),
                       row(44, "b.w"), trolley("M", 58), pile("LeafPile", "L", 62),
                       candy("R", 50)]
    s["Hedgerows"] = [divider(-1, 10, 40), divider(1, 10, 40), row(18, "bsb"), coins("M", 22, 6),
                      row(34, "sbs"), row(54, ".w."), music_notes("L", 60), boost("M", 46, 0.25)]
    s["ShuttleStop"] = [parked_bus("L", 8, P["bus"]), coins("L", 16, 6, 2.0, 2.3), van("R", 30, P["van"]),
                        row(30, ".w."), row(50, "..b"), score_tunnel("L", 56, 8),
                        boost("M", 42, 0.25)]
    s["TrinkletParade"] = [trinklet("L", 14), trinklet("R", 24), row(14, ".ws"), coins("M", 30, 5),
                           bus("M", 40, P["bus"]), row(58, "b.w"), pile("ConfettiPile", "L", 66)]
    s["PartyRush"] = [golf_cart("M", 12), row(26, "wb."), bumper_car("R", 38), row(38, "sw."),
                      gift_table("M", 52), row(52, "w.s"), banner(64, "LR")]
    s["Finale"] = [row(10, "bws"), row(20, "wsb"), row(30, "sbw"), row(42, "bwb"), row(52, "wss"),
                   row(62, "sbw"), coins("M", 4, 4), boost("L", 36, 0.3)]
    s["Stampede"] = [van("L", 12, P["van"], moving=True), row(20, "wbs"), bus("R", 30, P["bus"]), row(36, "sw."),
                     row(48, "bbw"), row(60, "wsb"), boost("M", 54, 0.3)]
    s["Maze"] = [divider(1, 6, 26), row(10, ".ws"), row(22, "b.w"), row(34, "wsw"), row(44, "bws"),
                 row(54, "w.b"), row(64, "sbw"), boost("R", 28, 0.3)]
    s.update(shared_pieces(("Crescendo", "GlowCarts", "NightBanners", "LateCake", "LastDance", "StrobeMaze"),
                           golf_cart, cake_table, golf_cart))
    s["FlowerBeds"] = [treats("L", 8, 4), row(24, "b.."), coins("R", 22, 6), pile("LeafPile", "M", 40),
                       row(48, "w.."), music_notes("M", 56), treats("R", 58, 3)]
    s["KiteHill"] = [coins("M", 8, 5), row(24, "..s"), treats("M", 28, 4), gift_table("L", 42), row(52, ".w."),
                     boost("R", 60, 0.3)]
    s["SackRace"] = [bumper_car("L", 12), treats("R", 14, 4), row(32, "..s"), coins("L", 30, 6),
                     row(52, ".b."), treats("M", 56, 3), boost("L", 58, 0.25)]
    s["Croquet"] = [row(10, ".w."), treats("L", 12, 3), row(26, "b.s"), coins("M", 24, 6), row(44, "..w"),
                    trinklet("L", 56), treats("R", 50, 4), pile("ConfettiPile", "M", 62)]
    s["ConfettiCannon"] = [divider(-1, 8, 28), row(14, "..s"), treats("L", 16, 4), row(36, "w.b"),
                           coins("M", 38, 6), row(56, "s.w"), boost("M", 62, 0.25)]
    s["PinataLine"] = [row(10, "bw."), treats("R", 12, 3), golf_cart("L", 24, moving=False), row(38, ".bw"),
                       coins("L", 40, 5), row(50, "w.s"), treats("M", 52, 3), row(62, "sb."), candy("R", 64)]
    primaries = {
        "start": ["ParkGate", "PicnicLawn", "Bandstand", "FlowerBeds", "KiteHill"],
        "mid": ["BumperCars", "CakeWalk", "GolfCourse", "Hedgerows", "ShuttleStop", "SackRace", "Croquet"],
        "rush": ["TrinkletParade", "PartyRush", "GolfCourse", "Hedgerows", "CakeWalk", "BumperCars", "ConfettiCannon",
                 "PinataLine"],
        "last": ["Finale", "Stampede", "Maze", "PartyRush", "TrinkletParade", "ShuttleStop", "Crescendo"],
    }
    s["MidnightDisco"] = [row(10, "bsw"), dance_floor(18, 15), speaker("L", 24, 0.3), music_notes("M", 26),
                          row(44, "wbs"), cake_table("R", 56), row(56, "bw.")]
    s["LanternGarden"] = [banner(8), row(16, "wsb"), trinklet("M", 30), row(30, "w.w"),
                          golf_cart("L", 40), row(52, "sbw"), pile("ConfettiPile", "R", 64)]
    s["Carousel"] = [bumper_car("M", 10), row(10, "w.w"), row(24, "sbw"), gift_table("R", 38), row(38, "ws."),
                     row(52, "bwb"), coins("L", 56, 5)]
    s["GlowGarden"] = [banner(10, "LM"), treats("R", 12, 4), row(28, "b.."), music_notes("M", 34), coins("L", 36, 5),
                       row(54, "..w"), treats("M", 58, 3)]
    s["FireflyLawn"] = [coins("R", 8, 6), row(26, "s.."), treats("L", 28, 4), pile("ConfettiPile", "M", 46),
                        row(54, "..b"), boost("M", 62, 0.3)]
    s["LanternPath"] = [treats("M", 8, 3), row(20, "..w"), coins("L", 22, 6), row(42, "s.."), dance_floor(48, 12)]
    s["StarlitPicnic"] = [gift_table("R", 12), treats("L", 12, 4), row(30, "..b"), coins("M", 34, 5), row(50, "w.."),
                          music_notes("R", 56), candy("L", 64)]
    s["MoonPond"] = [row(12, "..w"), treats("L", 14, 4), coins("M", 28, 6), row(48, "b.."), speaker("R", 54),
                     music_notes("M", 62)]
    secondaries = {
        "start": ["GlowGarden", "FireflyLawn", "LanternPath", "StarlitPicnic", "MoonPond"],
        "mid": ["FireflyLawn", "StarlitPicnic", "GlowCarts", "NightBanners", "LateCake"],
        "rush": ["MidnightDisco", "LanternGarden", "Carousel", "NightBanners", "GlowCarts"],
        "last": ["MidnightDisco", "LanternGarden", "Carousel", "LastDance", "StrobeMaze"],
    }
    landings = {
        "LandingMeadow": [coins("M", 10, 10, 3.0), coins("R", 40, 6), pile("LeafPile", "L", 50), row(62, "b.b")],
        "LandingFountain": [coins("L", 12, 8), coins("R", 12, 8), candy("M", 40), row(60, ".s.")],
        "LandingLawn": [coins("M", 8, 8, 3.0), treats("L", 20, 4), coins("R", 40, 6), row(62, ".b.")],
        "LandingPond": [treats("M", 10, 5), coins("L", 30, 6), pile("ConfettiPile", "M", 50), row(62, "s.s")],
        "LandingGarden": [coins("R", 10, 8), trinklet("L", 40), treats("M", 44, 4), row(62, "b.b")],
    }
    return s, primaries, secondaries, landings


def tutorial_segments(world):
    """Down, Up, Left, Right, then Go: each lesson gives room to read the prompt."""
    return {
        "TutorialDownUp": [tutorial("Down", 8), row(30, "sss"), coins("M", 34, 4),
                           tutorial("Up", 44), row(62, "bbb")],
        # Staggered, so that a runner in the right lane gets to the left one a lane at a time.
        "TutorialLeftRight": [tutorial("Left", 6), row(20, "..w"), row(28, ".w."), coins("L", 32, 4),
                              tutorial("Right", 40), row(62, "w.w")],
        "TutorialGo": [coins("M", 8, 6), tutorial("Go", 30), coins("M", 40, 8)],
    }


# --- scenery, trails, zones -------------------------------------------------------------------

def scenery():
    return world_art.scenery()


def both_sides(piece):
    """A scenery piece stands right of the road (its anchor is at x = 7); a turned copy of it
    stands as far to the left, so neither side of the road is bare."""
    right = dict(piece)
    right["name"] = "Right"
    left = dict(piece)
    left.update({"name": "Left", "position": [-14, 0, 0], "rotation": [0, 180, 0]})
    if "position" in piece:
        px, py, pz = piece["position"]
        left["position"] = [px - 14, py, -pz]
    return {"name": piece["name"], "children": [right, left, street_props()]}


def street_props():
    """One of three small props by the kerb, chosen again each time the pooled piece comes back."""
    props = [
        node("Bench", [-2.8, 0, -6], children=[mesh("Seat", [0, 0.45, 0], [0.5, 0.1, 1.6], "#8a5a30"),
                                               mesh("Back", [0.22, 0.75, 0], [0.08, 0.5, 1.6], "#8a5a30")]),
        node("Planter", [-2.8, 0, 8], children=[mesh("Pot", [0, 0.3, 0], [0.8, 0.6, 0.8], "#b06040", "Cylinder"),
                                                mesh("Bush", [0, 0.9, 0], [1.0, 0.8, 1.0], "#3c8a3c", "Sphere")]),
        node("Bollards", [-2.8, 0, 0], children=[mesh(f"Post{i}", [0, 0.4, -3 + i * 3], [0.2, 0.8, 0.2], "#e0e0e0",
                                                      "Cylinder") for i in range(3)]),
    ]
    return node("Props", components=[{"type": "RandomObjectEnabler",
                                      "randomObjects": [f"Props/{n['name']}" for n in props]}],
                children=props)


def coin_trails():
    def trail(name, points):
        return {"name": name, "children": [node(f"Coin{i}", [x, y, z], components=[{"type": "CoinSpawner"}])
                                           for i, (x, y, z) in enumerate(points)]}
    return {
        "BoostCoinTrail": trail("BoostCoinTrail", [(0, 0, z) for z in range(12, 61, 12)]),
        "BoostCoinTrailZigzag": trail("BoostCoinTrailZigzag",
                                      [([-2, 0, 2, 0][i % 4], 0, 6 + i * 6) for i in range(11)]),
        "BoostCoinTrailSides": trail("BoostCoinTrailSides",
                                     [(x, 0, z) for z in range(10, 65, 9) for x in (-2, 2)]),
    }



# --- pickups of the candy pool ---------------------------------------------------------------
# Each kind's model hangs under "Model" and is drawn through the root's LODGroup, which the pickup
# switches off when it is taken; "Shadow" is a blob on the ground (spawn markers float 0.8 above
# it) and "Burst" the particles shown on collection.

PICKUP_RADIUS = 0.5
PICKUP_CENTER = [0, 0.6, 0]


def particle_burst(colors, count=14, speed=(1.5, 3.2), size=0.16, lifetime=0.6, gravity=0.6,
                   position=PICKUP_CENTER):
    """A one-shot burst, hidden until the pickup shows it (enabling it plays it)."""
    steps = [{"time": round(i / (len(colors) - 1), 3) if len(colors) > 1 else 0, "color": c}
             for i, c in enumerate(colors)]
    return node("Burst", position, active=False,
                components=[{"type": "ParticleSystem", "duration": lifetime, "looping": False, "playOnAwake": True,
                             "startLifetime": lifetime, "startSpeed": list(speed), "startSize": size,
                             "startColor": colors[0], "gravityModifier": gravity, "simulationSpace": "World",
                             "maxParticles": count, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
                             "shapeType": "Sphere", "shapeRadius": 0.3, "colorOverLifetime": steps}])


def blob_shadow(size, lift=0.8):
    return node("Shadow", [0, round(0.02 - lift, 2), 0],
                components=[{"type": "BlobShadow", "size": size, "opacity": 0.4, "groundOffset": 0.0},
                            {"type": "DisableOnQuality"}])


def model_group(parts):
    """The model and the LODGroup that shows it: every renderer of the model in one level."""
    model = node("Model", children=parts)
    paths = []

    def collect(n, prefix):
        path = f"{prefix}/{n['name']}"
        if any(c["type"] == "MeshRenderer" for c in n.get("components", [])):
            paths.append(path)
        for child in n.get("children", []):
            collect(child, path)
    for part in parts:
        collect(part, "Model")
    return model, {"type": "LODGroup", "levels": [{"distance": 400, "renderers": paths}]}


def floating_pickup(name, kind, parts, burst_colors, sound="pickup", shadow=0.7, float_amount=0.2):
    model, lod = model_group(parts)
    return {"name": name, "layer": "Pickup",
            "components": [{"type": kind, "collectSound": [sound], "floatAmount": float_amount, "startYOffset": 0,
                            "particleEffect": "Burst", "shadowProjector": "Shadow"},
                           {"type": "SphereCollider", "center": PICKUP_CENTER, "radius": PICKUP_RADIUS,
                            "isTrigger": True},
                           lod],
            "children": [model, blob_shadow(shadow), particle_burst(burst_colors)]}


def balloon_pickup(name, parts, burst_colors, party):
    """Balloons rise a little above their marker, so their shadow sits that much lower."""
    lift = 0.4
    model, lod = model_group(parts)
    return {"name": name, "layer": "Pickup",
            "components": [{"type": "Balloon", "floatAmount": 0.25, "startYOffset": lift, "isPartyBalloon": party,
                            "particleEffect": "Burst", "shadowProjector": "Shadow", "popSound": ["pop"]},
                           {"type": "SphereCollider", "center": [0, 0.7, 0], "radius": 0.55, "isTrigger": True},
                           lod],
            "children": [model, blob_shadow(0.6, 0.8 + lift),
                         particle_burst(burst_colors, count=18, speed=(2.5, 4.5), size=0.14, lifetime=0.5,
                                        gravity=0.3, position=[0, 0.8, 0])]}


def pickups():
    candy = floating_pickup("Candy", "Candy", [
        mesh("Sweet", [0, 0.6, 0], [0.42, 0.42, 0.42], "#ff5fa2", "Sphere"),
        mesh("WrapL", [-0.32, 0.6, 0], [0.22, 0.3, 0.3], "#ffd0e6", "Sphere"),
        mesh("WrapR", [0.32, 0.6, 0], [0.22, 0.3, 0.3], "#ffd0e6", "Sphere"),
        mesh("Stripe", [0, 0.6, 0], [0.44, 0.1, 0.44], "#ffffff", "Cylinder", [0, 0, 90]),
    ], ["#ff5fa2", "#ffffff", "#ffd0e6"])
    hat = floating_pickup("PartyHat", "PartyHat", [
        # A cone of stacked drums, narrowing to a pompom.
        mesh("Brim", [0, 0.3, 0], [0.62, 0.08, 0.62], "#ffd23c", "Cylinder"),
        mesh("Cone1", [0, 0.45, 0], [0.5, 0.22, 0.5], "#8a3cd0", "Cylinder"),
        mesh("Cone2", [0, 0.66, 0], [0.36, 0.2, 0.36], "#40c0f0", "Cylinder"),
        mesh("Cone3", [0, 0.85, 0], [0.22, 0.18, 0.22], "#8a3cd0", "Cylinder"),
        mesh("Pompom", [0, 1.02, 0], [0.2, 0.2, 0.2], "#ffffff", "Sphere"),
    ], ["#ffd23c", "#8a3cd0", "#40c0f0"])
    disco = floating_pickup("DiscoBall", "DiscoBall", [
        mesh("Ball", [0, 0.6, 0], [0.62, 0.62, 0.62], "#d8dce8", "Sphere"),
        mesh("FacetsA", [0, 0.6, 0], [0.64, 0.06, 0.64], "#9aa2b8", "Cylinder"),
        mesh("FacetsB", [0, 0.6, 0], [0.64, 0.06, 0.64], "#9aa2b8", "Cylinder", [90, 0, 0]),
        mesh("Glint", [0.16, 0.76, 0.22], [0.12, 0.12, 0.04], "#ffffff", "Box", [0, 0, 45]),
        mesh("Cap", [0, 0.94, 0], [0.12, 0.08, 0.12], "#606070", "Cylinder"),
        mesh("Chain", [0, 1.25, 0], [0.03, 0.3, 0.03], "#606070", "Cylinder"),
    ], ["#ffffff", "#40c0ff", "#ff40c0", "#ffe040"], sound="pickup", float_amount=0.15)
    balloon = balloon_pickup("Balloon", [
        mesh("Skin", [0, 0.8, 0], [0.55, 0.68, 0.55], "#e23b3b", "Sphere"),
        mesh("Shine", [-0.14, 0.95, 0.2], [0.1, 0.16, 0.06], "#ffb0b0", "Sphere"),
        mesh("Knot", [0, 0.43, 0], [0.1, 0.08, 0.1], "#b02020", "Sphere"),
        mesh("String", [0, 0.05, 0], [0.02, 0.38, 0.02], "#f0f0f0", "Cylinder"),
    ], ["#e23b3b", "#ff9090"], party=False)
    party = balloon_pickup("PartyBalloon", [
        # A bunch of three, tied with a ribbon.
        mesh("SkinA", [0, 0.95, 0], [0.48, 0.58, 0.48], "#ff60c0", "Sphere"),
        mesh("SkinB", [-0.34, 0.72, 0.05], [0.42, 0.5, 0.42], "#ffd23c", "Sphere"),
        mesh("SkinC", [0.34, 0.72, -0.05], [0.42, 0.5, 0.42], "#40c0f0", "Sphere"),
        mesh("Ribbon", [0, 0.4, 0], [0.16, 0.08, 0.05], "#8a3cd0", "Box"),
        mesh("String", [0, 0.1, 0], [0.02, 0.3, 0.02], "#f0f0f0", "Cylinder"),
    ], ["#ff60c0", "#ffd23c", "#40c0f0"], party=True)
    return {"Candy": candy, "PartyHat": hat, "DiscoBall": disco, "Balloon": balloon, "PartyBalloon": party}


def score_stinger():
    """The floating "+N": a dark layer under a gold face, both faded together by the TextProxy."""
    def label(color):
        return {"type": "TextLabel", "outlineColor": "#fff4d8", "outlineWidth": 3, "text": "+10", "fontSize": 44,
                "bold": True, "alignment": "MiddleCenter", "color": color, "worldUnitsPerPoint": 0.022,
                "raycastTarget": False}
    return {"name": "ScoreStinger",
            "components": [label("#402010"), {"type": "TextProxy"}, {"type": "ScoreStinger"}],
            "children": [node("Face", [-0.03, 0.03, 0], components=[label("#ffe060")])]}

WORLD_ZONES = {
    # zone suffix: (segment count, start speed); the last one is drawn from for ever
    "Glimmerton": {"Start": (3, 11), "Streets": (6, 15), "Rush": (8, 20), "Gauntlet": (0, 26)},
    "BurrowbyPark": {"Start": (3, 12), "Meadow": (6, 16), "Party": (8, 21), "Finale": (0, 28)},
}
SCENERY = {
    "Glimmerton": (["TownHouses", "ShopFronts"], ["TownHousesLit", "ShopFronts"]),
    "BurrowbyPark": (["ParkTrees", "Hedge"], ["PartyTents", "ParkTrees"]),
}


def zone(count, speed, primaries, randomize=True, secondaries=None, probability=0.0, scen=None):
    z = {"segmentCount": count, "randomizeSegments": randomize}
    if probability:
        z["probabilityOfSecondary"] = probability
    z["startSpeed"] = speed
    z["primarySegmentTemplates"] = primaries
    if secondaries:
        z["secondarySegmentTemplates"] = secondaries
    if scen:
        z["sceneryTemplates"] = [f"track/scenery/{n}" for n in scen[0]]
        z["secondarySceneryTemplates"] = [f"track/scenery/{n}" for n in scen[1]]
    return z


def build():
    files = {}
    for world, maker in (("Glimmerton", glimmerton), ("BurrowbyPark", burrowby_park)):
        segs, primaries, secondaries, landings = maker()
        tut = tutorial_segments(world)
        for name, pieces in segs.items():
            files[f"prefabs/track/{world}/{name}.json"] = segment(world, name, pieces)
        for name, pieces in tut.items():
            files[f"prefabs/track/{world}/{name}.json"] = segment(world, name, pieces)
        for name, pieces in landings.items():
            files[f"prefabs/track/{world}/{name}.json"] = segment(world, name, pieces,
                                                                   road=WORLDS[world]["landing"])
        ref = lambda names: [f"track/{world}/{n}" for n in names]
        scen = SCENERY[world]
        start, mid, rush, last = WORLD_ZONES[world].items()
        # Every zone draws: the first zone picks its gentle pieces at random too, so that none of
        # them waits unreached behind the zone's segment count. NOTE: every first-zone piece keeps
        # the middle lane free for its first 40 units, where a run starts before the player acts.
        # From challenge rank 40 on every zone draws from its night pieces.
        files[f"data/Zone_{world}_{start[0]}.json"] = zone(start[1][0], start[1][1], ref(primaries["start"]),
                                                           secondaries=ref(secondaries["start"]), scen=scen)
        files[f"data/Zone_{world}_{mid[0]}.json"] = zone(mid[1][0], mid[1][1], ref(primaries["mid"]),
                                                         secondaries=ref(secondaries["mid"]), scen=scen)
        files[f"data/Zone_{world}_{rush[0]}.json"] = zone(rush[1][0], rush[1][1], ref(primaries["rush"]),
                                                          secondaries=ref(secondaries["rush"]), probability=0.1,
                                                          scen=scen)
        files[f"data/Zone_{world}_{last[0]}.json"] = zone(last[1][0], last[1][1], ref(primaries["last"]),
                                                          secondaries=ref(secondaries["last"]), probability=0.2,
                                                          scen=scen)
        files[f"data/Zone_{world}_Tutorial.json"] = zone(len(tut), 9, ref(tut), randomize=False, scen=scen)
        files[f"data/Zone_{world}_Landing.json"] = zone(1, 15, ref(landings), scen=scen)
    for name, prefab in scenery().items():
        files[f"prefabs/track/scenery/{name}.json"] = both_sides(prefab)
    for name, prefab in coin_trails().items():
        files[f"prefabs/track/{name}.json"] = prefab
    for name, prefab in pickups().items():
        files[f"prefabs/pickups/{name}.json"] = prefab
    files["prefabs/pickups/ScoreStinger.json"] = score_stinger()
    return files


def dump(data):
    return json.dumps(data, indent=1, separators=(",", ": ")) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="report files that differ instead of writing")
    args = parser.parse_args()
    differ = []
    for rel, data in sorted(build().items()):
        path = ASSETS / rel
        text = dump(data)
        if args.check:
            if not path.exists() or path.read_text() != text:
                differ.append(rel)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    if differ:
        print("differs from make_track.py:", *differ, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
