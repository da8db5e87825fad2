"""The look of both worlds, for tools/content/make_track.py: the ground every segment stands on
(road with lanes marked, kerbs and pavements in Glimmerton; a gravel path with edges and mown
lawns in Burrowby Park), the scenery pieces either side of the track, and the vehicles' bodies.

Pieces are built from the engine's primitives. The renderer draws each primitive as one instanced
batch, so detail made of many small parts costs objects, not draw calls.
"""

import math

LENGTH = 72           # one segment
ROAD_HALF = 3.0       # the road (and the park path) spans x −3..3
KERB = 0.15           # kerb height
PAVEMENT = 2.6        # pavement width beside the kerb
WHITE = "#f2f0e6"
GLASS = "#9cc8e8"
DARK_GLASS = "#2a3448"
LIT = "SkylineWindowsNight"   # an unlit warm-yellow material: windows and bulbs that glow at night


def mesh(name, position, scale, color=None, shape="Box", rotation=None, material=None):
    n = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        n["rotation"] = rotation
    n["scale"] = [round(v, 3) for v in scale]
    renderer = {"type": "MeshRenderer", "mesh": shape}
    if material:
        renderer["material"] = material
    else:
        renderer["color"] = color
    n["components"] = [renderer]
    return n


def group(name, position, children):
    return {"name": name, "position": [round(v, 3) for v in position], "children": children}


def plane(name, x, z, width, length, color, y=0.0):
    """A flat rectangle (the engine's Plane is 10 × 10)."""
    return mesh(name, [x, y, z], [width / 10.0, 1, length / 10.0], color, "Plane")


# --- ground -----------------------------------------------------------------------------------

def ground(world, road, verge):
    """The children of a segment's Ground: what the runner runs on and what lies either side."""
    if world == "BurrowbyPark":
        return park_ground(road, verge)
    return street_ground(road, verge)


def street_ground(road, verge):
    mid = LENGTH / 2
    parts = [plane("Road", 0, mid, 2 * ROAD_HALF, LENGTH, road),
             plane("Verge", 0, mid, 40, LENGTH, verge, y=-0.02)]
    # Lanes marked: dashed lines between the lanes, solid edge lines.
    for x in (-1.0, 1.0):
        for i in range(LENGTH // 6):
            parts.append(mesh(f"Dash{int(x):+d}_{i}", [x, 0.005, 1.5 + i * 6], [0.14, 0.01, 2.6], WHITE))
    for side, x in (("L", -2.85), ("R", 2.85)):
        parts.append(mesh(f"EdgeLine{side}", [x, 0.005, mid], [0.1, 0.01, LENGTH], "#e8c840"))
    for side, sign in (("L", -1), ("R", 1)):
        kerb_x = sign * (ROAD_HALF + 0.1)
        parts.append(mesh(f"Kerb{side}", [kerb_x, KERB / 2, mid], [0.2, KERB, LENGTH], "#b8b4a8"))
        walk_x = sign * (ROAD_HALF + 0.2 + PAVEMENT / 2)
        parts.append(mesh(f"Pavement{side}", [walk_x, KERB / 2 - 0.01, mid], [PAVEMENT, KERB, LENGTH], "#a09c94"))
        # Paving joints every two units.
        for i in range(LENGTH // 4):
            parts.append(mesh(f"Joint{side}{i}", [walk_x, KERB, 1 + i * 4], [PAVEMENT, 0.01, 0.05], "#7e7a72"))
    return parts


def park_ground(road, verge):
    mid = LENGTH / 2
    parts = [plane("Path", 0, mid, 2 * ROAD_HALF, LENGTH, "#b4aea2"),
             plane("Verge", 0, mid, 40, LENGTH, verge, y=-0.02)]
    # Mown stripes across the lawns either side.
    for side, x in (("L", -9.5), ("R", 9.5)):
        for i in range(LENGTH // 8):
            parts.append(plane(f"Stripe{side}{i}", x, 2 + i * 8, 13, 4, "#5a8a3a", y=-0.01))
    for side, sign in (("L", -1), ("R", 1)):
        parts.append(mesh(f"Edge{side}", [sign * (ROAD_HALF + 0.08), 0.06, mid], [0.16, 0.12, LENGTH], "#8a8070"))
    # Faint lane guides raked into the gravel.
    for x in (-1.0, 1.0):
        for i in range(LENGTH // 8):
            parts.append(mesh(f"Rake{int(x):+d}_{i}", [x, 0.004, 2 + i * 8], [0.1, 0.008, 3.0], "#9a9488"))
    return parts


# --- street pieces ----------------------------------------------------------------------------

def building(name, front_x, facing, z, depth, width, floors, color, kind, lit=False):
    """A building whose front faces the road (facing −1: front at its −x side, +1: its +x side).
    kind: "house" (pitched roof, door), "shop" (awning, sign, big window), "flats" (flat roof, many
    windows)."""
    floor_h = 2.6
    height = floors * floor_h + (0.8 if kind == "shop" else 0.0)
    cx = front_x - facing * depth / 2
    face = front_x + facing * 0.04
    parts = [mesh("Walls", [cx, height / 2, z], [depth, height, width], color)]
    window = (lambda n, p, s: mesh(n, p, s, material=LIT)) if lit else (lambda n, p, s: mesh(n, p, s, GLASS))
    columns = max(2, int(width // 2.2))
    first = 1 if kind == "shop" else 0
    for f in range(first, floors):
        y = f * floor_h + 1.5 + (0.8 if kind == "shop" else 0.0)
        for c in range(columns):
            wz = z - width / 2 + (c + 0.5) * width / columns
            parts.append(window(f"Window{f}_{c}", [face, y, wz], [0.08, 1.1, 0.9]))
            parts.append(mesh(f"Sill{f}_{c}", [face + facing * 0.04, y - 0.62, wz], [0.12, 0.1, 1.05], WHITE))
    if kind == "shop":
        parts.append(window("ShopWindow", [face, 1.4, z + width * 0.12], [0.08, 1.8, width * 0.55]))
        parts.append(mesh("Door", [face, 1.1, z - width * 0.32], [0.1, 2.2, 1.1], "#5a3a28"))
        stripe = ["#d04040", WHITE] if not lit else ["#c03a60", "#f0d0e0"]
        for i in range(4):
            parts.append(mesh(f"Awning{i}", [front_x + facing * 0.7, 3.05, z - width * 0.4 + (i + 0.5) * width * 0.2],
                              [1.4, 0.12, width * 0.2], stripe[i % 2], rotation=[0, 0, facing * 20]))
        parts.append(mesh("Sign", [face + facing * 0.05, 3.7, z], [0.12, 0.6, width * 0.7], "#20305a"))
        parts.append(mesh("SignText", [face + facing * 0.12, 3.7, z], [0.04, 0.3, width * 0.5],
                          "#ffd040" if not lit else None, material=LIT if lit else None))
    else:
        parts.append(mesh("Door", [face, 1.1, z], [0.1, 2.2, 1.1], "#4a6a8a" if kind == "house" else "#3a3a40"))
        parts.append(mesh("Step", [front_x + facing * 0.3, 0.1, z], [0.6, 0.2, 1.4], "#8a8680"))
    if kind == "house":
        # A pitched roof: a box turned 45 degrees along the street shows a gable at each end.
        span = depth * 0.72
        parts.append(mesh("Roof", [cx, height, z], [span, span, width + 0.3], "#7a3a30", rotation=[0, 0, 45]))
        parts.append(mesh("Chimney", [cx + 0.8, height + 1.6, z + width * 0.3], [0.6, 1.4, 0.6], "#8a4a3a"))
    else:
        parts.append(mesh("Cornice", [cx, height + 0.15, z], [depth + 0.3, 0.3, width + 0.3], "#d8d0c0"))
        parts.append(mesh("RoofBox", [cx - facing * 1.0, height + 0.6, z - width * 0.2], [1.4, 0.9, 1.6], "#8a8a90"))
    return group(name, [0, 0, 0], parts)


def lamp(name, x, z, facing, lit=False):
    parts = [mesh("Post", [x, 2.0, z], [0.12, 2.0, 0.12], "#2a2e38", "Cylinder"),
             mesh("Arm", [x + facing * 0.5, 3.95, z], [1.0, 0.08, 0.08], "#2a2e38"),
             mesh("Head", [x + facing * 0.95, 3.85, z], [0.35, 0.16, 0.35], "#2a2e38", "Cylinder")]
    parts.append(mesh("Bulb", [x + facing * 0.95, 3.68, z], [0.26, 0.12, 0.26], "#fff4c0" if not lit else None,
                      "Sphere", material=LIT if lit else None))
    return group(name, [0, 0, 0], parts)


def bench(name, x, z, facing):
    return group(name, [0, 0, 0], [
        mesh("Seat", [x, 0.5, z], [0.5, 0.08, 1.8], "#9a6a3a"),
        mesh("Back", [x + facing * 0.24, 0.85, z], [0.08, 0.5, 1.8], "#9a6a3a"),
        mesh("LegA", [x, 0.25, z - 0.75], [0.5, 0.5, 0.08], "#2a2e38"),
        mesh("LegB", [x, 0.25, z + 0.75], [0.5, 0.5, 0.08], "#2a2e38")])


def bin_(name, x, z):
    return group(name, [0, 0, 0], [mesh("Can", [x, 0.5, z], [0.55, 0.5, 0.55], "#2f6a4a", "Cylinder"),
                                  mesh("Lid", [x, 1.02, z], [0.6, 0.06, 0.6], "#24503a", "Cylinder")])


def cone(name, x, z):
    return group(name, [0, 0, 0], [mesh("Cone", [x, 0.38, z], [0.34, 0.36, 0.34], "#ff7a20", "Cone"),
                                  mesh("Band", [x, 0.4, z], [0.26, 0.05, 0.26], WHITE, "Cylinder"),
                                  mesh("Base", [x, 0.03, z], [0.5, 0.06, 0.5], "#30302e")])


def street(name, palette, lit, kinds):
    """Both sides of a street: buildings along each pavement with street furniture in front.
    The piece's origin stands at x = 7 of its segment, so the far pavement is at local x −14."""
    right_front = (ROAD_HALF + 0.2 + PAVEMENT) - 7.0
    left_front = -(ROAD_HALF + 0.2 + PAVEMENT) - 7.0
    kerb_r = (ROAD_HALF + 0.5) - 7.0
    kerb_l = -(ROAD_HALF + 0.5) - 7.0
    parts = []
    for side, front, facing, offset in (("R", right_front, -1, 0), ("L", left_front, 1, 2)):
        z = -LENGTH / 2
        i = 0
        while z < LENGTH / 2 - 6:
            kind = kinds[(i + offset) % len(kinds)]
            width = {"house": 8.0, "shop": 10.0, "flats": 12.0}[kind]
            floors = {"house": 2, "shop": 1, "flats": 3}[kind] + (i + offset) % 2
            colour = palette[(i * 3 + offset) % len(palette)]
            parts.append(building(f"{side}Building{i}", front, facing, z + width / 2, 8.0, width - 0.4, floors,
                                  colour, kind, lit))
            z += width
            i += 1
        # Skyline behind: taller blocks a street back.
        for j in range(3):
            bz = -LENGTH / 2 + 12 + j * 24
            h = 14 + ((j + offset) % 3) * 5
            parts.append(mesh(f"{side}Tower{j}", [front - facing * 16, h / 2, bz], [8, h, 14],
                              "#6a7a90" if not lit else "#2a2440"))
    for side, kerb, facing in (("R", kerb_r, -1), ("L", kerb_l, 1)):
        for i in range(3):
            parts.append(lamp(f"{side}Lamp{i}", kerb + facing * 0.2, -24 + i * 24, facing, lit))
        parts.append(bench(f"{side}Bench", kerb - facing * 1.4, -12 if side == "R" else 12, -facing))
        parts.append(bin_(f"{side}Bin", kerb - facing * 0.5, 6 if side == "R" else -6))
    parts.append(cone("ConeA", kerb_r - 0.3, 20))
    parts.append(cone("ConeB", kerb_r - 0.3, 21.2))
    return {"name": name, "children": parts}


# --- park pieces ------------------------------------------------------------------------------

def round_tree(name, x, z, size, green):
    return group(name, [0, 0, 0], [
        mesh("Trunk", [x, size * 0.5, z], [0.4 * size / 3, size * 0.5, 0.4 * size / 3], "#6a4a2a", "Cylinder"),
        mesh("Crown", [x, size * 1.25, z], [size * 1.1, size, size * 1.1], green, "Sphere"),
        mesh("CrownTop", [x + size * 0.2, size * 1.6, z - size * 0.1], [size * 0.7, size * 0.6, size * 0.7], green,
             "Sphere")])


def pine(name, x, z, size):
    return group(name, [0, 0, 0], [
        mesh("Trunk", [x, size * 0.3, z], [0.3, size * 0.3, 0.3], "#5a3a22", "Cylinder"),
        mesh("Low", [x, size * 0.9, z], [size * 0.9, size * 0.5, size * 0.9], "#2e6a3a", "Cone"),
        mesh("Mid", [x, size * 1.4, z], [size * 0.7, size * 0.45, size * 0.7], "#357a42", "Cone"),
        mesh("Top", [x, size * 1.85, z], [size * 0.45, size * 0.35, size * 0.45], "#3c8a4a", "Cone")])


def bush(name, x, z, color="#4a9a48", flowers=None):
    parts = [mesh("Bush", [x, 0.5, z], [1.6, 1.0, 1.6], color, "Sphere")]
    if flowers:
        for k, (dx, dz) in enumerate(((0.5, 0.3), (-0.4, 0.5), (0.1, -0.6), (-0.5, -0.2))):
            parts.append(mesh(f"Bloom{k}", [x + dx, 0.85, z + dz], [0.25, 0.25, 0.25], flowers, "Sphere"))
    return group(name, [0, 0, 0], parts)


def flowerbed(name, x, z, length):
    colours = ["#ff5a8a", "#ffd040", "#b070ff", "#ffffff"]
    parts = [mesh("Soil", [x, 0.12, z], [1.6, 0.24, length], "#6a4a30"),
             mesh("Border", [x, 0.1, z], [1.8, 0.2, length + 0.2], "#9a9080")]
    for k in range(int(length // 0.8)):
        parts.append(mesh(f"Flower{k}", [x + (0.35 if k % 2 else -0.35), 0.36, z - length / 2 + 0.4 + k * 0.8],
                          [0.3, 0.3, 0.3], colours[k % 4], "Sphere"))
    return group(name, [0, 0, 0], parts)


def fence(name, x, z0, z1, color="#f0ece0"):
    parts = [mesh("RailTop", [x, 0.9, (z0 + z1) / 2], [0.08, 0.08, z1 - z0], color),
             mesh("RailLow", [x, 0.45, (z0 + z1) / 2], [0.08, 0.08, z1 - z0], color)]
    for k in range(int((z1 - z0) // 2) + 1):
        parts.append(mesh(f"Post{k}", [x, 0.55, z0 + k * 2], [0.12, 1.1, 0.12], color))
    return group(name, [0, 0, 0], parts)


def gate(name, x, z):
    return group(name, [0, 0, 0], [
        mesh("PillarA", [x, 1.2, z - 1.6], [0.5, 2.4, 0.5], "#b0a090"),
        mesh("PillarB", [x, 1.2, z + 1.6], [0.5, 2.4, 0.5], "#b0a090"),
        mesh("CapA", [x, 2.5, z - 1.6], [0.45, 0.45, 0.45], "#d0c0a0", "Sphere"),
        mesh("CapB", [x, 2.5, z + 1.6], [0.45, 0.45, 0.45], "#d0c0a0", "Sphere"),
        mesh("Arch", [x, 2.9, z], [0.15, 0.15, 3.6], "#2a2e38")])


def bandstand(name, x, z, lit=False):
    parts = [mesh("Base", [x, 0.3, z], [7, 0.3, 7], "#d8d0c0", "Cylinder"),
             mesh("Roof", [x, 4.4, z], [7.6, 1.1, 7.6], "#3a7a5a" if not lit else "#6a3a8a", "Cone"),
             mesh("Finial", [x, 5.7, z], [0.3, 0.3, 0.3], "#e8c050", "Sphere")]
    for k in range(6):
        a = k * math.pi / 3
        parts.append(mesh(f"Column{k}", [x + 3.0 * math.cos(a), 2.0, z + 3.0 * math.sin(a)], [0.2, 1.5, 0.2],
                          WHITE, "Cylinder"))
        if lit:
            parts.append(mesh(f"Bulb{k}", [x + 3.3 * math.cos(a), 3.4, z + 3.3 * math.sin(a)], [0.25, 0.25, 0.25],
                              shape="Sphere", material=LIT))
    return group(name, [0, 0, 0], parts)


def park_lamp(name, x, z, lit=False):
    return group(name, [0, 0, 0], [
        mesh("Post", [x, 1.5, z], [0.1, 1.5, 0.1], "#2a2e38", "Cylinder"),
        mesh("Lantern", [x, 3.15, z], [0.35, 0.4, 0.35], "#fff0c0" if not lit else None, "Sphere",
             material=LIT if lit else None),
        mesh("Hat", [x, 3.45, z], [0.45, 0.12, 0.45], "#2a2e38", "Cone")])


def park_trees():
    """Lawns either side of the path: trees of three kinds, flowerbeds, fences, a gate, a bandstand."""
    near_r, near_l = (ROAD_HALF + 1.5) - 7.0, -(ROAD_HALF + 1.5) - 7.0
    parts = [flowerbed("BedR", near_r, -20, 12), flowerbed("BedL", near_l, 14, 12),
             fence("FenceR", near_r + 1.6, -34, 34), fence("FenceL", near_l - 1.6, -34, 34),
             gate("Gate", near_r + 1.6, 4), bandstand("Bandstand", 10, -4)]
    greens = ["#3a8a3a", "#4a9a40", "#5aa048"]
    for i in range(5):
        z = -30 + i * 14
        parts.append(round_tree(f"TreeR{i}", 2.5 + (i % 2) * 4, z + 6, 2.6 + (i % 3) * 0.4, greens[i % 3])
                     if i % 2 else pine(f"PineR{i}", 3 + (i % 3), z + 3, 3.2))
        parts.append(pine(f"PineL{i}", -20 - (i % 2) * 3, z, 3.0 + (i % 3) * 0.5) if i % 2 else
                     round_tree(f"TreeL{i}", -19 - (i % 3) * 2, z + 4, 3.0, greens[(i + 1) % 3]))
    for i in range(4):
        parts.append(bush(f"BushR{i}", near_r + 0.2, -6 + i * 10 if i < 3 else 28, flowers="#ff80b0" if i % 2 else None))
        parts.append(park_lamp(f"LampL{i}", near_l - 1.0, -27 + i * 18))
    return {"name": "ParkTrees", "children": parts}


def hedge():
    near_r, near_l = (ROAD_HALF + 1.2) - 7.0, -(ROAD_HALF + 1.2) - 7.0
    parts = []
    for side, x in (("R", near_r), ("L", near_l)):
        for k in range(4):
            z = -27 + k * 18
            parts.append(mesh(f"Hedge{side}{k}", [x, 0.75, z], [1.2, 1.5, 14], "#3c8a3c"))
            parts.append(mesh(f"HedgeTop{side}{k}", [x, 1.5, z], [1.2, 7, 0.5], "#4a9a48", "Capsule",
                              rotation=[90, 0, 0]))
        parts.append(flowerbed(f"Bed{side}", x + (1.6 if side == "R" else -1.6), 0, 20))
    parts += [pine("PineFar", 8, -20, 3.6), round_tree("TreeFar", 7, 18, 3.2, "#4a9a40"),
              round_tree("TreeFarL", -21, -8, 3.4, "#3a8a3a"), park_lamp("Lamp", near_r - 0.6, 9)]
    return {"name": "Hedge", "children": parts}


def party_tents():
    """The party look's park: tents, a lit bandstand and strings of bulbs."""
    near_r, near_l = (ROAD_HALF + 1.5) - 7.0, -(ROAD_HALF + 1.5) - 7.0
    parts = []
    tents = [("#f060a0", "#ffffff"), ("#60a0f0", "#ffe060"), ("#a060f0", "#ffffff")]
    for i, (wall, roof) in enumerate(tents):
        z = -24 + i * 22
        parts += [mesh(f"Tent{i}", [2.5, 1.4, z], [4.5, 2.8, 5], wall),
                  mesh(f"TentRoof{i}", [2.5, 3.8, z], [5.4, 1.0, 6.0], roof, "Cone"),
                  mesh(f"TentDoor{i}", [0.23, 1.0, z], [0.05, 2.0, 1.6], material=LIT)]
    parts.append(bandstand("Bandstand", -22, 0, lit=True))
    for side, x in (("R", near_r), ("L", near_l)):
        parts.append(fence(f"Fence{side}", x + (0.4 if side == "R" else -0.4), -34, 34, "#c0a8d8"))
        for k in range(12):
            parts.append(mesh(f"Bulb{side}{k}", [x, 3.2 - 0.3 * ((k % 3) == 1), -33 + k * 6], [0.22, 0.22, 0.22],
                              shape="Sphere", material=LIT))
        for k in range(4):
            parts.append(park_lamp(f"Lamp{side}{k}", x, -30 + k * 20, lit=True))
    return {"name": "PartyTents", "children": parts}


def scenery():
    """Every scenery piece by name (the zones' scenery lists name them)."""
    day = ["#b86a50", "#d0c0a0", "#8090b0", "#c08060", "#a0b8c8", "#e0d0b0", "#9a7ab0"]
    night = ["#603848", "#403050", "#3a3a5a", "#503040"]
    return {
        "TownHouses": street("TownHouses", day, False, ["house", "house", "flats", "house", "shop"]),
        "ShopFronts": street("ShopFronts", day, False, ["shop", "shop", "flats", "shop"]),
        "TownHousesLit": street("TownHousesLit", night, True, ["house", "shop", "flats", "house"]),
        "Hedge": hedge(),
        "ParkTrees": park_trees(),
        "PartyTents": party_tents(),
    }


# --- vehicles ---------------------------------------------------------------------------------

def vehicle_body(top, length, color, cab):
    """A vehicle's visible parts, nose at z = 0 facing the runner: hull, windows, wheels, lights."""
    parts = [mesh("Hull", [0, (top + 0.2) / 2, length / 2], [1.7, top - 0.2, length], color),
             mesh("Bumper", [0, 0.3, -0.02], [1.8, 0.25, 0.12], "#202024"),
             mesh("Skirt", [0, 0.18, length / 2], [1.6, 0.2, length - 0.4], "#2a2a30")]
    for k, side in enumerate((-1, 1)):
        parts.append(mesh(f"Headlight{k}", [side * 0.6, 0.55, -0.03], [0.3, 0.18, 0.06], material=LIT))
        parts.append(mesh(f"SideWindow{k}", [side * 0.86, top * 0.72 + 0.1, length / 2],
                          [0.03, top * 0.28, length * 0.8], DARK_GLASS))
        for w, wz in enumerate((0.9, length - 0.9)):
            parts.append(mesh(f"Wheel{k}{w}", [side * 0.82, 0.32, wz], [0.64, 0.1, 0.64], "#18181c", "Cylinder",
                              rotation=[0, 0, 90]))
            parts.append(mesh(f"Hub{k}{w}", [side * 0.88, 0.32, wz], [0.3, 0.06, 0.3], "#b8b8c0", "Cylinder",
                              rotation=[0, 0, 90]))
    if cab:
        parts.append(mesh("Window", [0, top * 0.75 + 0.1, 0.01], [1.4, top * 0.3, 0.05], GLASS))
    parts.append(mesh("RoofTrim", [0, top + 0.01, length / 2], [1.5, 0.03, length - 0.6], WHITE))
    return parts
